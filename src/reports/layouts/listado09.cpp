// The stock tracking: every archived sale line of the range, product by
// product, with the units sold per product and the stock now.
// Fields: Fecha_venta, Usuario, Cantidad, Producto_id, Descripcion, Cant.
#include "reports/report.h"

namespace qvn::reports::layouts {

Layout listado09()
{
    Layout l;
    l.title = QStringLiteral("INFORME DE SEGUIMIENTO DE STOCK");
    l.columns = {
        {3, QStringLiteral("Codigo"), Format::Text, 18, Align::Left, false},
        {4, QStringLiteral("Descripcion"), Format::Text, 24, Align::Left, false},
        {0, QStringLiteral("Fecha Venta"), Format::DateTime, 19, Align::Left, false},
        {1, QStringLiteral("Usuario"), Format::Text, 12, Align::Left, false},
        {2, QStringLiteral("Cantidad"), Format::Number, 10, Align::Right, true},
        {5, QStringLiteral("Stock Actual"), Format::Number, 13, Align::Right, false},
    };
    l.group = Grouping{3, QStringLiteral("Producto: "), Format::Text};
    l.subtotalLabel = QStringLiteral("Unidades vendidas");
    l.grandTotal = true;
    l.totalLabel = QStringLiteral("TOTAL UNIDADES");
    return l;
}

}  // namespace qvn::reports::layouts
