// The employee activity: the log rows of a range, one user or everybody.
// Fields: fecha, hora, monto, nomyape, desc.
#include "reports/report.h"

namespace qvn::reports::layouts {

Layout listado02()
{
    Layout l;
    l.title = QStringLiteral("INFORME DE EMPLEADOS");
    l.columns = {
        {0, QStringLiteral("Fecha"), Format::Date, 11, Align::Left, false},
        {1, QStringLiteral("Hora"), Format::Text, 6, Align::Left, false},
        {3, QStringLiteral("Empleado"), Format::Text, 26, Align::Left, false},
        {4, QStringLiteral("Movimiento"), Format::Text, 28, Align::Left, false},
        {2, QStringLiteral("Monto (Cierre Caja)"), Format::Money, 20, Align::Right, false},
    };
    l.rowCount = true;
    return l;
}

}  // namespace qvn::reports::layouts
