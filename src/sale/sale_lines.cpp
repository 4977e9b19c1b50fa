/*
 * Turns sale lines into cell texts and totals, and holds them in a flat six-column table model.
 * cellText makes each cell's text on request from the line's numbers, and totalsOf sums every line
 * before any rounding. SaleLines keeps the lines in m_lines. Each change is wrapped in Qt's
 * insert, remove or reset notifications or emits dataChanged, so attached views stay in step with
 * m_lines.
 */
#include "sale/sale_lines.h"

namespace sale {

QString cellText(const qvn::SaleLineValues &line, int column)
{
    switch (column) {
    case 0:
        return QString::number(line.code);
    case 1:
        return line.description;
    case 2:
        return QString::number(line.quantity);
    case 3:
        return line.listPrice.text();
    case 4:
        return line.discount().text();
    case 5:
        return line.total().text();
    default:
        return QString();
    }
}

// Sums are exact in cents, and the rounding to 5 cents is applied once to the sums, not to each
// line. For lines adding to 12.31, toPay is 12.35 and rounding() is 0.04. An empty list gives all
// zeros.
Totals totalsOf(const QList<qvn::SaleLineValues> &lines)
{
    Totals t;
    for (const qvn::SaleLineValues &l : lines) {
        t.units += l.quantity;
        t.gross += l.gross();
        t.discount += l.discount();
        t.total += l.total();
    }
    t.withoutDiscount = t.gross.roundedUpToFiveCents();
    t.toPay = t.total.roundedUpToFiveCents();
    return t;
}

}  // namespace sale

SaleLines::SaleLines(QObject *parent)
    : QAbstractTableModel(parent)
    , m_titles(6)
{
}

int SaleLines::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has rows, so no index has children.
    return parent.isValid() ? 0 : count();
}

int SaleLines::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 6;
}

QVariant SaleLines::data(const QModelIndex &index, int role) const
{
    // The row is bounds-checked here. An out-of-range column reaches cellText's default and shows
    // an empty text; roles other than display give nothing.
    if (!index.isValid() || index.row() >= count())
        return QVariant();
    if (role == Qt::DisplayRole)
        return sale::cellText(m_lines[index.row()], index.column());
    return QVariant();
}

QVariant SaleLines::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_titles.size())
        return m_titles[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

void SaleLines::setTitles(const QStringList &titles)
{
    // The comparison runs before padding, so a list that differs only in entries past the sixth
    // still replaces the titles. Resizing pads a short list with empty titles and drops extra
    // ones.
    if (titles == m_titles)
        return;
    m_titles = titles;
    m_titles.resize(6);
    emit headerDataChanged(Qt::Horizontal, 0, 5);
}

int SaleLines::find(qint64 code) const
{
    // Searching from the end returns the latest of several matching lines.
    for (int r = count() - 1; r >= 0; --r)
        if (m_lines[r].code == code)
            return r;
    return -1;
}

int SaleLines::find(qint64 code, qvn::Money charged) const
{
    for (int r = count() - 1; r >= 0; --r)
        if (m_lines[r].code == code && m_lines[r].charged == charged)
            return r;
    return -1;
}

void SaleLines::append(const qvn::SaleLineValues &line)
{
    beginInsertRows(QModelIndex(), count(), count());
    m_lines.append(line);
    endInsertRows();
}

void SaleLines::change(int row, qint64 quantity)
{
    // Out-of-range rows are ignored, and the quantity itself is not checked. Cells from quantity
    // to amount are reported changed because the discount and amount follow the quantity.
    if (row < 0 || row >= count())
        return;
    m_lines[row].quantity = quantity;
    emit dataChanged(index(row, 2), index(row, 5), {Qt::DisplayRole});
}

void SaleLines::remove(int row)
{
    if (row < 0 || row >= count())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_lines.removeAt(row);
    endRemoveRows();
}

void SaleLines::clear()
{
    // An already empty model emits no reset.
    if (m_lines.isEmpty())
        return;
    beginResetModel();
    m_lines.clear();
    endResetModel();
}
