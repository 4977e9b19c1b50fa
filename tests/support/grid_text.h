#pragma once
// Reading the report windows as the user sees them: the entries of a list,
// the headings and rows of a grid (see report_window_driver.h for typing).
#include <QComboBox>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QStringList>
#include <QTableView>

namespace qvn::test {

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

}  // namespace qvn::test
