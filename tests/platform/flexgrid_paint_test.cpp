// What the grid shows after its own (partial) repaints must be what a full
// repaint of the same state shows: rows added at the end, the view following
// the last row as the sale window does, rows inserted in between and taken
// away.
#include <QApplication>
#include <QHeaderView>
#include <QTest>

#include "platform/flexgrid.h"
#include "platform/flexgrid_window.h"
#include "support/screen_pixels.h"

namespace {

// The window's pixels as last painted, and as painted from scratch.
bool shownAsFullyPainted(QWidget &window, QString &where)
{
    const QImage shown = qvn::test::shownOnScreen(window);
    if (shown.isNull() || shown != qvn::test::paintedFromScratch(window)) {
        where = QStringLiteral("%1x%2").arg(shown.width()).arg(shown.height());
        return false;
    }
    return true;
}

}  // namespace

class FlexGridPaintTest : public QObject {
    Q_OBJECT
private slots:
    void rowsAdded_data()
    {
        QTest::addColumn<bool>("follow");
        QTest::addColumn<bool>("inBetween");
        QTest::addColumn<int>("height");
        // 311 pixels leave the last row shown partly, below the whole ones.
        QTest::newRow("at the end, view follows") << true << false << 300;
        QTest::newRow("at the end, view follows, part of a row") << true << false << 311;
        QTest::newRow("at the end, view stays") << false << false << 311;
        QTest::newRow("in between") << false << true << 311;
    }
    void rowsAdded()
    {
        QFETCH(bool, follow);
        QFETCH(bool, inBetween);
        QFETCH(int, height);
        QWidget window;
        qvn::FlexGrid *grid = qvn::test::showGrid(window, height);
        QVERIFY(grid);
        QString where;
        for (int line = 1; line <= 30; ++line) {
            if (inBetween && line > 3) {
                grid->insertRow(1);
                grid->setTextMatrix(2, 0, QStringLiteral("in %1").arg(line));
            } else {
                for (int c = 0; c < 3; ++c)
                    grid->setTextMatrix(line, c, QStringLiteral("%1-%2").arg(line).arg(c));
                grid->setRows(line + 2);
            }
            if (follow)
                grid->scrollTo(grid->model()->index(line - 1, 0), QAbstractItemView::PositionAtTop);
            QVERIFY2(shownAsFullyPainted(window, where), qPrintable(QStringLiteral("line %1 %2").arg(line).arg(where)));
        }
        if (follow) {
            QApplication::processEvents();
            const int last = grid->rowCount() - 2;
            QVERIFY(grid->viewport()->rect().contains(grid->visualRect(grid->model()->index(last, 0))));
        }
        grid->removeRow(5);
        QVERIFY(shownAsFullyPainted(window, where));
        grid->setRows(2);
        QVERIFY(shownAsFullyPainted(window, where));
        QCOMPARE(grid->textMatrix(1, 0), QStringLiteral("1-0"));
    }

    // The title row follows its titles and its font, not the cells; a
    // column sized to its contents still follows its cells.
    void titleRow()
    {
        qvn::FlexGrid grid(3);
        grid.resize(500, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QHeaderView *titles = grid.horizontalHeader();
        for (int c = 0; c < 3; ++c)
            grid.setTextMatrix(0, c, QStringLiteral("Titulo %1").arg(c));
        QApplication::processEvents();
        const int oneLine = titles->height();
        QVERIFY(oneLine > 0);
        for (int line = 1; line <= 5; ++line)
            grid.setTextMatrix(line, 1, QStringLiteral("Linea\nde dos renglones %1").arg(line));
        QApplication::processEvents();
        QCOMPARE(titles->height(), oneLine);

        grid.setTextMatrix(0, 1, QStringLiteral("Precio\nUnitario"));
        QApplication::processEvents();
        QVERIFY2(titles->height() > oneLine, "a title of two lines makes the title row taller");
        const int twoLines = titles->height();
        QFont bigger = titles->font();
        bigger.setPointSize(bigger.pointSize() * 2);
        titles->setFont(bigger);
        QApplication::processEvents();
        QVERIFY2(titles->height() > twoLines, "a bigger font makes the title row taller");

        titles->setSectionResizeMode(2, QHeaderView::ResizeToContents);
        QApplication::processEvents();
        const int narrow = grid.columnWidth(2);
        grid.setTextMatrix(3, 2, QStringLiteral("un texto mucho mas largo que el titulo de la columna"));
        QApplication::processEvents();
        QVERIFY2(grid.columnWidth(2) > narrow, "a column sized to its contents widens for a longer cell");
    }
};

QTEST_MAIN(FlexGridPaintTest)
#include "flexgrid_paint_test.moc"
