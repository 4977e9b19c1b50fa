/*
 * Copies a shop from its database file into a server database, all inside one server transaction.
 * moveFileToServer opens the file and the server connection, then copyAll does the work in order:
 * plan the move, lock, refuse a server that already holds a shop, empty the planned tables, copy
 * each table in batched multi-row INSERTs, and set the server's counters from the copied rows and
 * the file's own counters. Any failure rolls the whole transaction back. Only then does the
 * caller's message add that nothing was copied.
 */
#include "db/server/server_move.h"

#include "db/dialect.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include "db/connection.h"
#include "db/statement.h"
#include "db/server/move_plan.h"

namespace qvn {

namespace {

// At most this many values in one INSERT.
constexpr int kValuesPerInsert = 20000;
// The batch is min(kRowsPerInsert, kValuesPerInsert / columns), never below 1. For example, 10
// columns give 500 rows, while 50 columns give 400 rows, or 20000 values.
constexpr int kRowsPerInsert = 500;

// A server database with a shop in it already.
Result<bool> holdsShop(const QSqlDatabase &server)
{
    QSqlQuery q(server);
    // Stops at the first of these tables that has any row. A failed count is a failure, not an
    // empty table.
    for (const char *table : {"Productos", "ventas", "ventas_historico", "Pedido", "Pedido_historico"}) {
        if (!q.exec(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))) || !q.next())
            return Result<bool>::failed(moveFailure(q.lastError()));
        if (q.value(0).toLongLong() > 0)
            return true;
    }
    return false;
}

// The file's own counters (the last number each table gave, which may be
// past its highest row when the last rows were deleted); none when the file
// has no counter at all, the failure when they cannot all be read.
Result<QHash<QString, qint64>> fileCounters(const QSqlDatabase &file)
{
    QHash<QString, qint64> counters;
    QSqlQuery q(file);
    // A file without a sqlite_sequence table gives an empty map, not a failure.
    if (!q.exec(QStringLiteral("SELECT name, seq FROM sqlite_sequence")))
        return counters;
    const bool read = readEveryRow(q, [&counters](const QSqlQuery &row) {
        // Keys are lowercased so that setCounters can find them from the server's table names with
        // toLower().
        counters.insert(row.value(0).toString().toLower(), row.value(1).toLongLong());
    });
    if (!read)
        return Result<QHash<QString, qint64>>::failed(moveFailure(q.lastError()));
    return counters;
}

QString insertText(const MovedTable &table, int rows)
{
    QStringList names;
    for (const MovedColumn &c : table.columns)
        names << dialect::quotedName(c.server);
    // For example, 3 columns and 2 rows give "(?,?,?),(?,?,?)" after VALUES.
    const QString row = QLatin1Char('(') + QStringList(table.columns.size(), QStringLiteral("?")).join(QLatin1Char(','))
                        + QLatin1Char(')');
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(dialect::quotedName(table.server), names.join(QLatin1Char(',')),
             QStringList(rows, row).join(QLatin1Char(',')));
}

// Copies one table's rows, a few hundred to a statement; the failure names
// the table.
Result<qint64> copyTable(const QSqlDatabase &file, const QSqlDatabase &server, const MovedTable &table)
{
    QStringList read;
    for (const MovedColumn &c : table.columns)
        read << (c.file == QLatin1String("rowid") ? c.file : dialect::quotedName(c.file));
    QSqlQuery in(file);
    in.setForwardOnly(true);
    auto failed = [&](const QString &why) {
        return Result<qint64>::failed(QStringLiteral("No se pudo copiar la tabla '%1': %2").arg(table.file, why));
    };
    // Reading in rowid order inserts the rows in the file's order.
    if (!in.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(read.join(QLatin1Char(',')),
                                                                        dialect::quotedName(table.file))))
        return failed(moveFailure(in.lastError()));
    const int width = int(table.columns.size());
    const int batch = std::max(1, std::min(kRowsPerInsert, kValuesPerInsert / std::max(1, width)));
    QSqlQuery full(server);
    if (!full.prepare(insertText(table, batch)))
        return failed(moveFailure(full.lastError()));
    QVariantList values;
    qint64 copied = 0;
    // Binds the buffered values by position to `out`. It clears the buffer whether or not the
    // insert worked.
    auto flush = [&](QSqlQuery &out) {
        for (int i = 0; i < values.size(); ++i)
            out.bindValue(i, values.at(i));
        const bool done = out.exec();
        values.clear();
        return done;
    };
    bool sent = true;
    const bool whole = readEveryRow(in, [&](const QSqlQuery &row) {
        // readEveryRow cannot be stopped from inside, so after a failed insert the remaining rows
        // are read but ignored.
        if (!sent)
            return;
        for (int i = 0; i < width; ++i)
            values << row.value(i);
        ++copied;
        if (values.size() == batch * width)
            sent = flush(full);
    });
    // A failed insert is reported before a failed read, since the read may have gone on past the
    // insert that failed.
    if (!sent)
        return failed(moveFailure(full.lastError()));
    if (!whole)
        return failed(moveFailure(in.lastError()));
    if (!values.isEmpty()) {
        QSqlQuery rest(server);
        // The leftover rows need a statement of their own size. For example, 1203 rows with a
        // batch of 400 make three full inserts, and the last 3 rows go in one 3-row insert.
        if (!rest.prepare(insertText(table, int(values.size() / width))) || !flush(rest))
            return failed(moveFailure(rest.lastError()));
    }
    return copied;
}

// Every counter of the server (its identity columns) continues after the
// highest number copied, or after the file's own counter when higher.
Done setCounters(const QSqlDatabase &server, const QHash<QString, qint64> &fileCounter)
{
    QSqlQuery columns(server);
    if (!columns.exec(QStringLiteral("SELECT table_name, column_name FROM information_schema.columns "
                                     "WHERE table_schema = current_schema() AND is_identity = 'YES'")))
        return Done::failed(moveFailure(columns.lastError()));
    QSqlQuery set(server);
    while (columns.next()) {
        const QString table = columns.value(0).toString();
        const QString column = columns.value(1).toString();
        // A rowid identity column takes no file counter, so only its highest copied value counts.
        const qint64 counted = column == QLatin1String("rowid") ? 0 : fileCounter.value(table.toLower(), 0);
        // With false, the next value drawn is exactly GREATEST(max, counted) + 1. For example, a
        // highest copied id of 40 and a file counter of 45 give 46. An empty table with no counter
        // gives 1.
        set.prepare(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), "
                                   "GREATEST(COALESCE(MAX(%2), 0), ?) + 1, false) FROM %1")
                        .arg(dialect::quotedName(table), dialect::quotedName(column)));
        set.addBindValue(dialect::quotedName(table));
        set.addBindValue(column);
        set.addBindValue(counted);
        if (!set.exec())
            return Done::failed(QStringLiteral("No se pudo poner el contador de '%1': %2")
                                    .arg(table, moveFailure(set.lastError())));
        // The numbers the tills draw come from the counters' table, which
        // the copied rows moved up to their highest; the file's own counter
        // may stand higher still (its last ticket deleted).
        if (column == QLatin1String("rowid"))
            continue;
        QSqlQuery atLeast(server);
        // Raises the counters' table entry for this table to at least the file's counter. The
        // bound values go in the order counted, then table.
        atLeast.prepare(dialect::serverCounterAtLeast());
        atLeast.addBindValue(counted);
        atLeast.addBindValue(table);
        if (!atLeast.exec())
            return Done::failed(QStringLiteral("No se pudo poner el contador de '%1': %2")
                                    .arg(table, moveFailure(atLeast.lastError())));
    }
    // next() also returns false on a read error, so lastError tells an error apart from the end of
    // the rows.
    if (columns.lastError().isValid())
        return Done::failed(moveFailure(columns.lastError()));
    return {};
}

Result<MovedRows> copyAll(const ReadOnlyShopFile &shopFile, const ServerAddress &address)
{
    using Moved = Result<MovedRows>;
    const QSqlDatabase file = shopFile.database();
    QSqlDatabase server = g_db();
    const auto plan = planMove(file, server);
    if (!plan)
        return Moved::failed(plan.failure);
    // Every write below belongs to this transaction. Each failure path goes through rollback, so
    // the server is left as it was.
    if (!server.transaction())
        return Moved::failed(moveFailure(server.lastError()));
    auto rollback = [&](const QString &why) {
        server.rollback();
        return Moved::failed(why);
    };
    QSqlQuery q(server);
    // The lock is taken before the emptiness check and the deletes, all inside the same
    // transaction.
    if (!q.exec(dialect::serverWriteLockSql()))
        return rollback(moveFailure(q.lastError()));
    const auto full = holdsShop(server);
    if (!full)
        return rollback(full.failure);
    if (*full)
        return rollback(QStringLiteral("La base de datos '%1' ya tiene productos o ventas: el archivo se copia solo "
                                       "a una base de datos vacía.")
                            .arg(address.database));
    MovedRows moved;
    // The reference rows a new database starts with give way to the file's.
    for (const MovedTable &table : *plan)
        if (!q.exec(QStringLiteral("DELETE FROM %1").arg(dialect::quotedName(table.server))))
            return rollback(moveFailure(q.lastError()));
    for (const MovedTable &table : *plan) {
        const auto copied = copyTable(file, server, table);
        if (!copied)
            return rollback(copied.failure);
        moved.rows += *copied;
        ++moved.tables;
    }
    const auto counters = fileCounters(file);
    if (!counters)
        return rollback(counters.failure);
    if (const Done counted = setCounters(server, *counters); !counted)
        return rollback(counted.failure);
    // A failed commit is also rolled back and reported like any other failure.
    if (!server.commit())
        return rollback(moveFailure(server.lastError()));
    return moved;
}

}  // namespace

Result<MovedRows> moveFileToServer(const QString &filePath, const ServerAddress &address)
{
    using Moved = Result<MovedRows>;
    // The file is opened read-only, so the move never writes to it.
    ReadOnlyShopFile file(filePath);
    if (const Done opened = file.open(); !opened)
        return Moved::failed(opened.failure);
    OpenError error;
    if (!openServerDatabase(address, &error))
        return Moved::failed(error.description);
    const auto moved = copyAll(file, address);
    if (!moved)
        return Moved::failed(QStringLiteral("%1 No se copió nada al %2.").arg(moved.failure, address.describe()));
    return moved;
}

}  // namespace qvn
