// The final close of a period, from its work table: purchases ("1"),
// cancellations ("2") and the sales of each category ("3").
// Fields: id, rubro_desc, monto_pro, detalle, monto_anu, monto_ven.
#include "data/general_sales_report.h"
#include "reports/report.h"

namespace qvn::reports::layouts {

Layout listado06()
{
    Layout l;
    l.title = QStringLiteral("CIERRE DE CAJA FINAL");
    l.columns = {
        {3, QStringLiteral("Detalle"), Format::Text, 36, Align::Left, false},
        {1, QStringLiteral("Rubro"), Format::Text, 20, Align::Left, false},
        {2, QStringLiteral("Compras"), Format::Money, 14, Align::Right, true},
        {4, QStringLiteral("Anulaciones"), Format::Money, 14, Align::Right, true},
        {5, QStringLiteral("Ventas"), Format::Money, 14, Align::Right, true},
    };
    l.grandTotal = true;
    l.totalLabel = QStringLiteral("TOTALES");
    l.source = finalCloseSql().sql;
    return l;
}

}  // namespace qvn::reports::layouts
