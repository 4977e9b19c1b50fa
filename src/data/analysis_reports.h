#pragma once
// The statements behind three reports on the archive and the activity log:
// the profit of one seller's sale lines, the employees' activity, and the
// tracking of products sold per day and seller.
//
// Each function only builds the statement: fixed SQL text with every value
// the user chose bound (dates as the day's first and last second in the
// database's date text, seller and product as numbers). Orders come from a
// fixed list. Running it is the caller's business (a grid or a report).
// Open sales (not yet archived by their seller's cash close) never appear.
#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>

#include "db/statement.h"

namespace qvn {

// Profit by seller: every archived line of the seller sold in the range,
// with Fecha_venta, Descripcion, Total_Facturado (quantity x price charged),
// Total_Costos (quantity x cost recorded with the line), each to the cent,
// Ganancia (their difference), nomyape and the line's own number (linea). A
// product deleted since keeps its lines ("Producto eliminado").
enum class ProfitOrder { Fecha, Monto, Producto };
Statement profitBySeller(const QDate &from, const QDate &to, qint64 seller, ProfitOrder order);

// Employee activity: the log rows of the range (fecha, hora, monto, nomyape,
// desc), of one user or of everybody. Rows of deleted users or unknown codes
// are left out.
enum class ActivityOrder { Fecha, Monto, Movimiento };
Statement employeeActivity(const QDate &from, const QDate &to, std::optional<qint64> user,
                                ActivityOrder order);

// Stock tracking, grid form: per product, calendar day and seller's full
// name, the quantity sold (producto_id, cant, fecha as dd/mm/yyyy, nomyape),
// by product, day and name. Lines of products deleted since still count.
Statement stockTrackingSummary(const QDate &from, const QDate &to, std::optional<qint64> seller,
                                    std::optional<qint64> product);

// Stock tracking, printed form: every sale line (Fecha_venta, Usuario,
// Cantidad, Producto_id, Descripcion, Cant = the stock now, and the line's
// own number, linea), by product code and then in the order sold. A product deleted since keeps its lines, with
// no stock and its description in the report's language (lang, as in
// deleted_names.h).
Statement stockTrackingLines(const QDate &from, const QDate &to, std::optional<qint64> seller,
                                  std::optional<qint64> product, qint16 lang = 1);

}  // namespace qvn
