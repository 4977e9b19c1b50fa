/*
 * Keeps the installed WindowHost in a file-local pointer (nullptr until set) and maps each
 * MenuItem to its menu object name.
 */
#include "widgets/window_host.h"

namespace qvn {

namespace {
WindowHost *g_host = nullptr;
}

QString menuItemName(MenuItem item)
{
    switch (item) {
    case MenuItem::ChangeUser: return QStringLiteral("chgusu");
    }
    return QString();
}

WindowHost *windowHost()
{
    return g_host;
}

void setWindowHost(WindowHost *host)
{
    g_host = host;
}

}  // namespace qvn
