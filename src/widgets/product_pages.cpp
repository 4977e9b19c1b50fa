#include "widgets/product_pages.h"

#include "data/money.h"
#include "platform/regional.h"

QVariant ProductPages::data(const QModelIndex &index, int role) const
{
    const QVariant value = BlockList::data(index, role);
    if (role != Qt::DisplayRole || value.isNull())
        return value;
    // A product code is shown as its digits, never grouped by the locale.
    if (index.column() == 0 || index.column() == 5)
        return value.toString();
    // The list price as the till charges it: to the cent, half away from
    // zero (a raised price may keep more decimals in the table).
    if (index.column() == 2)
        return qvn::Money::fromAmount(value.toDouble()).text();
    if (index.column() == 4 || index.column() == 7)
        return qvn::numberText(value.toDouble());
    return value;
}

QVariant ProductPages::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && m_headings.contains(section))
        return m_headings.value(section);
    return BlockList::headerData(section, orientation, role);
}

bool ProductPages::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    m_headings.insert(section, value.toString());
    emit headerDataChanged(orientation, section, section);
    return true;
}
