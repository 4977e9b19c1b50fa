// Cancelled sale lines of a period, in the order they were cancelled.
// Fields: Fecha_venta, cantidad, monto, venta_id, fecha_anulacion,
// Descripcion (product), nomyape (who cancelled).
#include "reports/report.h"

namespace qvn::reports::layouts {

Layout listado05()
{
    Layout l;
    l.title = QStringLiteral("REPORTE DETALLADO DE VENTAS ANULADAS");
    l.orientation = QPageLayout::Landscape;
    l.columns = {
        {4, QStringLiteral("Fecha Anulacion"), Format::DateTime, 19, Align::Left, false},
        {3, QStringLiteral("Venta Nro"), Format::Integer, 9, Align::Right, false},
        {0, QStringLiteral("Fecha Venta"), Format::DateTime, 19, Align::Left, false},
        {5, QStringLiteral("Producto"), Format::Text, 26, Align::Left, false},
        {1, QStringLiteral("Cantidad"), Format::Number, 9, Align::Right, true},
        {2, QStringLiteral("Monto"), Format::Money, 12, Align::Right, true},
        {6, QStringLiteral("Anulado por"), Format::Text, 20, Align::Left, false},
    };
    l.grandTotal = true;
    l.totalLabel = QStringLiteral("TOTAL ANULADO");
    l.rowCount = true;
    return l;
}

}  // namespace qvn::reports::layouts
