#pragma once
// Driving the report windows by keys: typing a date into a masked date box,
// picking an entry of a drop-down list, choosing an option, reading a grid.
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "reports/report_grid.h"

namespace qvn::test {

// Types "dd/MM/yyyy" (or any text) into a masked date box over what it held.
inline void typeDate(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->clear();
    QTest::keyClick(box, Qt::Key_Home);
    QString keys = text;
    keys.remove(QLatin1Char('/'));
    QTest::keyClicks(box, keys);
}

// Picks an entry of a drop-down list with the arrow keys.
inline bool pick(QComboBox *combo, const QString &entry)
{
    combo->setFocus();
    const int target = combo->findText(entry);
    if (target < 0)
        return false;
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < target; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    return combo->currentText() == entry;
}

// Clicks an option button on its circle.
inline void choose(QRadioButton *option)
{
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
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
