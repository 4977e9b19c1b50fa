#pragma once
// The mass price change: every product's sale price, or one category's,
// raised or lowered by a whole percentage in one statement.
#include <QString>
#include <optional>

#include "db/errors.h"
#include "db/statement.h"

namespace qvn {

// The products with their category, as the price window lists them: code,
// description (Prod), price, category name (Rub); products whose category is
// missing are not listed. By code, for a grid that reads it a block at a
// time by key (its order is declared).
Statement productosConRubro();

// "Se Produjo el siguiente error:<description> Comunique este mensaje al
// Administrador"
QString priceChangeErrorText(const QString &description);

}  // namespace qvn

namespace qvn::data {

// Changes every product's price (no category: also the products whose
// category is missing) or the category's products' prices by the percentage
// (0 to 99): up when `raise`, down otherwise. Prices keep their decimals.
// One statement in one transaction. The failure when nothing changed: the
// percentage is out of range, the category is gone, or the database refused.
Done CambioPrecios(int percent, bool raise, std::optional<int> categoryId);

}  // namespace qvn::data
