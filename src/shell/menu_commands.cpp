// What each menu item opens.
#include "shell/Central.h"

#include "platform/msgbox.h"
#include "sale/anulao.h"
#include "sale/buscaNombres.h"
#include "sale/dravel.h"
#include "shell/Form1.h"
#include "shell/Login.h"

// Registers the items handled here, then each group of menus; each modal window here is a local
// made fresh per click and destroyed when its lambda ends.
void Central::connectMenuCommands()
{
    onMenu(QStringLiteral("chgusu"), [this] {
        Login login(this);
        qvn::runModal(login);
    });
    // Sales and name search open through their own open functions instead of a local modal window.
    onMenu(QStringLiteral("ventas"), [] { dravel::open(); });
    onMenu(QStringLiteral("serc"), [] { buscaNombres::open(); });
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
    connectUserMenus();
    connectMerchandiseMenus();
    connectPriceAndLabelMenus();
    connectReportMenus();
    connectAnalysisReportMenus();
    connectSalesReportMenus();
}
