/*
 * Opens a sale window inside a shown, active MDI area and drives it as a user would. It scans
 * codes by typing them into the code box, and reads the grid's model and the four total boxes.
 */
#include "support/sale_window.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QTableView>
#include <QTest>

#include "sale/dravel.h"

namespace qvn::test {

dravel *openSaleWindow(QMdiArea *&area)
{
    area = new QMdiArea;
    area->resize(1200, 800);
    area->show();
    area->activateWindow();
    // On failure the area is already created, and the caller still owns it.
    if (!QTest::qWaitForWindowActive(area))
        return nullptr;
    auto *window = new dravel;
    area->addSubWindow(window);
    window->showMaximized();
    return window;
}

void scan(dravel *window, const QString &code)
{
    QTest::keyClicks(window->tcodigo, code);
    QTest::keyClick(window->tcodigo, Qt::Key_Return);
}

QStringList gridLine(const QTableView *grid, int row)
{
    const QAbstractItemModel *m = grid->model();
    QStringList cells;
    for (int c = 0; c < m->columnCount(); ++c)
        cells << (row == 0 ? m->headerData(c, Qt::Horizontal) : m->index(row - 1, c).data()).toString();
    return cells;
}

QStringList saleTotals(const dravel *window)
{
    return {window->ttuni->text(), window->ttotal3->text(), window->t_descuento->text(), window->tpagar->text()};
}

}  // namespace qvn::test
