#include "data/transaction.h"

#include <QSqlError>
#include <QSqlQuery>

#include "data/Funciones.h"
#include "data/connection.h"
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
        QSqlQuery begin(m_db);
        int timeout = kBusyTimeoutMs;
        if (begin.exec(QStringLiteral("PRAGMA busy_timeout")) && begin.next())
            timeout = begin.value(0).toInt();
        begin.finish();
        begin.exec(QStringLiteral("PRAGMA busy_timeout = 0"));
        m_started = begin.exec(QStringLiteral("BEGIN IMMEDIATE"));
        QSqlError error = begin.lastError();
        const bool busy = !m_started && error.nativeErrorCode() == QLatin1String("5");   // SQLITE_BUSY
        begin.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(timeout));
        if (busy) {
            WaitNotice waiting;
            m_started = begin.exec(QStringLiteral("BEGIN IMMEDIATE"));
            error = begin.lastError();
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
    if (!m_db.commit()) {
        // The commit's own reason is what the user must read; a failed
        // commit may have ended the transaction already, so the rollback's
        // complaint ("no transaction is active") is not kept.
        m_error = m_db.lastError().text();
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
    if (m_started && !m_done)
        m_db.rollback();
    m_done = true;
}

}  // namespace qvn
