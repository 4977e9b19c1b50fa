// The menu items that open the reports windows.
#include "shell/Central.h"

void Central::connectReportMenus()
{
}
