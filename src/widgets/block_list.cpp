#include "widgets/block_list.h"

#include <QElapsedTimer>
#include <algorithm>

#include "db/transaction.h"

namespace {

// A block start's key to read on from: none at the list's start.
std::optional<qvn::RowKey> keyOrStart(const qvn::RowKey &key)
{
    return key.isEmpty() ? std::nullopt : std::optional<qvn::RowKey>(key);
}

}  // namespace

BlockList::BlockList(QObject *parent)
    : QAbstractTableModel(parent)
{
}

BlockList::~BlockList() = default;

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
    m_pass.reset();
    beginResetModel();
    m_statement = statement;
    m_fields = std::move(firstBlock.fields);
    m_reader.emplace(statement, int(m_fields.size()));
    m_source = m_reader->keyed() ? qvn::ListSource::of(statement.sql) : qvn::ListSource();
    m_watched = m_reader->keyed() && qvn::watchList(m_source);
    m_rows = rows ? int(*rows) : int(firstBlock.rows.size());
    m_more = !rows && firstBlock.rows.size() == kBlockRows;
    letGoBlocks();
    letGoKeys();
    m_keysMark = keyMark();
    m_mark = mark;
    m_countCurrent = rows.has_value();
    keep(0, std::move(firstBlock.rows));
    // The database's mark was taken before the first block was read, the
    // keys' after: a change in between lets go of what was read.
    if (const auto now = qvn::changeMark(); !now || now != mark) {
        m_mark = now;
        letGoBlocks();
        letGoKeys();
    }
    fieldsShown();
    endResetModel();
    startPass();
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

std::optional<QPair<qint64, qint64>> BlockList::keyMark() const
{
    if (!m_watched)
        return qvn::changeMark();
    const std::optional<qint64> mark = qvn::listMark(m_source);
    return mark ? std::optional<QPair<qint64, qint64>>({*mark, 0}) : std::nullopt;
}

void BlockList::checkCurrent() const
{
    const auto mark = qvn::changeMark();
    if (!mark || mark != m_mark) {
        // Values may have changed (a stock, a price): what was read no longer
        // holds. A failed check lets go as well.
        m_mark = mark;
        letGoBlocks();
        const auto keys = keyMark();
        if (!keys || keys != m_keysMark) {
            // Rows came or went, or moved: the keys and the count no longer
            // hold either.
            m_keysMark = keys;
            letGoKeys();
        }
    }
    if (m_passDue)
        startPass();
}

void BlockList::letGoBlocks() const
{
    m_blocks.clear();
    m_recent.clear();
}

void BlockList::letGoKeys() const
{
    m_pass.reset();
    m_starts.clear();
    m_starts.insert(0, qvn::RowKey());
    m_keysComplete = !m_reader || !m_reader->keyed();
    m_countCurrent = false;
    m_passDue = !m_keysComplete;
}

void BlockList::startPass() const
{
    m_passDue = false;
    if (!m_reader || !m_reader->keyed() || m_keysComplete || m_pass)
        return;
    // A pass begun now would not see what this program is writing: it
    // starts once the write is over.
    if (qvn::ownWriteUnderWay()) {
        m_passDue = true;
        return;
    }
    // The pass reads the database as it is from its start on, after the
    // keys' mark was taken: a change since moves the mark.
    m_passNext = 1;
    m_pass = std::make_unique<qvn::KeyPass>(m_reader->keysInOrder(), kBlockRows);
}

void BlockList::takeKeys() const
{
    if (!m_pass)
        return;
    const qvn::KeyPass::State state = m_pass->state();
    for (qvn::RowKey &key : m_pass->takeKeys()) {
        const auto known = m_starts.constFind(m_passNext);
        if (known != m_starts.cend() && *known != key) {
            // A key read since by a block differs: the list changed under
            // the pass without its mark saying so. Read again.
            letGoKeys();
            startPass();
            return;
        }
        m_starts.insert(m_passNext++, std::move(key));
    }
    if (state == qvn::KeyPass::Reading)
        return;
    // Done: every key there is. Failed: the jumps read what they need.
    m_keysComplete = state == qvn::KeyPass::Done;
    m_pass.reset();
}

bool BlockList::keysComplete() const
{
    checkCurrent();
    takeKeys();
    return m_keysComplete;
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
        if (!rows)
            return std::nullopt;
        // The block must end where the next block's key says: otherwise the
        // list changed under its keys, which are let go.
        const auto next = m_starts.constFind(b + 1);
        if (next != m_starts.cend()
            && (rows.value.size() != kBlockRows || m_reader->keyOf(rows.value.constLast()) != *next)) {
            letGoKeys();
            startPass();
            return readBlock(b);
        }
        return std::move(rows.value);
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
    // The pass stands at the nearest block start known: it reads on to the
    // block's start faster than a walk there would (it reads only the keys,
    // and is on its way already), so its key is waited for. Not inside a
    // write of this program's: on the server the pass could wait for a lock
    // that write holds.
    if (m_pass && known.key() == m_passNext - 1 && !qvn::Transaction::anyOpen()) {
        m_pass->waitForKeys(b);
        takeKeys();
        if (m_starts.contains(b))
            return readBlock(b);
        known = m_starts.upperBound(b);
        --known;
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
    takeKeys();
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

void BlockList::completeKeys()
{
    while (!keysComplete() && m_pass)
        m_pass->wait();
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
