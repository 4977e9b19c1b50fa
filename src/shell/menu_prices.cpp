// The menu items that open the suppliers, price and label windows.
#include "shell/Central.h"

void Central::connectPriceAndLabelMenus()
{
}
