#include "widgets/block_list.h"

#include <QElapsedTimer>
#include <algorithm>

namespace {

// The time the key table is filled for at one go while the program waits.
constexpr int kKeyStepMs = 4;
// A key that takes longer than this to read stops the reading ahead.
constexpr int kSlowKeyMs = 3;

// A block start's key to read on from: none at the list's start.
std::optional<qvn::RowKey> keyOrStart(const qvn::RowKey &key)
{
    return key.isEmpty() ? std::nullopt : std::optional<qvn::RowKey>(key);
}

}  // namespace

BlockList::BlockList(QObject *parent)
    : QAbstractTableModel(parent)
{
    m_builder.setInterval(0);
    connect(&m_builder, &QTimer::timeout, this, &BlockList::buildKeys);
}

qvn::Done BlockList::show(const qvn::Statement &statement, std::optional<qint64> rows)
{
    const auto mark = qvn::changeMark();
    auto first = statement.readBlock(0, kBlockRows);
    if (!first)
        return qvn::Done::failed(first.failure);
    show(statement, rows, std::move(*first), mark);
    return {};
}

void BlockList::show(const qvn::Statement &statement, std::optional<qint64> rows, qvn::ResultRows firstBlock,
                     std::optional<QPair<qint64, qint64>> mark)
{
    m_builder.stop();
    beginResetModel();
    m_statement = statement;
    m_fields = std::move(firstBlock.fields);
    m_reader.emplace(statement, int(m_fields.size()));
    m_rows = rows ? int(*rows) : int(firstBlock.rows.size());
    m_more = !rows && firstBlock.rows.size() == kBlockRows;
    letGo();
    m_mark = mark;
    m_countCurrent = rows.has_value();
    keep(0, std::move(firstBlock.rows));
    fieldsShown();
    endResetModel();
    if (!m_keysComplete && (m_more || m_rows > 2 * kBlockRows))
        m_builder.start();
}

int BlockList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int BlockList::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant BlockList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    const QVariantList *values = rowValues(index.row());
    if (!values || index.column() >= values->size())
        return QVariant();
    return values->at(index.column());
}

void BlockList::keep(int b, Block rows) const
{
    if (m_reader && m_reader->keyed() && rows.size() == kBlockRows)
        m_starts.insert(b + 1, m_reader->keyOf(rows.constLast()));
    m_blocks.insert(b, std::move(rows));
    m_recent.removeAll(b);
    m_recent << b;
    while (m_recent.size() > kBlocksKept)
        m_blocks.remove(m_recent.takeFirst());
}

void BlockList::checkCurrent() const
{
    const auto mark = qvn::changeMark();
    if (mark && mark == m_mark)
        return;
    // Rows came or went, or moved: what was read by position no longer
    // holds. A failed check lets go as well.
    m_mark = mark;
    letGo();
    if (!m_keysComplete)
        m_builder.start();
}

void BlockList::letGo() const
{
    m_blocks.clear();
    m_recent.clear();
    m_starts.clear();
    m_starts.insert(0, qvn::RowKey());
    m_keysThrough = 0;
    m_keysComplete = !m_reader || !m_reader->keyed();
    m_countCurrent = false;
}

std::optional<BlockList::Block> BlockList::readBlock(int b) const
{
    if (!m_reader || !m_reader->keyed()) {
        auto rows = m_statement.readBlock(b * kBlockRows, kBlockRows);
        if (!rows)
            return std::nullopt;
        return std::move(rows->rows);
    }
    using Reader = qvn::ListReader;
    // The block before, in memory: on from its last row.
    if (const auto before = m_blocks.constFind(b - 1); before != m_blocks.cend() && before->size() == kBlockRows) {
        auto rows = m_reader->read(m_reader->keyOf(before->constLast()), kBlockRows);
        return rows ? std::optional<Block>(std::move(rows.value)) : std::nullopt;
    }
    // The block after, in memory: back from its first row.
    if (const auto after = m_blocks.constFind(b + 1); after != m_blocks.cend() && !after->isEmpty()) {
        auto rows = m_reader->read(m_reader->keyOf(after->constFirst()), kBlockRows, 0, Reader::Backward);
        if (!rows)
            return std::nullopt;
        std::reverse(rows.value.begin(), rows.value.end());
        return std::move(rows.value);
    }
    // Its start known: on from the row before it.
    if (const auto start = m_starts.constFind(b); start != m_starts.cend()) {
        auto rows = m_reader->read(keyOrStart(*start), kBlockRows);
        return rows ? std::optional<Block>(std::move(rows.value)) : std::nullopt;
    }
    // Nearer the end of a list counted as it is than any block start known:
    // back from its last row.
    auto known = m_starts.upperBound(b);
    --known;
    const int first = b * kBlockRows;
    const int end = std::min(m_rows, first + kBlockRows);
    if (m_countCurrent && first < m_rows && m_rows - end < first - known.key() * kBlockRows) {
        auto rows = m_reader->read(std::nullopt, end - first, m_rows - end, Reader::Backward);
        if (!rows)
            return std::nullopt;
        std::reverse(rows.value.begin(), rows.value.end());
        return std::move(rows.value);
    }
    // Otherwise on from the nearest block start known before it, the row
    // before the block included to keep its key.
    const int skip = (b - known.key()) * kBlockRows - 1;
    auto rows = m_reader->read(keyOrStart(known.value()), kBlockRows + 1, skip);
    if (!rows)
        return std::nullopt;
    if (rows.value.isEmpty())
        return Block();
    m_starts.insert(b, m_reader->keyOf(rows.value.takeFirst()));
    return std::move(rows.value);
}

const BlockList::Block *BlockList::block(int b) const
{
    auto it = m_blocks.constFind(b);
    if (it != m_blocks.cend())
        return &*it;
    checkCurrent();
    auto rows = readBlock(b);
    if (!rows)
        return nullptr;
    keep(b, std::move(*rows));
    it = m_blocks.constFind(b);
    return it == m_blocks.cend() ? nullptr : &*it;
}

const QVariantList *BlockList::rowValues(int row) const
{
    if (row < 0 || row >= m_rows)
        return nullptr;
    const Block *rows = block(row / kBlockRows);
    const int i = row % kBlockRows;
    return rows && i < rows->size() ? &rows->at(i) : nullptr;
}

bool BlockList::readNextKey() const
{
    if (m_keysComplete)
        return false;
    // Past the keys known in a row, and past the end of a counted list.
    while (m_starts.contains(m_keysThrough + 1))
        ++m_keysThrough;
    if (!m_more && m_countCurrent && qint64(m_keysThrough + 1) * kBlockRows >= m_rows) {
        m_keysComplete = true;
        return false;
    }
    auto key = m_reader->read(keyOrStart(m_starts.value(m_keysThrough)), 1, kBlockRows - 1,
                              qvn::ListReader::Forward, qvn::ListReader::KeysOnly);
    if (!key || key.value.isEmpty()) {
        // The end of the list, or a read that failed: the jumps read what
        // they need themselves.
        m_keysComplete = true;
        return false;
    }
    m_starts.insert(++m_keysThrough, key.value.constFirst());
    return true;
}

void BlockList::buildKeys()
{
    checkCurrent();
    QElapsedTimer spent;
    spent.start();
    while (spent.elapsed() < kKeyStepMs) {
        const qint64 before = spent.elapsed();
        if (!readNextKey()) {
            m_builder.stop();
            return;
        }
        // A list whose every seek costs a whole reading of its statement
        // (one that cannot be read on an index) is not read ahead: the
        // program would stall; its jumps read what they need.
        if (spent.elapsed() - before > kSlowKeyMs) {
            m_builder.stop();
            return;
        }
    }
}

void BlockList::completeKeys()
{
    checkCurrent();
    while (readNextKey()) {
    }
    m_builder.stop();
}

bool BlockList::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_more;
}

void BlockList::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    // Uncounted, every block but the last is full: the next one starts
    // where the rows listed end.
    const int b = m_rows / kBlockRows;
    checkCurrent();
    auto rows = readBlock(b);
    if (!rows || rows->isEmpty()) {
        m_more = false;   // a failed read lists no more
        return;
    }
    const int added = int(rows->size());
    m_more = added == kBlockRows;
    beginInsertRows(QModelIndex(), m_rows, m_rows + added - 1);
    keep(b, std::move(*rows));
    m_rows += added;
    endInsertRows();
}
