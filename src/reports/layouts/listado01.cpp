// The product list: every product with its category, price and stock.
// Fields: Producto_id, Descripcion, Precio, Rubro_id, Cant, Rubro_id, RD.
#include "reports/report.h"

namespace qvn::reports::layouts {

Layout listado01()
{
    Layout l;
    l.title = QStringLiteral("LISTADO DE PRODUCTOS");
    l.columns = {
        {0, QStringLiteral("Codigo"), Format::Text, 15, Align::Left, false},
        {1, QStringLiteral("Descripcion"), Format::Text, 36, Align::Left, false},
        {6, QStringLiteral("Rubro"), Format::Text, 18, Align::Left, false},
        {2, QStringLiteral("Precio"), Format::Money, 11, Align::Right, false},
        {4, QStringLiteral("Stock"), Format::Number, 9, Align::Right, false},
    };
    l.rowCount = true;
    return l;
}

}  // namespace qvn::reports::layouts
