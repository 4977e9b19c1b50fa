/*
 * Addresses a QTableWidget as a grid whose row 0 is the horizontal header and whose row r is table
 * row r-1, so rows() counts the header and the text methods shift every row index by one. The
 * constructor gives each column an empty header item so that row 0 has text to set. Column widths
 * come in twips through twipsToPixels or from fitColumns, and columnsWidth adds them up.
 */
#include "platform/flexgrid.h"

#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>

namespace qvn {

int twipsToPixels(const QWidget &widget, int twips)
{
    // A DPI of 0 or less falls back to 96. E.g. 1440 twips at 96 DPI gives 96 pixels, and 250
    // twips gives 16, because integer division cuts 16.67 down.
    const int dpi = widget.logicalDpiX() > 0 ? widget.logicalDpiX() : 96;
    return twips * dpi / 1440;
}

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
    return rowCount() + 1;
}

void FlexGrid::setRows(int rows)
{
    setRowCount(rows < 1 ? 0 : rows - 1);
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
    // Writing past the last row grows the table so that this row becomes the last one; e.g.
    // setting row 5 makes 5 table rows, which are grid rows 1 to 5.
    if (row - 1 >= rowCount())
        setRowCount(row);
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

int FlexGrid::columnsWidth() const
{
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width()
        + (verticalHeader()->isVisible() ? verticalHeader()->width() : 0);
    for (int c = 0; c < columnCount(); ++c)
        width += columnWidth(c);
    return width;
}

void FlexGrid::setColWidthTwips(int col, int twips)
{
    setColumnWidth(col, twipsToPixels(*this, twips));
}

}  // namespace qvn
