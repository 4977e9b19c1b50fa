// What each menu item opens.
#include "shell/Central.h"

#include "platform/msgbox.h"
#include "shell/Form1.h"
#include "shell/Login.h"

void Central::connectMenuCommands()
{
    onMenu(QStringLiteral("chgusu"), [this] {
        Login login(this);
        qvn::runModal(login);
    });
    onMenu(QStringLiteral("mab"), [this] { mab_Click(); });
    onMenu(QStringLiteral("qvn"), [this] {
        Form1 about(this);
        qvn::runModal(about);
    });
    onMenu(QStringLiteral("salir"), [this] { close(); });
}
