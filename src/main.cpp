/*
 * Starts the Qt application in the Fusion style, shows one Central window centred on its screen,
 * and runs the event loop.
 */
#include <QApplication>
#include <QScreen>

#include "shell/Central.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setOrganizationName(QStringLiteral("Quorvane"));
    QApplication::setStyle(QStringLiteral("Fusion"));

    auto *central = new Central;
    // Closing the window frees it.
    central->setAttribute(Qt::WA_DeleteOnClose);
    if (QScreen *screen = central->screen())
        central->move(screen->availableGeometry().center() - central->rect().center());
    central->show();
    return app.exec();
}
