#pragma once
// Driving the report windows by keyboard: typing a date over the mask of a
// date box, picking an entry of a list, choosing an option, reading the grid
// as the user sees it.
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>

#include "reports/report_grid.h"

namespace qvn::test {

// Types the digits of "dd/mm/yyyy" into an emptied date box (the mask puts
// the slashes); blanks stay blank.
inline void typeDate(QLineEdit *box, const QString &date)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClick(box, Qt::Key_Home);
    QString digits = date;
    digits.remove(QLatin1Char('/'));
    QTest::keyClicks(box, digits);
}

// Opens the list and picks the entry with that text by the keyboard.
inline void pick(QComboBox *combo, const QString &entry)
{
    combo->setFocus();
    const int target = combo->findText(entry);
    QVERIFY2(target >= 0, qPrintable(entry));
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < target; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentText(), entry);
}

// Clicks an option button on its circle.
inline void choose(QRadioButton *option)
{
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
}

inline QStringList entries(const QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

// Every row of the grid as "cell|cell|...", visible columns in their order.
inline QStringList gridRows(const QTableView *grid)
{
    QStringList out;
    const QAbstractItemModel *m = grid->model();
    const QHeaderView *h = grid->horizontalHeader();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int v = 0; v < h->count(); ++v) {
            const int c = h->logicalIndex(v);
            if (grid->isColumnHidden(c))
                continue;
            const QModelIndex index = m->index(r, c);
            const auto *d = qobject_cast<const QStyledItemDelegate *>(grid->itemDelegateForIndex(index));
            cells << (d ? d->displayText(index.data(), QLocale()) : index.data().toString());
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

inline QStringList gridHeadings(const QTableView *grid)
{
    QStringList out;
    const QAbstractItemModel *m = grid->model();
    const QHeaderView *h = grid->horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        if (!grid->isColumnHidden(c))
            out << m->headerData(c, Qt::Horizontal).toString();
    }
    return out;
}

// The texts of one column of a report grid, top to bottom.
inline QStringList gridColumn(const qvn::reports::ReportGrid *grid, int col)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->text(r, col);
    return out;
}

}  // namespace qvn::test
