// The menu items that open the user and configuration windows.
#include "shell/Central.h"

#include "platform/msgbox.h"
#include "users/Adm_Usuarios.h"
#include "users/Configurator.h"
#include "users/Configurator_Basico.h"
#include "users/cambio_clave.h"

void Central::connectUserMenus()
{
    onMenu(QStringLiteral("ingreso"), [this] {
        Adm_Usuarios window(this);
        qvn::runModal(window);
    });
    onMenu(QStringLiteral("changepass"), [this] {
        cambio_clave window(this);
        qvn::runModal(window);
    });
    onMenu(QStringLiteral("conf_basicas"), [this] {
        // The language saved there recaptions the menus at once.
        Configurator_Basico window(this, [this] { idioma(); });
        qvn::runModal(window);
    });
    onMenu(QStringLiteral("conf_avan"), [this] {
        Configurator window(this);
        qvn::runModal(window);
    });
}
