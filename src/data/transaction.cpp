#include "data/transaction.h"

#include <QSqlQuery>

#include "data/Funciones.h"
#include "data/damage.h"
#include "data/lock_wait.h"
#include "data/statement.h"

namespace qvn {

namespace {
Statement beginStatement(QStringLiteral("BEGIN IMMEDIATE"));
Statement commitStatement(QStringLiteral("COMMIT"));
Statement rollbackStatement(QStringLiteral("ROLLBACK"));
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
    if (m_started && !m_done) {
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
