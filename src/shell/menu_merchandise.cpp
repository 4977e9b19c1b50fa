// The menu items that open the merchandise windows.
#include "shell/Central.h"

void Central::connectMerchandiseMenus()
{
}
