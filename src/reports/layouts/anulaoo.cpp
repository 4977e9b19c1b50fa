// The cancelled lines of the sales of one day, from the work table
// reporte_producto_dia (importe: the amount cancelled).
#include "data/various_reports.h"
#include "reports/report.h"

namespace qvn::reports::layouts {

Layout anulaoo()
{
    Layout l;
    l.title = QStringLiteral("VENTAS ANULADAS DEL DIA");
    l.columns = {
        {0, QStringLiteral("Codigo"), Format::Integer, 16, Align::Left, false},
        {1, QStringLiteral("Producto"), Format::Text, 34, Align::Left, false},
        {2, QStringLiteral("Cantidad"), Format::Number, 10, Align::Right, true},
        {3, QStringLiteral("Monto Anulado"), Format::Money, 14, Align::Right, true},
    };
    l.grandTotal = true;
    l.totalLabel = QStringLiteral("TOTAL ANULADO");
    l.source = dayCancellationsReportSql().sql;
    return l;
}

}  // namespace qvn::reports::layouts
