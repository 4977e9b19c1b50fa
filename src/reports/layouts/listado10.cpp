// The money held in stock, by category: every product whose stock is not
// zero with its price to the cent (a raised price may have more than two
// decimals: 2,115 reads 2,12) and the stock's value, that price times the
// stock, a subtotal per category. A product whose category was deleted is
// under "Sin Rubro".
// Fields: Descripcion, Precio, Cant, Rubro_id, Descripcion (category), Valor.
#include "reports/report.h"

namespace qvn::reports::layouts {

Layout listado10()
{
    Layout l;
    l.title = QStringLiteral("REPORTE DE $ EN MERCADERIA PARADA");
    l.columns = {
        {0, QStringLiteral("Producto"), Format::Text, 34, Align::Left, false},
        {1, QStringLiteral("Precio"), Format::Amount, 12, Align::Right, false},
        {2, QStringLiteral("Stock"), Format::Number, 10, Align::Right, true},
        {5, QStringLiteral("$ en Stock"), Format::Money, 14, Align::Right, true},
    };
    l.group = Grouping{4, QStringLiteral("Rubro: "), Format::Text};
    l.subtotalLabel = QStringLiteral("Total del Rubro");
    l.grandTotal = true;
    l.totalLabel = QStringLiteral("TOTAL EN MERCADERIA");
    return l;
}

}  // namespace qvn::reports::layouts
