#include "data/transaction.h"

#include <QSqlError>
#include <QSqlQuery>

#include "data/Funciones.h"
#include "data/damage.h"
#include "data/dialect.h"
#include "data/lock_wait.h"
#include "data/statement.h"

namespace qvn {

namespace {
Statement beginStatement(QStringLiteral("BEGIN IMMEDIATE"));
Statement commitStatement(QStringLiteral("COMMIT"));
Statement rollbackStatement(QStringLiteral("ROLLBACK"));
// The server lets tills write at once; our writes take one lock first, as
// the file's BEGIN IMMEDIATE does, so that a write transaction reads what
// the others committed before it and none runs beside it. The wait for the
// lock ends with the connection's lock_timeout.
Statement serverWriteLock(QStringLiteral("SELECT pg_advisory_xact_lock(4751001)"));
// On the server a failed statement aborts the transaction, and its COMMIT
// then rolls back without an error: the commit first asks whether the
// transaction still stands.
Statement serverStillOpen(QStringLiteral("SELECT 1"));

// A failure of the connection itself, never empty.
QString failureText(const QString &text)
{
    return text.trimmed().isEmpty() ? QStringLiteral("La base de datos no respondio la consulta.") : text;
}

// Runs a kept statement; its failure, or an empty text.
QString runKept(Statement &statement)
{
    const Result<QSqlQuery *> q = statement.prepared();
    if (!q)
        return q.failure;
    const bool ok = q.value->exec();
    const QString failure = ok ? QString() : failureOf(*q.value);
    q.value->finish();
    return failure;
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
    // A damaged file takes no more writes.
    if (databaseDamaged()) {
        m_error = withDamage(QString());
        return;
    }
    if (dialect::onServer()) {
        // The server's driver cannot prepare BEGIN; it runs it as it is.
        QSqlDatabase db = g_db();
        m_started = db.transaction();
        if (!m_started)
            m_error = failureText(db.lastError().text());
        if (m_started) {
            m_error = runKept(serverWriteLock);
            if (!m_error.isEmpty()) {
                rollback();
                m_started = false;
            }
        }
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
        if (const QString aborted = runKept(serverStillOpen); !aborted.isEmpty()) {
            m_error = aborted;
            rollback();
            return false;
        }
    }
    if (dialect::onServer()) {
        QSqlDatabase db = g_db();
        if (!db.commit()) {
            m_error = failureText(db.lastError().text());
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
        g_db().rollback();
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
