#include "support/sale_window.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QTest>

#include "platform/flexgrid.h"
#include "sale/dravel.h"

namespace qvn::test {

dravel *openSaleWindow(QMdiArea *&area)
{
    area = new QMdiArea;
    area->resize(1200, 800);
    area->show();
    area->activateWindow();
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

QStringList gridLine(const qvn::FlexGrid *grid, int row)
{
    QStringList cells;
    for (int c = 0; c < grid->cols(); ++c)
        cells << grid->textMatrix(row, c);
    return cells;
}

QStringList saleTotals(const dravel *window)
{
    return {window->ttuni->text(), window->ttotal3->text(), window->t_descuento->text(), window->tpagar->text()};
}

}  // namespace qvn::test
