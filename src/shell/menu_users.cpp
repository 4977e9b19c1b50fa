// The menu items that open the users windows.
#include "shell/Central.h"

void Central::connectUserMenus()
{
}
