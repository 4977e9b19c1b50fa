// Archived sales of a period (or of one day) by category: every line with
// its amount, a subtotal per category and the total. The unit price charged
// and the amounts are written to the cent (a file written before amounts
// were kept in cents may hold 2,115: it reads 2,12).
// Fields: Cantidad, Importe, Producto_id, Descripcion (product), Cant,
// Total_Factura, Descripcion (category), vendedor_id, Importe_Linea.
#include "reports/report.h"

namespace qvn::reports::layouts {

Layout caja2()
{
    Layout l;
    l.title = QStringLiteral("REPORTE DETALLADO DE VENTAS");
    l.columns = {
        {2, QStringLiteral("Codigo"), Format::Integer, 16, Align::Left, false},
        {3, QStringLiteral("Producto"), Format::Text, 30, Align::Left, false},
        {0, QStringLiteral("Cantidad"), Format::Number, 10, Align::Right, true},
        {1, QStringLiteral("Precio"), Format::Amount, 12, Align::Right, false},
        {8, QStringLiteral("Importe"), Format::Money, 14, Align::Right, true},
        {4, QStringLiteral("Stock"), Format::Number, 9, Align::Right, false},
    };
    l.group = Grouping{6, QStringLiteral("Rubro: "), Format::Text};
    l.subtotalLabel = QStringLiteral("Total del Rubro");
    l.grandTotal = true;
    l.totalLabel = QStringLiteral("TOTAL VENDIDO");
    return l;
}

}  // namespace qvn::reports::layouts
