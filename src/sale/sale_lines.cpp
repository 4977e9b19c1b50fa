#include "sale/sale_lines.h"

#include <cmath>

#include "platform/regional.h"

namespace sale {

namespace {

// The amount to the cent as the shop sees it, and whether its cents can be
// counted: from 10^13 on, 15 significant digits leave at most one decimal.
bool shownCents(double amount, double &shown, qint64 &cents)
{
    shown = qvn::asShown(qvn::roundHalfEven(amount, 2));
    if (!(std::fabs(shown) < 1e13))
        return false;
    cents = std::llround(shown * 100);
    return true;
}

}  // namespace

double roundUpToFiveCents(double amount)
{
    double shown = 0;
    qint64 cents = 0;
    if (!shownCents(amount, shown, cents))
        return shown;
    const qint64 magnitude = (std::llabs(cents) + 4) / 5 * 5;
    return (cents < 0 ? -magnitude : magnitude) / 100.0;
}

double roundDownToFiveCents(double amount)
{
    double shown = 0;
    qint64 cents = 0;
    if (!shownCents(amount, shown, cents))
        return shown;
    const qint64 magnitude = std::llabs(cents) / 5 * 5;
    return (cents < 0 ? -magnitude : magnitude) / 100.0;
}

QString cellText(const qvn::SaleLineValues &line, int column)
{
    switch (column) {
    case 0:
        return QString::number(line.code);
    case 1:
        return line.description;
    case 2:
        return qvn::numberText(line.quantity);
    case 3:
        return qvn::numberText(line.unitPrice);
    case 4:
        return qvn::numberText(line.discount);
    case 5:
        return qvn::numberText(line.total);
    default:
        return QString();
    }
}

Totals totalsOf(const QList<qvn::SaleLineValues> &lines)
{
    double gross = 0;
    double discount = 0;
    Totals t;
    for (const qvn::SaleLineValues &l : lines) {
        gross += l.quantity * l.unitPrice;
        discount += l.discount;
        t.units = qvn::asShown(t.units + l.quantity);   // as the box shows it after each line
    }
    t.discount = qvn::roundHalfEven(discount, 2);
    t.withoutDiscount = roundUpToFiveCents(gross);
    t.toPay = roundUpToFiveCents(gross - discount);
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
    return parent.isValid() ? 0 : count();
}

int SaleLines::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 6;
}

QVariant SaleLines::data(const QModelIndex &index, int role) const
{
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
    if (titles == m_titles)
        return;
    m_titles = titles;
    m_titles.resize(6);
    emit headerDataChanged(Qt::Horizontal, 0, 5);
}

int SaleLines::find(qint64 code) const
{
    for (int r = count() - 1; r >= 0; --r)
        if (m_lines[r].code == code)
            return r;
    return -1;
}

void SaleLines::append(qvn::SaleLineValues line)
{
    line.quantity = qvn::asShown(line.quantity);
    line.unitPrice = qvn::asShown(line.unitPrice);
    line.discount = qvn::asShown(line.discount);
    line.total = qvn::asShown(line.total);
    beginInsertRows(QModelIndex(), count(), count());
    m_lines.append(line);
    endInsertRows();
}

void SaleLines::change(int row, double quantity, double discount, double total)
{
    if (row < 0 || row >= count())
        return;
    qvn::SaleLineValues &l = m_lines[row];
    l.quantity = qvn::asShown(quantity);
    l.discount = qvn::asShown(discount);
    l.total = qvn::asShown(total);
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
    if (m_lines.isEmpty())
        return;
    beginResetModel();
    m_lines.clear();
    endResetModel();
}
