// What each menu item opens.
#include "shell/Central.h"

#include "platform/msgbox.h"
#include "sale/anulao.h"
#include "shell/Form1.h"

void Central::connectMenuCommands()
{
    onMenu(QStringLiteral("mab"), [this] { mab_Click(); });
    onMenu(QStringLiteral("anulaoboleta"), [this] {
        anulao window(this);
        qvn::runModal(window);
    });
    onMenu(QStringLiteral("qvn"), [this] {
        Form1 about(this);
        qvn::runModal(about);
    });
    onMenu(QStringLiteral("salir"), [this] { close(); });
}
