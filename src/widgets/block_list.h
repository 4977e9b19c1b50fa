#pragma once
// A long list bound to a statement, read a block of rows at a time as a view
// shows them, and holding nothing open on the database between reads (an
// open read would pin this connection to an old picture of the file, and
// this till's next write would fail once another till had written). Serves
// the product lists and every report grid; they choose how a value is shown
// (data(), headerData()).
//
// A statement that declares its order (Statement::orderedBy) is read by
// key: the block after or before one in memory from that block's last or
// first row, any other from the key of the row before it. Those keys, one
// for every block start, are read in one pass over the list's order on a
// connection and a thread of their own (KeyPass) from the moment the list is
// shown, however busy the computer; a jump that comes first reads on from
// the nearest key already there or, near the end of a counted list, back
// from the last row. Every block is the same rows a read by position would
// give at that moment: the blocks held are let go when the database
// changed, the keys only when the list's own rows did (list_marks.h), and
// then read again in the background; a block read at a key that no longer
// ends where the next key says lets go of the keys as well. A statement with
// no declared order is read by position.
//
//   auto *list = new BlockList(this);
//   list->show(statement, count);         // or show(statement): grows as it scrolls
//   const QVariantList *row = list->rowValues(1000000 - 1);
#include <QAbstractTableModel>
#include <QHash>
#include <QMap>
#include <QStringList>
#include <memory>
#include <optional>

#include "data/key_pass.h"
#include "db/list_blocks.h"
#include "db/list_marks.h"
#include "db/statement.h"

class BlockList : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kBlockRows = 256;   // rows read at a time
    static constexpr int kBlocksKept = 16;   // blocks held; the one read longest ago is let go

    explicit BlockList(QObject *parent = nullptr);
    ~BlockList() override;

    // Shows the statement's `rows` rows (its count), or, with no count, its
    // first block now and the next ones as the view scrolls to the end,
    // until a block comes back short. The failure, the rows shown kept, when
    // the first block cannot be read.
    qvn::Done show(const qvn::Statement &statement, std::optional<qint64> rows = std::nullopt);
    // The same with the first block already read (its fields named), and
    // the database's change mark (qvn::changeMark()) taken before it was.
    void show(const qvn::Statement &statement, std::optional<qint64> rows, qvn::ResultRows firstBlock,
              std::optional<QPair<qint64, qint64>> mark);

    // The stored values of a row, read when first asked for; nullptr past
    // the end or when its block cannot be read.
    const QVariantList *rowValues(int row) const;
    const QStringList &fields() const { return m_fields; }
    const qvn::Statement &statement() const { return m_statement; }

    // Waits until the key of every block start is read (otherwise they come
    // in the background).
    void completeKeys();
    // The key of every block start is known, for the list as it is now.
    bool keysComplete() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    // The stored value, as read.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Uncounted, while the last block read was a full one.
    bool canFetchMore(const QModelIndex &parent = QModelIndex()) const override;
    void fetchMore(const QModelIndex &parent = QModelIndex()) override;

protected:
    // Called inside the reset of show(), once the new fields are known.
    virtual void fieldsShown() {}

private:
    using Block = QList<QVariantList>;
    const Block *block(int b) const;
    std::optional<Block> readBlock(int b) const;
    void keep(int b, Block rows) const;
    // Lets go of the blocks held when the database changed since they were
    // read, and of the keys when the list's own rows did.
    void checkCurrent() const;
    // Lets go of every block held.
    void letGoBlocks() const;
    // Lets go of every block start's key but the first; the count is no
    // longer taken to hold; the keys are read again.
    void letGoKeys() const;
    // The mark the keys are held against: the list's own (list_marks.h), or
    // the database's change mark where the list's own cannot be had.
    std::optional<QPair<qint64, qint64>> keyMark() const;
    void startPass() const;
    // Takes in the keys the pass has read since.
    void takeKeys() const;

    qvn::Statement m_statement;
    std::optional<qvn::ListReader> m_reader;
    qvn::ListSource m_source;
    bool m_watched = false;   // the list's own marks are kept
    QStringList m_fields;
    int m_rows = 0;
    bool m_more = false;   // uncounted, and the last block read was full

    mutable QHash<int, Block> m_blocks;
    mutable QList<int> m_recent;
    // The key of the row before each block start, by block (block 0: an
    // empty key, the list's start).
    mutable QMap<int, qvn::RowKey> m_starts;
    mutable bool m_keysComplete = false;
    mutable std::optional<QPair<qint64, qint64>> m_mark;      // the blocks are held against it
    mutable std::optional<QPair<qint64, qint64>> m_keysMark;  // the keys are held against it
    mutable bool m_countCurrent = false;   // the count still holds for the database as it is
    mutable std::unique_ptr<qvn::KeyPass> m_pass;
    mutable int m_passNext = 1;    // the block whose start the pass gives next
    mutable bool m_passDue = false;   // to start once no write of this program is under way
};
