// The product totals of a range of days, from the work table
// reporte_producto_dia (cantidad: quantity sold; importe: the highest unit
// price charged, to the cent).
#include "data/various_reports.h"
#include "reports/report.h"

namespace qvn::reports::layouts {

Layout cierre()
{
    Layout l;
    l.title = QStringLiteral("TOTALES DE VENTAS POR PRODUCTO");
    l.columns = {
        {0, QStringLiteral("Codigo"), Format::Integer, 16, Align::Left, false},
        {1, QStringLiteral("Producto"), Format::Text, 34, Align::Left, false},
        {2, QStringLiteral("Cantidad Vendida"), Format::Number, 14, Align::Right, true},
        {3, QStringLiteral("Precio Maximo"), Format::Amount, 14, Align::Right, false},
    };
    l.grandTotal = true;
    l.totalLabel = QStringLiteral("TOTAL DE UNIDADES");
    l.rowCount = true;
    l.source = rangeProductTotalsReportSql().sql;
    return l;
}

}  // namespace qvn::reports::layouts
