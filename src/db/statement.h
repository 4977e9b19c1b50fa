#pragma once
// A statement: SQL text with "?" placeholders and the values bound to them,
// in order. It is the only way typed or chosen values reach SQL; the text
// holds fixed pieces only. Nothing here shows anything: a failed statement
// is an inactive query whose lastError() (or failureOf) says why.
//
//   qvn::Statement s{QStringLiteral("SELECT ... WHERE fecha >= ? AND fecha <= ?"), {from, to}};
//   s.add(QStringLiteral(" and vendedor_id = ? "), {seller});
//   QSqlQuery q = s.run();                         // prepared, bound and run once
//   if (const auto result = s.readAll()) ...      // every row at once
//   else show(result.failure);
//
// Hot paths (the scan look-ups, storing a sale) keep their statement and
// re-run it: prepared() hands back the statement prepared once on the open
// connection, to be bound by position, run, and finish()ed once read.
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <optional>

#include "db/errors.h"

namespace qvn {

// Every row of a statement, read at once (counts and sums see them all).
struct ResultRows {
    QStringList fields;
    QList<QVariantList> rows;
};

// One field of the order of a list read by key: the field's position in the
// result and its direction. A list's keys together tell every row apart (the
// last one is the row's own id), and its ORDER BY sorts on the same fields.
struct SortKey {
    int field = 0;
    bool descending = false;
};

class Statement {
public:
    Statement() = default;
    Statement(QString text, QVariantList boundValues = {})
        : sql(std::move(text))
        , values(std::move(boundValues))
    {
    }

    QString sql;
    QVariantList values;
    // The order of its rows, for a list that reads it a block at a time by
    // key (db/list_blocks.h); empty when it is read by position only.
    QList<SortKey> order;

    // A list made of the rows of several statements together (`sql` is
    // their UNION, ordered by `order`): each one with its own values, the
    // same fields in the same places. A list read by key reads each part on
    // its own from the key, on its own index, and the database merges them
    // in the order, where the whole UNION would be built and sorted first.
    struct Part {
        QString sql;
        QVariantList values;
    };
    QList<Part> unionOf;

    // Declares the order its ORDER BY gives (see `order`).
    Statement &orderedBy(QList<SortKey> keys)
    {
        order = std::move(keys);
        return *this;
    }

    // Appends a fixed piece of text and the values of its placeholders.
    Statement &add(const QString &piece, const QVariantList &pieceValues = {});

    // Prepares, binds and runs the statement once on the program's
    // connection (forward only). On failure the query is inactive.
    // On the server, with no transaction open, a lost connection is opened
    // again first, and a read that meets one runs once more on a new one.
    QSqlQuery run() const;
    static QSqlQuery run(const QString &sql, const QVariantList &values = {});

    // The first column of the first row; an invalid QVariant when there is no
    // row or the statement fails.
    static QVariant scalar(const QString &sql, const QVariantList &values = {});
    // The same, with the database's reason when the statement fails (before
    // or at its first row).
    static Result<QVariant> firstValue(const QString &sql, const QVariantList &values = {});

    // Runs the statements one after another, each with the same bound values,
    // and stops at the first that fails: its description, or "" when all ran.
    // The caller holds the transaction.
    static QString runEach(const QStringList &statements, const QVariantList &values = {});

    // Runs it in its own transaction; it is kept only when it changed exactly
    // `expectedRows` rows, otherwise rolled back with the database's reason.
    Done runExactly(int expectedRows) const;

    // Every row; the failure (no database, the statement failed) with the
    // database's reason.
    Result<ResultRows> readAll() const;

    // The rows from row `first` (from 0), at most `count` of them: the
    // statement runs, gives those rows and is let go at once, so a grid that
    // reads as it scrolls leaves nothing open on the database (a statement
    // left open keeps the connection on an old picture of the file, and this
    // till's next write fails once another till has written).
    Result<ResultRows> readBlock(int first, int count) const;

    // The statement prepared once on the open connection and kept (forward
    // only), or the failure, and nullptr, when it cannot be prepared (no
    // database, a refused statement). The bound values are not applied:
    // bind by position, run it, and finish() it once its rows are read, so
    // that it holds no read open. On the server, with no transaction open,
    // a connection that was lost is opened again first.
    Result<QSqlQuery *> prepared();

    // The kept statement (prepared()) bound by position to `values` and run:
    // the query, to be read and finish()ed, or the failure (and nullptr). On
    // the server a read that meets a lost connection, with no transaction
    // open, runs once more on a new connection.
    Result<QSqlQuery *> runPrepared(const QVariantList &boundValues = {});

    // Forgets every kept statement (the connection is closing, or a failed
    // write may have left one in a doubtful state).
    static void forgetPrepared();

private:
    QSqlQuery *m_query = nullptr;
    quint64 m_generation = 0;
};

// Reads every row of a statement that ran, handing each to `row` in order.
// False when the statement did not run or its reading stopped on an error
// (a damaged page met halfway, a lost connection): that is never the end of
// the rows, and the caller words the query's failure (failureOf, or its
// lastError on a connection of its own) and uses none of what it read.
bool readEveryRow(QSqlQuery &q, const std::function<void(const QSqlQuery &)> &row);

// The description of the last failure of a statement (or of a closed
// database), after the damage notice once the file is known to be damaged;
// never empty. The one way data code words a failed statement.
QString failureOf(const QSqlQuery &q);

// A failure's text, never empty: a failure that came without words says
// that the database did not answer.
QString neverEmptyFailure(const QString &text);

// Why no statement can run: the server's connection was lost (naming the
// server and the reason), or no database is open.
QString closedDatabaseText();

// Whether statements can run: on the server, with no transaction open, a
// connection that was lost is opened again first (every statement run
// through Statement does this itself). The failure is closedDatabaseText.
Done readyForStatements();

}  // namespace qvn
