// The menu items that open the general sales and various report windows.
#include "shell/Central.h"

#include "reports/Reporte_Ventas.h"
#include "reports/Reportes.h"

void Central::connectSalesReportMenus()
{
    onMenu(QStringLiteral("rep_vent"), [this] { Reporte_Ventas::mostrar(this); });
    // Hidden at every login: no menu in use reaches it.
    onMenu(QStringLiteral("info_varios"), [this] { Reportes::mostrar(this); });
}
