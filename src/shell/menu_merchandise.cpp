// The menu items that open the product and stock windows.
#include "shell/Central.h"

#include "merchandise/Agregar_Productos.h"
#include "merchandise/Ingreso_Merca.h"

void Central::connectMerchandiseMenus()
{
    onMenu(QStringLiteral("carga_merca"), [this] { Agregar_Productos::open(mdiArea()); });
    onMenu(QStringLiteral("carga_stock"), [this] { Ingreso_Merca::open(mdiArea()); });
}
