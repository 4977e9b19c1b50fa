#include "data/transaction.h"

#include <QSqlError>
#include <QSqlQuery>

#include "data/connection.h"
#include "data/damage.h"
#include "data/dialect.h"
#include "data/lock_wait.h"
#include "data/server_database.h"
#include "data/statement.h"
#include "data/wait_indicator.h"

namespace qvn {

namespace {
Statement beginStatement(QStringLiteral("BEGIN IMMEDIATE"));
Statement commitStatement(QStringLiteral("COMMIT"));
Statement rollbackStatement(QStringLiteral("ROLLBACK"));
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

Transaction::Transaction()
{
    // Take the write lock at the start: two tills writing at once then wait
    // for each other instead of failing halfway. When another till holds the
    // lock, the connection's busy handler shows the wait while it lasts; the
    // wait is over once BEGIN returns, with the lock or without it.
    // Without an open database the statement cannot be prepared, and
    // m_error says so.
    if (dialect::onServer()) {
        beginOnServer();
        return;
    }
    // A damaged file, or one removed or renamed since it was opened, takes
    // no more writes.
    if (const Done writable = checkBeforeWrite(); !writable) {
        m_error = writable.failure;
        return;
    }
    const Result<QSqlQuery *> begin = beginStatement.prepared();
    if (!begin) {
        m_error = begin.failure;
        return;
    }
    m_started = begin.value->exec();
    if (!m_started)
        m_error = failureOf(*begin.value);
    begin.value->finish();
    endLockWait();
}

void Transaction::beginOnServer()
{
    // The server's driver cannot prepare BEGIN; it runs it as it is.
    // A connection the server dropped while the till stood idle (or one that
    // could not be made again after that) is opened again, once: the work
    // then runs whole on the new connection, or not at all.
    QSqlDatabase db = g_db();
    m_started = db.isOpen() && db.transaction();
    if (!m_started && serverConnectionLost()) {
        if (const Done again = reconnectServer(); !again) {
            m_connectionLost = true;
            m_error = connectionLostText(again.failure);
            return;
        }
        db = g_db();
        m_started = db.transaction();
    }
    if (!m_started) {
        failOnServer(neverEmptyFailure(db.lastError().text()));
        return;
    }
    // A lock another till holds is waited for, and the wait is shown while
    // it lasts, as the file's busy handler shows it.
    bool free = false;
    QString refused = runKept(serverTryWriteLock, &free);
    if (refused.isEmpty() && !free) {
        WaitNotice wait;
        refused = runKept(serverWriteLock, nullptr, lockFailureOf);
    }
    if (!refused.isEmpty()) {
        failOnServer(refused);
        rollback();
        m_started = false;
    }
}

void Transaction::failOnServer(const QString &text)
{
    m_connectionLost = serverConnectionLost();
    m_error = m_connectionLost ? connectionLostText(connectionLossReason()) : text;
}

Transaction::~Transaction()
{
    if (!m_done)
        rollback();
}

bool Transaction::commit()
{
    if (!m_started || m_done)
        return false;
    // The commit's own reason is what the user must read; a failed commit may
    // have ended the transaction already, so the rollback's complaint ("no
    // transaction is active") is not kept.
    if (dialect::onServer()) {
        // A connection lost before the COMMIT was sent took the transaction
        // with it: nothing of it is in the database.
        if (const QString aborted = runKept(serverStillOpen); !aborted.isEmpty()) {
            failOnServer(aborted);
            rollback();
            return false;
        }
        QSqlDatabase db = g_db();
        if (!db.commit()) {
            failOnServer(neverEmptyFailure(db.lastError().text()));
            // Lost with the COMMIT on its way: the server may have
            // committed it before the connection went.
            m_outcomeUnknown = m_connectionLost;
            rollback();
            return false;
        }
        m_done = true;
        return true;
    }
    const Result<QSqlQuery *> prepared = commitStatement.prepared();
    QSqlQuery *commit = prepared.value;
    const bool ok = commit && commit->exec();
    if (!ok)
        m_error = commit ? failureOf(*commit) : prepared.failure;
    if (commit)
        commit->finish();
    if (!ok) {
        rollback();
        return false;
    }
    m_done = true;
    return true;
}

void Transaction::rollback()
{
    if (m_started && !m_done && dialect::onServer()) {
        // A connection that was lost (and closed) took the transaction with it.
        if (QSqlDatabase db = g_db(); db.isOpen())
            db.rollback();
    } else if (m_started && !m_done) {
        if (QSqlQuery *q = rollbackStatement.prepared().value) {
            q->exec();
            q->finish();
        } else {
            g_db().rollback();
        }
    }
    m_done = true;
}

Done Transaction::run(const std::function<QString()> &work)
{
    Transaction t;
    if (!t.started())
        return Done::failed(t.errorText());
    const QString why = work();
    if (!why.isEmpty())
        return Done::failed(why);
    if (!t.commit())
        return Done::failed(t.errorText());
    return {};
}

}  // namespace qvn
