// The menu items that open the profit, employee and stock-tracking report windows.
#include "shell/Central.h"

void Central::connectAnalysisReportMenus()
{
}
