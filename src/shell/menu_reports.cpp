// The menu items that open the listings, the cash-close report and the invoice.
#include "shell/Central.h"

#include "platform/msgbox.h"
#include "reports/ListadoVentas.h"
#include "reports/Totalizadoras_Grilla.h"
#include "reports/listado_productos.h"
#include "sale/pago2_factura.h"

void Central::connectReportMenus()
{
    // The stock listing opens in the workspace through mdiArea, so it stays open beside other
    // windows; the other three are modal locals made anew per click.
    onMenu(QStringLiteral("ver_stock"), [this] { listado_productos::open(mdiArea()); });
    onMenu(QStringLiteral("listventa"), [this] {
        ListadoVentas window(this);
        qvn::runModal(window);
    });
    onMenu(QStringLiteral("info_cierre_caja"), [this] {
        Totalizadoras_Grilla window(this);
        qvn::runModal(window);
    });
    onMenu(QStringLiteral("impFact"), [this] {
        pago2_factura window(this);
        qvn::runModal(window);
    });
}
