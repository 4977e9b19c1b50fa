// The stock tracking in English: every archived sale line of the range,
// product by product, laid out as listado09.
// Fields: Fecha_venta, Usuario, Cantidad, Producto_id, Descripcion, Cant.
#include "reports/layouts/in_english.h"

namespace qvn::reports::layouts {

Layout listado09();

Layout listeng09()
{
    Layout l = inEnglish(listado09(), QStringLiteral("STOCK CONTINUING CONTROL"),
                         {QStringLiteral("BarCode"), QStringLiteral("Description"), QStringLiteral("Sale Date"),
                          QStringLiteral("User"), QStringLiteral("Quantity"), QStringLiteral("Stock Now")});
    l.group->heading = QStringLiteral("Product: ");
    l.subtotalLabel = QStringLiteral("Units sold");
    l.totalLabel = QStringLiteral("TOTAL UNITS");
    return l;
}

}  // namespace qvn::reports::layouts
