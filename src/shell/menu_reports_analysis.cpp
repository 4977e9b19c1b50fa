// The menu items that open the profit, employee and stock-tracking report windows.
#include "shell/Central.h"

#include "platform/msgbox.h"
#include "reports/Informe_Empleados.h"
#include "reports/Informe_Seg_Stock.h"
#include "reports/Reporte_Ventas_Bruto.h"
#include "reports/report_window.h"

namespace {

// Each opening is a fresh window, centred on the main window.
template <class Window>
void openModal(QWidget *owner)
{
    Window window(owner);
    qvn::reports::centreOnMainWindow(&window);
    qvn::runModal(window);
}

}  // namespace

void Central::connectAnalysisReportMenus()
{
    onMenu(QStringLiteral("listado"), [this] { openModal<Reporte_Ventas_Bruto>(this); });
    onMenu(QStringLiteral("info_emple"), [this] { openModal<Informe_Empleados>(this); });
    onMenu(QStringLiteral("seg"), [this] { openModal<Informe_Seg_Stock>(this); });
}
