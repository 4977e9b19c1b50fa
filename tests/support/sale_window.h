#pragma once
// Driving the sale window in tests: a workspace that holds it as the main
// window would, the scanner's keys, and what the grid and totals show.
#include <QString>
#include <QStringList>

class QMdiArea;
class dravel;

namespace qvn {
class FlexGrid;
}

namespace qvn::test {

// Shows a new workspace (owned by the caller) with a new sale window in it,
// maximised and active; nullptr when the workspace could not be activated.
dravel *openSaleWindow(QMdiArea *&area);

// Types a code into the code box followed by Enter, as the scanner does.
void scan(dravel *window, const QString &code);

// The six cells of one grid row.
QStringList gridLine(const qvn::FlexGrid *grid, int row);

// Units, total without discount, discount and total to pay, as shown.
QStringList saleTotals(const dravel *window);

}  // namespace qvn::test
