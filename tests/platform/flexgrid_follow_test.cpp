// A grid that follows its last line (the sale window at every scan): the top
// row shows whole, the last line shows whole, and each new line moves the
// view once, by one row.
#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "platform/flexgrid.h"
#include "platform/flexgrid_window.h"

class FlexGridFollowTest : public QObject {
    Q_OBJECT
private slots:
    void follows_data()
    {
        QTest::addColumn<int>("height");
        QTest::newRow("rows fit exactly") << 300;
        QTest::newRow("part of a row left over") << 311;
        QTest::newRow("room for two rows") << 80;
    }
    void follows()
    {
        QFETCH(int, height);
        QWidget window;
        qvn::FlexGrid *grid = qvn::test::showGrid(window, height);
        QVERIFY(grid);
        QSignalSpy moves(grid->verticalScrollBar(), &QScrollBar::valueChanged);
        for (int line = 1; line <= 40; ++line) {
            for (int c = 0; c < 3; ++c)
                grid->setTextMatrix(line, c, QStringLiteral("%1-%2").arg(line).arg(c));
            grid->setRows(line + 2);   // the empty row below the lines
            const int before = moves.size();
            grid->scrollTo(grid->model()->index(line - 1, 0), QAbstractItemView::PositionAtTop);
            QApplication::processEvents();
            QVERIFY2(moves.size() - before <= 1, qPrintable(QStringLiteral("line %1").arg(line)));
            const QRect last = grid->visualRect(grid->model()->index(line - 1, 0));
            QVERIFY2(grid->viewport()->rect().contains(last), qPrintable(QStringLiteral("line %1").arg(line)));
            QCOMPARE(grid->rowViewportPosition(grid->rowAt(0)), 0);
        }
        QVERIFY(grid->verticalScrollBar()->value() > 0);
        // Asked for a line in the middle, the grid puts it at the top.
        grid->scrollTo(grid->model()->index(10, 0), QAbstractItemView::PositionAtTop);
        QCOMPARE(grid->rowAt(0), 10);
        QCOMPARE(grid->rowViewportPosition(10), 0);
    }
};

QTEST_MAIN(FlexGridFollowTest)
#include "flexgrid_follow_test.moc"
