// The menu items that open the profit, employee and stock-tracking report windows.
#include "shell/Central.h"

#include "platform/msgbox.h"
#include "reports/Informe_Empleados.h"
#include "reports/Informe_Seg_Stock.h"
#include "reports/Reporte_Ventas_Bruto.h"

namespace {

// Each opening is a fresh window, centred on the main window.
template <class Window>
void openCentred(QWidget *owner)
{
    Window window(owner);
    window.adjustSize();
    if (owner)
        window.move(owner->geometry().center() - window.rect().center());
    qvn::runModal(window);
}

}  // namespace

void Central::connectAnalysisReportMenus()
{
    onMenu(QStringLiteral("listado"), [this] { openCentred<Reporte_Ventas_Bruto>(this); });
    onMenu(QStringLiteral("info_emple"), [this] { openCentred<Informe_Empleados>(this); });
    onMenu(QStringLiteral("seg"), [this] { openCentred<Informe_Seg_Stock>(this); });
}
