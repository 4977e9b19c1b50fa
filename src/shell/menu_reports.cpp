// The menu items that open the listings, the cash-close report and the invoice.
#include "shell/Central.h"

void Central::connectReportMenus()
{
}
