#pragma once
// The advanced configuration's data: categories with their discounts, and
// the three maintenance operations (delete every product, every stock to
// zero, empty the movement tables). Each write is one transaction: a
// maintenance operation lands with its log row or not at all. A failure
// carries the message to show ("Error ejecutando un SQL, ..." with the
// database's reason); the window shows it.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

#include "db/errors.h"

namespace qvn {

struct Rubro {
    qint64 id = 0;
    QString descripcion;
    QVariant descuento;   // percent; Null when the row holds none
};

// Every category by number.
Result<QList<Rubro>> leoRubros();

// Adds a category with no discount.
Done agregoRubro(const QString &descripcion);

enum class RubroDelete { Deleted, NotFound, HasProducts, Failed };

// Deletes the first category (by number) with that name, when no product
// uses it. Its cash-close totals stay: past closes keep adding up.
Result<RubroDelete> eliminoRubro(const QString &descripcion);

// A discount as typed: a whole number from 0 to 100, blanks around allowed.
std::optional<int> descuentoValido(const QString &typed);
// Stores a category's discount.
Done guardoDescuentoRubro(qint64 rubroId, int descuento);

// The maintenance operations, logged with the given user's number.
// Every product deleted (log type 5).
Done EliminoProductos(qint64 usuarioId, const QDateTime &when = QDateTime::currentDateTime());
// Every product's stock set to 0; lots untouched (log type 6).
Done PongoStockEnCero(qint64 usuarioId, const QDateTime &when = QDateTime::currentDateTime());
// Sales, lines, lots, closes, cancellations, invoices, report tables and the
// log (but its maintenance rows) emptied; one placeholder sale line
// (0, 1, 0) left in Pedido (log type 4). Products, categories, suppliers,
// users and settings stay.
Done VacioBaseDatos(qint64 usuarioId, const QDateTime &when = QDateTime::currentDateTime());

}  // namespace qvn
