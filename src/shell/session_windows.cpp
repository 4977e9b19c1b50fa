// A window stays open only while its user may open it: when a seller logs in
// after an administrator, or an intervention ends, the administrator's
// workspace windows close instead of staying in the seller's hands.
#include <QMdiArea>
#include <QMdiSubWindow>

#include "shell/Central.h"

namespace {

struct OpenedBy {
    const char *window;   // the workspace window's object name
    const char *item;     // the menu item that opens it
};

const OpenedBy kWorkspaceWindows[] = {
    {"Agregar_Productos", "carga_merca"},
    {"Ingreso_Merca", "carga_stock"},
    {"listado_productos", "ver_stock"},
};

bool holdsWindow(const QMdiSubWindow *sub, const char *name)
{
    const QLatin1String wanted(name);
    return sub->objectName() == wanted || (sub->widget() && sub->widget()->objectName() == wanted);
}

}  // namespace

void Central::closeWindowsNoLongerAllowed()
{
    for (QMdiSubWindow *sub : m_mdi->subWindowList())
        for (const OpenedBy &entry : kWorkspaceWindows)
            if (holdsWindow(sub, entry.window) && !isUsable(QString::fromLatin1(entry.item)))
                sub->close();
}
