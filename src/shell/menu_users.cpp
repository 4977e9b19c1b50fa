// The menu items that open the user and configuration windows.
#include "shell/Central.h"

void Central::connectUserMenus()
{
}
