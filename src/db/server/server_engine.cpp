#include "db/server/server_engine.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "db/connection.h"
#include "db/dialect.h"
#include "db/server/server_database.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "db/wait_indicator.h"

namespace qvn {

namespace {
// The server lets tills write at once; our writes take one lock first, as
// the file's BEGIN IMMEDIATE does, so that a write transaction reads what
// the others committed before it and none runs beside it. The wait for the
// lock ends with the connection's lock_timeout.
Statement serverWriteLock(dialect::serverWriteLockSql());
Statement serverTryWriteLock(dialect::serverTryWriteLockSql());
// On the server a failed statement aborts the transaction, and its COMMIT
// then rolls back without an error: the commit first asks whether the
// transaction still stands.
Statement serverStillOpen(QStringLiteral("SELECT 1"));

// Another till kept the server's write lock longer than a write waits.
QString lockTimeoutText(const QString &reason)
{
    return QStringLiteral("Otra caja esta escribiendo en la base de datos del servidor y no termino en %1 segundos "
                          "(lock timeout); no se guardo nada. Vuelva a intentarlo. %2")
        .arg(kBusyTimeoutMs / 1000)
        .arg(reason);
}

// The server's write lock not taken: a wait that ran out says so.
QString lockFailureOf(const QSqlQuery &q)
{
    const QString reason = failureOf(q);
    return dialect::isLockTimeout(q.lastError().nativeErrorCode()) ? lockTimeoutText(reason) : reason;
}

// Runs a kept statement; its failure in `failure`'s words, or an empty text.
// `firstTrue`, when given, gets whether the first row's value is true.
QString runKept(Statement &statement, bool *firstTrue = nullptr,
                QString (*failure)(const QSqlQuery &) = failureOf)
{
    const Result<QSqlQuery *> q = statement.prepared();
    if (!q)
        return q.failure;
    const bool ok = q.value->exec();
    const QString why = ok ? QString() : failure(*q.value);
    if (ok && firstTrue)
        *firstTrue = q.value->next() && q.value->value(0).toBool();
    q.value->finish();
    return why;
}
}  // namespace

class ServerEngine final : public Engine {
public:
    bool readsForwardOnly() const override { return false; }
    bool preparesStatementsWithoutValues() const override { return false; }
    bool isDiskFull(int) const override { return false; }

    // The server's first line without its "ERROR:" and context lines, then
    // the driver's words.
    QString errorText(const QString &databaseText, const QString &driverText) const override
    {
        static const QRegularExpression severity(QStringLiteral("^(ERROR|FATAL|PANIC):\\s+"));
        QString reason = databaseText.section(QLatin1Char('\n'), 0, 0).trimmed().remove(severity);
        QString driver = driverText;
        if (driver.startsWith(QLatin1String("QPSQL: ")))
            driver.remove(0, 7);
        if (reason.isEmpty())
            return driver;
        return driver.isEmpty() ? reason : reason + QLatin1Char(' ') + driver;
    }

    void begin(Transaction &t) const override { beginOnServer(t); }

    bool commit(Transaction &t) const override
    {
        // A connection lost before the COMMIT was sent took the transaction
        // with it: nothing of it is in the database.
        if (const QString aborted = runKept(serverStillOpen); !aborted.isEmpty()) {
            failOnServer(t, aborted);
            t.rollback();
            return false;
        }
        QSqlDatabase db = g_db();
        if (!db.commit()) {
            failOnServer(t, neverEmptyFailure(db.lastError().text()));
            // Lost with the COMMIT on its way: the server may have
            // committed it before the connection went.
            t.m_outcomeUnknown = t.m_connectionLost;
            t.rollback();
            return false;
        }
        t.m_done = true;
        return true;
    }

    void rollback(Transaction &) const override
    {
        // A connection that was lost (and closed) took the transaction with it.
        if (QSqlDatabase db = g_db(); db.isOpen())
            db.rollback();
    }

    bool everyWriteTakesTheLock() const override { return false; }

    // ROUND(x, 6) takes the binary noise off the hundredths (61,4999999... is
    // 61,5), and ROUND(x) then rounds half away from zero; the server rounds
    // numeric values that way.
    QString cents(const QString &expression) const override
    {
        return QStringLiteral("CAST(ROUND(ROUND(CAST((%1) AS NUMERIC) * 100, 6)) AS BIGINT)").arg(expression);
    }

    QString nameHolds(const QString &column, bool throughIndex) const override
    {
        // The index is over qvn_fold(column) itself: another expression of the
        // same value is compared row by row. ESCAPE '': a backslash typed is a
        // character like any other, as on the file.
        const QString folded = (throughIndex ? QStringLiteral("qvn_fold(%1)") : QStringLiteral("(qvn_fold(%1) || '')"))
                                   .arg(column);
        return folded + QStringLiteral(" LIKE '%' || qvn_fold(?) || '%' ESCAPE ''");
    }

    QString exactText(const QString &column) const override { return QStringLiteral("%1::text").arg(column); }

    QString rowsFrom() const override { return QStringLiteral(" OFFSET ?"); }

    QString total(const QString &expression) const override
    {
        return QStringLiteral("COALESCE(SUM(%1), 0)").arg(expression);
    }

    // Not the server's lower() nor its locale's order: NOCASE folds the 26
    // letters only and compares what is left code by code.
    QString caseBlindOrder(const QString &expression) const override
    {
        return QStringLiteral("translate(CAST((%1) AS TEXT), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', "
                              "'abcdefghijklmnopqrstuvwxyz') COLLATE \"C\"")
            .arg(expression);
    }

    QString plainText(const QString &expression) const override
    {
        return QStringLiteral("CAST((%1) AS TEXT) COLLATE \"C\"").arg(expression);
    }

    // The server's planner reads a key condition on its index by itself.
    QString fewRows(const QString &condition) const override { return condition; }

    // Every change to a server's tables writes to its log, whose end only
    // moves on: a move that is no change only costs a new read.
    QString changeMarkSql() const override
    {
        return QStringLiteral("SELECT CAST(pg_current_wal_insert_lsn() - '0/0'::pg_lsn AS BIGINT), 0");
    }

    bool sortsNullAboveAll() const override { return true; }
    bool seesThroughInnerOrder() const override { return false; }
    bool copiesInIndexOrder() const override { return false; }
    bool readsBesideOnTheFile() const override { return false; }
    bool searchesNamesItself() const override { return false; }
    bool keepsPagesItself() const override { return true; }
    bool deleteOnlyMarksRows() const override { return true; }
    bool losesItsConnection() const override { return true; }
    bool countsChangesPerStatement() const override { return true; }
    bool onServer() const override { return true; }

private:
    static void beginOnServer(Transaction &t);
    // A failure on the server: the lost connection says so, else `text`.
    static void failOnServer(Transaction &t, const QString &text);
};

void ServerEngine::beginOnServer(Transaction &t)
{
    // The server's driver cannot prepare BEGIN; it runs it as it is.
    // A connection the server dropped while the till stood idle (or one that
    // could not be made again after that) is opened again, once: the work
    // then runs whole on the new connection, or not at all.
    QSqlDatabase db = g_db();
    t.m_started = db.isOpen() && db.transaction();
    if (!t.m_started && serverConnectionLost()) {
        if (const Done again = reconnectServer(); !again) {
            t.m_connectionLost = true;
            t.m_error = connectionLostText(again.failure);
            return;
        }
        db = g_db();
        t.m_started = db.transaction();
    }
    if (!t.m_started) {
        failOnServer(t, neverEmptyFailure(db.lastError().text()));
        return;
    }
    t.setOpen(true);
    // A lock another till holds is waited for, and the wait is shown while
    // it lasts, as the file's busy handler shows it.
    bool free = false;
    QString refused = runKept(serverTryWriteLock, &free);
    if (refused.isEmpty() && !free) {
        WaitNotice wait;
        refused = runKept(serverWriteLock, nullptr, lockFailureOf);
    }
    if (!refused.isEmpty()) {
        failOnServer(t, refused);
        t.rollback();
        t.m_started = false;
    }
}

void ServerEngine::failOnServer(Transaction &t, const QString &text)
{
    t.m_connectionLost = serverConnectionLost();
    t.m_error = t.m_connectionLost ? connectionLostText(connectionLossReason()) : text;
}

std::unique_ptr<Engine> serverEngine()
{
    return std::make_unique<ServerEngine>();
}

}  // namespace qvn
