// The menu items that open the general sales and various report windows.
#include "shell/Central.h"

void Central::connectSalesReportMenus()
{
}
