// The stock tracking in English: every archived sale line of the range,
// product by product, with the units sold per product and the stock now.
// Fields: Fecha_venta, Usuario, Cantidad, Producto_id, Descripcion, Cant.
#include "reports/report.h"

namespace qvn::reports::layouts {

Layout listeng09()
{
    Layout l;
    l.english = true;
    l.title = QStringLiteral("STOCK CONTINUING CONTROL");
    l.columns = {
        {3, QStringLiteral("BarCode"), Format::Text, 18, Align::Left, false},
        {4, QStringLiteral("Description"), Format::Text, 24, Align::Left, false},
        {0, QStringLiteral("Sale Date"), Format::DateTime, 19, Align::Left, false},
        {1, QStringLiteral("User"), Format::Text, 12, Align::Left, false},
        {2, QStringLiteral("Quantity"), Format::Number, 10, Align::Right, true},
        {5, QStringLiteral("Stock Now"), Format::Number, 13, Align::Right, false},
    };
    l.group = Grouping{3, QStringLiteral("Product: "), Format::Text};
    l.subtotalLabel = QStringLiteral("Units sold");
    l.grandTotal = true;
    l.totalLabel = QStringLiteral("TOTAL UNITS");
    return l;
}

}  // namespace qvn::reports::layouts
