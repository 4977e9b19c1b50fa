#pragma once
// What the product window and the intake history ask of the database
// beyond the shared product procedures: their grids, changing and deleting
// a product, and deleting one stock intake.
#include <QDateTime>
#include <QSqlQuery>
#include <QString>
#include <optional>

#include "db/statement.h"
#include "db/errors.h"
#include "data/money.h"

namespace qvn {

// The product window's grid: every product, columns as the product table's
// (code, description, price, category, stock, alternative code, promo
// quantity, cost), then the category's name ("Sin Rubro" when it was
// deleted), rows by description.
// Read a block at a time by key (its order is declared).
Statement productGridSql();
// The number of rows of that grid; nothing when the count fails.
std::optional<qint64> productGridCount();

// Rewrites a product's description, price, category and cost, and its
// alternative code when one is given (the stored one stays otherwise). One
// statement; a failure ("Error ejecutando un SQL, ...") when it failed or no
// product has that code.
Done ModificoProducto(qint64 code, const QString &description, Money price, int categoryId,
                      std::optional<qint64> alternativeCode, double cost);

// Whether the category, or the supplier, with that number still exists; the
// database's reason when the look-up itself failed.
Result<bool> categoryExists(qint64 rubroId);
Result<bool> supplierExists(qint64 proveedorId);

// Deletes one product; its lots, sale lines and log rows stay. Returns the
// number of products deleted (0 or 1), or -1 with the statement's error
// message as the failure.
Result<int> BorroProducto(qint64 code);

// Every intake: description ("Producto eliminado" for a product deleted
// since), quantity, price paid, purchase date, lot number, product code and
// the lot row's own number.
enum class LotOrder { PurchaseDate, Quantity, Price };
QSqlQuery lotGrid(LotOrder order);

// Deletes one intake, found by its row: the product's stock falls by the
// lot's quantity (a Null stock counts as 0), a log row with code 7 records
// the lot's price paid for `vendedorId`, and the lot row goes; all in one
// transaction. The lot counter row stays, so the number is never given again.
// The failure (value Failed) carries the database's reason; nothing is shown.
enum class LotDeletion { Deleted, Gone, Failed };
Result<LotDeletion> deleteIntake(qint64 lotRow, qint64 vendedorId, const QDateTime &when);

}  // namespace qvn
