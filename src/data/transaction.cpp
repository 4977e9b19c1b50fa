#include "data/transaction.h"

#include <QSqlError>
#include <QSqlQuery>

#include "data/Funciones.h"
#include "data/connection.h"
#include "data/prepared.h"
#include "data/wait_indicator.h"

namespace qvn {

Transaction::Transaction()
    : m_db(g_db())
{
    // Take the write lock at the start: two tills writing at once then wait
    // for each other (busy timeout) instead of failing halfway.
    if (m_db.isOpen()) {
        // A first try that does not wait; when another till holds the lock,
        // the user sees the busy cursor while the second try waits for it.
        // The statements are prepared once: a sale runs them every time.
        QString why;
        int timeout = kBusyTimeoutMs;
        if (QSqlQuery *read = preparedQuery(QStringLiteral("PRAGMA busy_timeout"))) {
            if (read->exec() && read->next())
                timeout = read->value(0).toInt();
            read->finish();
        }
        auto run = [&why](const QString &sql) {
            QSqlQuery *q = preparedQuery(sql, &why);
            if (!q)
                return QSqlError(QString(), why);
            const bool ok = q->exec();
            const QSqlError error = ok ? QSqlError() : q->lastError();
            q->finish();
            return error;
        };
        const QString begin = QStringLiteral("BEGIN IMMEDIATE");
        run(QStringLiteral("PRAGMA busy_timeout = 0"));
        QSqlError error = run(begin);
        m_started = !error.isValid();
        const bool busy = !m_started && error.nativeErrorCode() == QLatin1String("5");   // SQLITE_BUSY
        run(QStringLiteral("PRAGMA busy_timeout = %1").arg(timeout));
        if (busy) {
            WaitNotice waiting;
            error = run(begin);
            m_started = !error.isValid();
        }
        if (!m_started)
            m_error = error.text();
    } else {
        m_error = QStringLiteral("No hay una base de datos abierta.");
    }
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
    QSqlQuery *commit = preparedQuery(QStringLiteral("COMMIT"), &m_error);
    const bool ok = commit && commit->exec();
    if (commit) {
        if (!ok)
            m_error = commit->lastError().text();
        commit->finish();
    }
    if (!ok) {
        if (m_error.trimmed().isEmpty())
            m_error = QStringLiteral("No se pudo confirmar la operacion en la base de datos.");
        rollback();
        return false;
    }
    m_done = true;
    return true;
}

void Transaction::rollback()
{
    if (m_started && !m_done) {
        if (QSqlQuery *q = preparedQuery(QStringLiteral("ROLLBACK"))) {
            q->exec();
            q->finish();
        } else {
            m_db.rollback();
        }
    }
    m_done = true;
}

}  // namespace qvn
