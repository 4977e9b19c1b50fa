// The cash-close totals: the amount of each category at each close.
// Fields: totalizadora_id, vendedor_id, rubro_id, monto, fecha_cierre,
// Vendedor_Id, nomyape, Rubro_id, Descripcion.
#include "reports/report.h"

namespace qvn::reports::layouts {

Layout listado03()
{
    Layout l;
    l.title = QStringLiteral("INFORME DE CIERRE DE CAJA");
    l.columns = {
        {4, QStringLiteral("Fecha de Cierre"), Format::DateTime, 20, Align::Left, false},
        {6, QStringLiteral("Vendedor"), Format::Text, 28, Align::Left, false},
        {8, QStringLiteral("Rubro"), Format::Text, 24, Align::Left, false},
        {3, QStringLiteral("Total Facturado"), Format::Money, 16, Align::Right, true},
    };
    l.grandTotal = true;
    l.rowCount = true;
    return l;
}

}  // namespace qvn::reports::layouts
