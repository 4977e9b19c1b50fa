// The sales list: ticket headers, open and archived, with their totals.
// Fields: venta_id, fecha_venta, total_factura, total_costo, nomyape.
#include "reports/report.h"

namespace qvn::reports::layouts {

Layout listado04()
{
    Layout l;
    l.title = QStringLiteral("LISTADO DE VENTAS");
    l.columns = {
        {0, QStringLiteral("Venta Nro"), Format::Integer, 10, Align::Right, false},
        {1, QStringLiteral("Fecha Venta"), Format::DateTime, 20, Align::Left, false},
        {4, QStringLiteral("Vendedor"), Format::Text, 28, Align::Left, false},
        {2, QStringLiteral("Total Facturado"), Format::Money, 16, Align::Right, true},
        {3, QStringLiteral("$ Costos"), Format::Money, 14, Align::Right, true},
    };
    l.grandTotal = true;
    l.rowCount = true;
    return l;
}

}  // namespace qvn::reports::layouts
