#pragma once
// Reading a long ordered list a block at a time by key. A statement that
// declares its order (Statement::order) is read from just after (or before)
// the key of a row it already gave: the seek runs on the list's index and
// costs the same at the millionth row as at the first, where an OFFSET walks
// every row before it. Each read runs its statements and lets them go, so
// nothing is left open on the database.
//
//   qvn::ListReader list(statement, columns);
//   auto next = list.read(lastKeyShown, 256);                 // the next rows
//   auto back = list.read(firstKeyShown, 256, 0, qvn::ListReader::Backward);
//
// Rows come back in the list's order (Backward: nearest first). A key is the
// values of the order's fields in one row (ListReader::keyOf). A statement
// made of a UNION (Statement::unionOf) is read a part at a time from the
// key, the parts merged in the order.
#include <QList>
#include <QStringList>
#include <QVariantList>
#include <optional>

#include "db/errors.h"
#include "db/statement.h"

namespace qvn {

using RowKey = QVariantList;
using RowList = QList<QVariantList>;

class ListReader {
public:
    enum Direction { Forward, Backward };
    enum Part { WholeRows, KeysOnly };

    // `columns`: the number of fields the statement gives.
    ListReader(Statement statement, int columns);

    // Up to `count` rows after the row whose key is `after` (from the list's
    // first row when there is none; Backward: before it, from the last row),
    // leaving out the first `skip` of them. KeysOnly: each row holds only its
    // key. The failure carries the database's reason.
    Result<RowList> read(const std::optional<RowKey> &after, int count, int skip = 0,
                         Direction direction = Forward, Part part = WholeRows) const;

    // The key of a row read whole.
    RowKey keyOf(const QVariantList &row) const;

    bool keyed() const { return !m_statement.order.isEmpty(); }

    // Every row's key, in the list's order: the statement a pass over the
    // whole list reads (see key_pass.h).
    Statement keysInOrder() const;

private:
    struct Piece {
        QString where;
        QVariantList values;
    };
    QList<Piece> piecesAfter(const RowKey &key, Direction direction) const;
    QString orderText(Direction direction) const;
    QString columnName(int field) const;
    // The list as named tables after WITH: the statement whole, or each
    // statement of a UNION on its own; with the values they bind.
    struct Tables {
        QString with;
        QStringList names;
        QVariantList values;
    };
    Tables tables() const;
    // The rows of a piece: the piece's condition on each table, the tables'
    // rows together (a UNION, as the statement has them). The piece's values
    // are added to `values` for each table.
    static QString rowsOf(const Tables &tables, const QString &what, const Piece &piece, QVariantList &values);

    Statement m_statement;
    int m_columns = 0;
};

// A mark that changes whenever the database's contents may have changed
// since it was taken: a commit by another connection (another till, another
// tool) or a change made by this one. Nothing when it cannot be read.
std::optional<QPair<qint64, qint64>> changeMark();

}  // namespace qvn
