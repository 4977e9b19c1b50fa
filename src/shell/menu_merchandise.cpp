// The menu items that open the product and stock windows.
#include "shell/Central.h"

void Central::connectMerchandiseMenus()
{
}
