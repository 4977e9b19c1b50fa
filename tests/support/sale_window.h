#pragma once
// Driving the sale window in tests: a workspace that holds it as the main
// window would, the scanner's keys, and what the grid and totals show.
#include <QString>
#include <QStringList>

class QMdiArea;
class QTableView;
class dravel;

namespace qvn::test {

// Shows a new workspace (owned by the caller) with a new sale window in it,
// maximised and active; nullptr when the workspace could not be activated.
dravel *openSaleWindow(QMdiArea *&area);

// Types a code into the code box followed by Enter, as the scanner does.
void scan(dravel *window, const QString &code);

// The six texts the grid shows for one line (1 for the first line; 0 for
// the column titles), read from the view's model.
QStringList gridLine(const QTableView *grid, int row);

// Units, total without discount, discount and total to pay, as shown.
QStringList saleTotals(const dravel *window);

}  // namespace qvn::test
