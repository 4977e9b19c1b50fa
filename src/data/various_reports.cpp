/*
 * Turns the report window's typed day, month and year into a QDate and builds the statements
 * behind four reports: one day's archived sales, and three reports read from work tables. Each
 * refill gives refillWorkTable a DELETE of its work table followed by one INSERT ... SELECT, so
 * the table then holds only the chosen day's or range's rows. The matching report statement reads
 * that table afterwards and joins in product, category or seller names. Day limits come from
 * dbDayStart and dbDayEnd and are always bound, never spliced into the SQL.
 */
#include "data/various_reports.h"

#include "data/deleted_names.h"
#include "data/general_sales_report.h"
#include "platform/regional.h"

namespace qvn {

namespace {

// Trimmed, then parsed as a base-10 integer; text such as "3 or 1=1" or "" fails to parse and
// gives nothing.
std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

QVariantList wholeDay(const QDate &day)
{
    // The day's start and end, in the order of the ">= ? AND <= ?" placeholders that use them.
    return {dbDayStart(day), dbDayEnd(day)};
}

}  // namespace

std::optional<QDate> dayFromParts(const QString &day, const QString &month, const QString &year)
{
    const auto d = wholeNumber(day);
    const auto m = wholeNumber(month);
    const auto y = wholeNumber(year);
    // Year 0 and negative years are refused here; QDate itself refuses a bad month or day, so "31"
    // "2" "2005" fails at the next check.
    if (!d || !m || !y || *y < 1)
        return std::nullopt;
    const QDate date(*y, *m, *d);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

Statement daySalesSql(const QDate &day, std::optional<qint64> seller)
{
    // A single day is the range from that day to itself.
    return salesDetailSql(day, day, seller);
}

Done ejecutoConsulta_Anu(const QDate &day, std::optional<qint64> canceller)
{
    // The SQL pieces end in a space so that later clauses can be appended; the seller's value is
    // bound after the two day limits, matching the order of the placeholders.
    Statement insert{QStringLiteral("INSERT INTO reporte_producto_dia (producto_id, cantidad, importe) "
                                   "SELECT producto_id, cantidad, monto FROM Anulados "
                                   "WHERE fecha_venta >= ? AND fecha_venta <= ? "),
                    wholeDay(day)};
    if (canceller) {
        insert.sql += QStringLiteral("AND vendedor_id = ? ");
        insert.values << *canceller;
    }
    // Rows go in in cancellation order, which is the rowid order the cancellations report later
    // sorts by.
    insert.sql += QStringLiteral("ORDER BY anula_id");
    // The DELETE runs first, so the table holds only this day's rows.
    return refillWorkTable({{QStringLiteral("DELETE FROM reporte_producto_dia"), {}}, insert});
}

Done refillDayClosingTotals(const QDate &day)
{
    return refillWorkTable({
        {QStringLiteral("DELETE FROM Reporte_Totalizadora_Cierre"), {}},
        {QStringLiteral("INSERT INTO Reporte_Totalizadora_Cierre (vendedor_id, rubro_id, monto, fecha_cierre) "
                        "SELECT vendedor_id, rubro_id, monto, fecha_cierre FROM Totalizadora_Cierre "
                        "WHERE fecha_cierre >= ? AND fecha_cierre <= ? ORDER BY totalizadora_id"),
         wholeDay(day)},
    });
}

// Per product: the quantities are summed and the highest unit price is kept, over the archived
// orders from the start of the first day to the end of the last. If the first day is after the
// last, no order matches and the table is left empty.
Done ejecutoConsulta3(const QDate &first, const QDate &last)
{
    return refillWorkTable({
        {QStringLiteral("DELETE FROM reporte_producto_dia"), {}},
        {QStringLiteral("INSERT INTO reporte_producto_dia (producto_id, cantidad, importe) "
                        "SELECT producto_id, sum(cantidad), max(importe) FROM Pedido_historico "
                        "WHERE pedido_id IN (SELECT pedido_id FROM Ventas_historico "
                        "WHERE fecha_venta >= ? AND fecha_venta <= ?) "
                        "GROUP BY producto_id ORDER BY producto_id"),
         {dbDayStart(first), dbDayEnd(last)}},
    });
}

Statement dayCancellationsReportSql()
{
    // The LEFT JOIN keeps lines whose product is gone, and sorting by rowid lists the lines in the
    // order they were inserted.
    return {QStringLiteral("SELECT reporte_producto_dia.producto_id, %1, "
                           "reporte_producto_dia.cantidad, reporte_producto_dia.importe "
                           "FROM reporte_producto_dia LEFT JOIN Productos "
                           "ON reporte_producto_dia.producto_id = Productos.Producto_ID "
                           "ORDER BY reporte_producto_dia.rowid")
                .arg(productDescriptionSql(QStringLiteral("Productos.descripcion"))),
            {}};
}

Statement dayClosingTotalsReportSql()
{
    // A category deleted since keeps its totals, listed as the cash close lists it.
    return {QStringLiteral("SELECT Reporte_Totalizadora_Cierre.fecha_cierre, Usuarios.nomyape, "
                           "%1 AS descripcion, "
                           "Reporte_Totalizadora_Cierre.monto, Reporte_Totalizadora_Cierre.vendedor_id, "
                           "Reporte_Totalizadora_Cierre.rubro_id "
                           "FROM Reporte_Totalizadora_Cierre "
                           "LEFT JOIN Usuarios ON Reporte_Totalizadora_Cierre.vendedor_id = Usuarios.vendedor_id "
                           "LEFT JOIN Rubros ON Reporte_Totalizadora_Cierre.rubro_id = Rubros.rubro_id "
                           "ORDER BY Reporte_Totalizadora_Cierre.fecha_cierre, Reporte_Totalizadora_Cierre.rowid")
                .arg(categoryNameSql(QStringLiteral("Rubros.descripcion"))),
            {}};
}

Statement rangeProductTotalsReportSql()
{
    // The same columns as the cancellations report, but listed by product code.
    return {QStringLiteral("SELECT reporte_producto_dia.producto_id, %1, "
                           "reporte_producto_dia.cantidad, reporte_producto_dia.importe "
                           "FROM reporte_producto_dia LEFT JOIN Productos "
                           "ON reporte_producto_dia.producto_id = Productos.Producto_ID "
                           "ORDER BY reporte_producto_dia.producto_id")
                .arg(productDescriptionSql(QStringLiteral("Productos.descripcion"))),
            {}};
}

}  // namespace qvn
