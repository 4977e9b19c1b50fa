/*
 * Triggers one menu item of a fresh main window and returns the modal windows the responder
 * answered meanwhile.
 */
#include "support/menu_window.h"

#include <QAction>

#include "data/connection.h"
#include "shell/Central.h"

namespace qvn::test {

QList<Shown> shownByMenuItem(Responder &responder, const QString &item)
{
    qvn::closeDatabase();
    Central central;
    central.habilitotodo(QStringLiteral("1"));
    central.show();
    // Clearing after show drops anything recorded earlier, so only the item's windows return.
    responder.clear();
    if (QAction *action = central.menuItem(item))
        action->trigger();
    return responder.shown();
}

}  // namespace qvn::test
