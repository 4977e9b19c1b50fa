// The menu items that open the suppliers, price and label windows.
#include "shell/Central.h"

#include "merchandise/Aumento_Precios.h"
#include "merchandise/BarCodeGen.h"
#include "merchandise/Proveedores.h"
#include "platform/msgbox.h"

// Each item builds its window as a local parented to the main window and runs it modally; a new
// window is made on every click and is gone once the lambda returns.
void Central::connectPriceAndLabelMenus()
{
    onMenu(QStringLiteral("prove"), [this] {
        Proveedores window(this);
        qvn::runModal(window);
    });
    onMenu(QStringLiteral("maumento_precios"), [this] {
        Aumento_Precios window(this);
        qvn::runModal(window);
    });
    onMenu(QStringLiteral("mgcb"), [this] {
        BarCodeGen window(this);
        qvn::runModal(window);
    });
}
