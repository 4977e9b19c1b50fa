/*
 * Snapshots the server's sequence counters under a savepoint and puts back, before a rollback,
 * those that advanced. noteServerCounters must run first inside the write transaction: it reads
 * every sequence of the current schema except the rowid ones, then sets the savepoint.
 * putBackServerCounters takes that list, returns to the savepoint, rereads the counters and resets
 * each one that differs with setval.
 */
#include "data/server_counters.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <algorithm>
#include <optional>

#include "data/Funciones.h"
#include "data/statement.h"

namespace qvn {

namespace {

// The counters of numbered rows (identity columns); the rowid columns count
// like the file's own row numbers, which the file gives again as well.
const char *const kCounters =
    "SELECT quote_ident(schemaname) || '.' || quote_ident(sequencename), last_value, start_value "
    "FROM pg_sequences WHERE schemaname = current_schema() AND sequencename NOT LIKE '%\\_rowid\\_seq'";

const char *const kSavepoint = "qvn_counters";

// An empty optional marks a failed read, so a failure is never taken for a schema with no
// sequences.
std::optional<QList<ServerCounter>> readCounters()
{
    QList<ServerCounter> counters;
    QSqlQuery q = Statement::run(QString::fromLatin1(kCounters));
    if (!q.isActive())
        return std::nullopt;
    while (q.next())
        counters << ServerCounter{q.value(0).toString(), q.value(1), q.value(2).toLongLong()};
    return counters;
}

}  // namespace

Result<QList<ServerCounter>> noteServerCounters()
{
    const std::optional<QList<ServerCounter>> counters = readCounters();
    if (!counters)
        return Result<QList<ServerCounter>>::failed(QStringLiteral("No se pudieron leer los contadores del servidor."));
    // The savepoint is set only once the read has succeeded, and putBackServerCounters later
    // returns to it by this same name.
    QSqlQuery s = Statement::run(QStringLiteral("SAVEPOINT ") + QLatin1String(kSavepoint));
    if (!s.isActive())
        return Result<QList<ServerCounter>>::failed(failureOf(s));
    return *counters;
}

void putBackServerCounters(const QList<ServerCounter> &counters)
{
    // An empty list has nothing to restore, so the savepoint is left untouched.
    if (counters.isEmpty())
        return;
    if (!Statement::run(QStringLiteral("ROLLBACK TO SAVEPOINT ") + QLatin1String(kSavepoint)).isActive())
        return;
    const std::optional<QList<ServerCounter>> now = readCounters();
    if (!now)
        return;
    // A counter has moved when its null-ness or its last value changed; one that is no longer in
    // the schema is not found and is skipped.
    for (const ServerCounter &before : counters) {
        const auto moved = std::find_if(now->cbegin(), now->cend(), [&](const ServerCounter &c) {
            return c.name == before.name && (c.lastValue.isNull() != before.lastValue.isNull()
                                             || c.lastValue.toLongLong() != before.lastValue.toLongLong());
        });
        if (moved == now->cend())
            continue;
        // setval is not undone by the rollback that follows.
        if (before.lastValue.isNull())
            Statement::run(QStringLiteral("SELECT setval(CAST(? AS regclass), ?, false)"), {before.name, before.start});
        else
            Statement::run(QStringLiteral("SELECT setval(CAST(? AS regclass), ?, true)"),
                           {before.name, before.lastValue.toLongLong()});
    }
}

}  // namespace qvn
