#include "platform/busy_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace qvn {

void busyCursor(bool busy)
{
    if (busy)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
    // The caller is about to block: the window system must see it now.
    QGuiApplication::sync();
}

}  // namespace qvn
