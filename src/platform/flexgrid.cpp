#include "platform/flexgrid.h"

#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>
#include <utility>

namespace qvn {

namespace {

// The title row's height depends on the titles alone, yet a header forgets
// it whenever any cell's text changes, and the grid then measures every
// title again when it next lays itself out (at each new sale line). Cells
// matter to it only where a column sizes itself to its contents.
class TitleHeader : public QHeaderView {
public:
    explicit TitleHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
    {
        // As a table's own header is.
        setSectionsClickable(true);
        setHighlightSections(true);
    }

protected:
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles) override
    {
        for (int c = topLeft.column(); c <= bottomRight.column() && c < count(); ++c) {
            if (sectionResizeMode(c) == ResizeToContents) {
                QHeaderView::dataChanged(topLeft, bottomRight, roles);
                return;
            }
        }
    }
};

}  // namespace

FlexGrid::FlexGrid(int cols, QWidget *parent)
    : QTableWidget(0, cols, parent)
{
    // Set before the titles, so that the header is the one they go to.
    setHorizontalHeader(new TitleHeader(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    setFocusPolicy(Qt::NoFocus);
    // Scrolled by pixels, a row added below the last keeps the rows shown
    // where they are; following it then moves them once, not twice.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    for (int c = 0; c < cols; ++c)
        setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
    // A change of the row count makes the view lay itself out on its next
    // pass and then repaint all of it (the whole grid at each new sale line).
    // Rows added after the last are laid out at once here instead, and only
    // what moved or appeared is repainted; any other change keeps the view's
    // own way.
    if (!disconnect(verticalHeader(), &QHeaderView::sectionCountChanged, this, &FlexGrid::rowCountChanged))
        disconnect(verticalHeader(), SIGNAL(sectionCountChanged(int, int)), this, SLOT(rowCountChanged(int, int)));
    connect(model(), &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex &parent, int first, int) {
                m_appending = !parent.isValid() && first == rowCount();
            });
    connect(verticalHeader(), &QHeaderView::sectionCountChanged, this, &FlexGrid::rowsCounted);
}

void FlexGrid::rowsCounted(int oldCount, int newCount)
{
    const bool appended = std::exchange(m_appending, false);
    if (newCount <= oldCount || !appended || !isVisible()) {
        rowCountChanged(oldCount, newCount);
        return;
    }
    // The scroll bar's range grows; the rows shown move only when the view
    // kept the last row at its bottom edge.
    QHeaderView *header = verticalHeader();
    const int before = header->offset();
    updateGeometries();
    if (const int moved = before - header->offset())
        viewport()->scroll(0, moved);
    // The new rows, and the grid line above them; the empty space below the
    // last row looks the same before and after.
    const int top = std::max(0, rowViewportPosition(oldCount) - 1);
    const int bottom = rowViewportPosition(newCount - 1) + rowHeight(newCount - 1);
    if (top < viewport()->height() && bottom > top)
        viewport()->update(0, top, viewport()->width(), bottom - top);
}

void FlexGrid::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (hint != PositionAtTop || !index.isValid() || verticalScrollMode() != ScrollPerPixel) {
        QTableWidget::scrollTo(index, hint);
        return;
    }
    QHeaderView *header = verticalHeader();
    const int wanted = std::min(header->sectionPosition(index.row()), verticalScrollBar()->maximum());
    // The row at that height, whole; unless the row asked for would then
    // not show whole.
    int top = wanted;
    const int row = header->logicalIndexAt(wanted - header->offset());
    if (row >= 0) {
        const int aligned = header->sectionPosition(row);
        const int bottom = header->sectionPosition(index.row()) + header->sectionSize(index.row());
        if (bottom - aligned <= viewport()->height())
            top = aligned;
    }
    verticalScrollBar()->setValue(top);
    // The column, if the grid is wider than its view; the row shows already.
    QTableWidget::scrollTo(index, EnsureVisible);
}

void FlexGrid::scrollContentsBy(int dx, int dy)
{
    QHeaderView *columns = horizontalHeader();
    const int used = columns->length() - columns->offset();
    if (dx != 0 || dy == 0 || verticalScrollMode() != ScrollPerPixel || isRightToLeft()
        || used >= viewport()->width() || !viewport()->children().isEmpty()) {
        QTableWidget::scrollContentsBy(dx, dy);
        return;
    }
    // What the table does for a move of whole pixels, on a narrower strip.
    verticalHeader()->setOffset(verticalScrollBar()->value());
    scrollDirtyRegion(0, dy);
    viewport()->scroll(0, dy, QRect(0, 0, used, viewport()->height()));
    // With no title row, the top grid line is the one under the row above.
    if (showGrid() && dy > 0 && columns->isHidden())
        viewport()->update(0, dy, viewport()->width(), dy);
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
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    setColumnWidth(col, twips * dpi / 1440);
}

}  // namespace qvn
