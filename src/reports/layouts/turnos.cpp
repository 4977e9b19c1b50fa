// The per-category totals of the cash closes of one day, from the work table
// Reporte_Totalizadora_Cierre, with the sellers' and categories' names.
#include "data/various_reports.h"
#include "reports/report.h"

namespace qvn::reports::layouts {

Layout turnos()
{
    Layout l;
    l.title = QStringLiteral("TOTALES DE CIERRE DE CAJA POR DIA");
    l.columns = {
        {0, QStringLiteral("Fecha de Cierre"), Format::DateTime, 20, Align::Left, false},
        {1, QStringLiteral("Vendedor"), Format::Text, 26, Align::Left, false},
        {2, QStringLiteral("Rubro"), Format::Text, 22, Align::Left, false},
        {3, QStringLiteral("Total Facturado"), Format::Money, 16, Align::Right, true},
    };
    l.grandTotal = true;
    l.totalLabel = QStringLiteral("TOTAL DEL DIA");
    l.source = dayClosingTotalsReportSql().sql;
    return l;
}

}  // namespace qvn::reports::layouts
