#include "widgets/product_pages.h"

#include "platform/regional.h"

namespace {

constexpr int kBlockRows = 256;   // rows read at a time
constexpr int kBlocksKept = 16;   // blocks held; the oldest read is let go

}  // namespace

bool ProductPages::show(const qvn::Statement &statement, qint64 rows)
{
    return showFirst(statement, rows);
}

bool ProductPages::show(const qvn::Statement &statement)
{
    return showFirst(statement, std::nullopt);
}

bool ProductPages::showFirst(const qvn::Statement &statement, std::optional<qint64> rows)
{
    auto first = statement.readBlock(0, kBlockRows);
    if (!first)
        return false;
    beginResetModel();
    m_statement = statement;
    m_rows = rows ? int(*rows) : int(first->rows.size());
    m_more = !rows && first->rows.size() == kBlockRows;
    m_columns = int(first->fields.size());
    m_blocks.clear();
    m_recent = {0};
    m_blocks.insert(0, std::move(first->rows));
    endResetModel();
    return true;
}

int ProductPages::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int ProductPages::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

void ProductPages::keep(int block, QList<QVariantList> rows) const
{
    m_blocks.insert(block, std::move(rows));
    m_recent << block;
    while (m_recent.size() > kBlocksKept)
        m_blocks.remove(m_recent.takeFirst());
}

const QVariantList *ProductPages::row(int r) const
{
    if (r < 0 || r >= m_rows)
        return nullptr;
    const int block = r / kBlockRows;
    auto it = m_blocks.constFind(block);
    if (it == m_blocks.constEnd()) {
        auto rows = m_statement.readBlock(block * kBlockRows, kBlockRows);
        if (!rows)
            return nullptr;
        keep(block, std::move(rows->rows));
        it = m_blocks.constFind(block);
    }
    const int i = r % kBlockRows;
    return i < it->size() ? &(*it)[i] : nullptr;
}

QVariant ProductPages::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    const QVariantList *values = row(index.row());
    if (!values || index.column() >= values->size())
        return QVariant();
    const QVariant value = values->at(index.column());
    if (role != Qt::DisplayRole || value.isNull())
        return value;
    // A product code is shown as its digits, never grouped by the locale.
    if (index.column() == 0 || index.column() == 5)
        return value.toString();
    if (index.column() == 2 || index.column() == 4 || index.column() == 7)
        return qvn::numberText(value.toDouble());
    return value;
}

QVariant ProductPages::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && m_headings.contains(section))
        return m_headings.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool ProductPages::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    m_headings.insert(section, value.toString());
    emit headerDataChanged(orientation, section, section);
    return true;
}

bool ProductPages::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_more;
}

void ProductPages::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    // Uncounted, every block but the last is full: the next one starts
    // where the rows listed end.
    const int block = m_rows / kBlockRows;
    auto rows = m_statement.readBlock(block * kBlockRows, kBlockRows);
    if (!rows || rows->rows.isEmpty()) {
        m_more = false;   // a failed read lists no more
        return;
    }
    const int added = int(rows->rows.size());
    m_more = added == kBlockRows;
    beginInsertRows(QModelIndex(), m_rows, m_rows + added - 1);
    keep(block, std::move(rows->rows));
    m_rows += added;
    endInsertRows();
}
