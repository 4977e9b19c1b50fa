#pragma once
// The advanced configuration's data: categories with their discounts, and
// the three maintenance operations (delete every product, every stock to
// zero, empty the movement tables). Each write is one transaction: a
// maintenance operation lands with its log row or not at all. Failures are
// shown in the error dialog and reported by the result.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace qvn {

struct Rubro {
    qint64 id = 0;
    QString descripcion;
    QVariant descuento;   // percent; Null when the row holds none
};

// Every category by number. On failure `ok` is false and the message shown.
QList<Rubro> leoRubros(bool *ok = nullptr);

// Adds a category with no discount.
bool agregoRubro(const QString &descripcion);

enum class RubroDelete { Deleted, NotFound, HasProducts, Failed };

// Deletes the first category (by number) with that name, when no product
// uses it. Its cash-close totals stay: past closes keep adding up.
RubroDelete eliminoRubro(const QString &descripcion);

// A discount as typed: a whole number from 0 to 100, blanks around allowed.
std::optional<int> descuentoValido(const QString &typed);
// Stores a category's discount. On failure, with `error` given, it receives
// the message and nothing is shown (the caller shows it when it can);
// without it, the error dialog shows it.
bool guardoDescuentoRubro(qint64 rubroId, int descuento, QString *error = nullptr);

// The maintenance operations, logged with the given user's number.
// Every product deleted (log type 5).
bool EliminoProductos(qint64 usuarioId, const QDateTime &when = QDateTime::currentDateTime());
// Every product's stock set to 0; lots untouched (log type 6).
bool PongoStockEnCero(qint64 usuarioId, const QDateTime &when = QDateTime::currentDateTime());
// Sales, lines, lots, closes, cancellations, invoices, report tables and the
// log (but its maintenance rows) emptied; one placeholder sale line
// (0, 1, 0) left in Pedido (log type 4). Products, categories, suppliers,
// users and settings stay.
bool VacioBaseDatos(qint64 usuarioId, const QDateTime &when = QDateTime::currentDateTime());

}  // namespace qvn
