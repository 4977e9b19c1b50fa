#include "platform/flexgrid.h"

#include <QHeaderView>
#include <algorithm>

namespace qvn {

FlexGrid::FlexGrid(int cols, QWidget *parent)
    : QTableWidget(0, cols, parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    setFocusPolicy(Qt::NoFocus);
    for (int c = 0; c < cols; ++c)
        setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
}

int FlexGrid::rows() const
{
    return rowCount() - m_hidden + 1;
}

void FlexGrid::setRows(int rows)
{
    const int wanted = rows < 1 ? 0 : rows - 1;
    if (!m_spare) {
        setRowCount(wanted);
        return;
    }
    constexpr int kSpare = 64;
    const int shown = rowCount() - m_hidden;
    if (wanted > rowCount()) {
        const int before = rowCount();
        setRowCount(wanted + kSpare);
        for (int r = before; r < rowCount(); ++r)
            setRowHidden(r, true);
        for (int r = before; r < wanted; ++r)
            setRowHidden(r, false);
    }
    // Rows leaving the grid lose their cells: shown again later, they are empty.
    for (int r = wanted; r < shown; ++r) {
        for (int c = 0; c < columnCount(); ++c)
            delete takeItem(r, c);
        setRowHidden(r, true);
    }
    for (int r = shown; r < wanted && r < rowCount(); ++r)
        setRowHidden(r, false);
    m_hidden = rowCount() - wanted;
}

void FlexGrid::setSpareRows(bool on)
{
    const int keep = rows();
    if (m_spare) {
        setRowCount(rowCount() - m_hidden);
        m_hidden = 0;
    }
    m_spare = on;
    setRows(keep);
}

QString FlexGrid::textMatrix(int row, int col) const
{
    if (col < 0 || col >= columnCount())
        return QString();
    if (row == 0) {
        const QTableWidgetItem *h = horizontalHeaderItem(col);
        return h ? h->text() : QString();
    }
    const QTableWidgetItem *it = item(row - 1, col);
    return it ? it->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString &text)
{
    if (col < 0 || col >= columnCount() || row < 0)
        return;
    if (row == 0) {
        horizontalHeaderItem(col)->setText(text);
        return;
    }
    if (row >= rows())
        setRows(row + 1);
    QTableWidgetItem *it = item(row - 1, col);
    if (!it) {
        it = new QTableWidgetItem(text);
        setItem(row - 1, col, it);
    } else {
        it->setText(text);
    }
}

void FlexGrid::fitColumns()
{
    for (int c = 0; c < columnCount(); ++c) {
        if (isColumnHidden(c))
            continue;
        const int needed = std::max(horizontalHeader()->sectionSizeHint(c), sizeHintForColumn(c));
        if (columnWidth(c) < needed)
            setColumnWidth(c, needed);
    }
}

void FlexGrid::setColWidthTwips(int col, int twips)
{
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    setColumnWidth(col, twips * dpi / 1440);
}

}  // namespace qvn
