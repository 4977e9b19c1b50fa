#include "data/transaction.h"

#include <QSqlError>
#include <QSqlQuery>

#include "data/Funciones.h"

namespace qvn {

Transaction::Transaction()
    : m_db(g_db())
{
    // Take the write lock at the start: two tills writing at once then wait
    // for each other (busy timeout) instead of failing halfway.
    if (m_db.isOpen()) {
        QSqlQuery begin(m_db);
        m_started = begin.exec(QStringLiteral("BEGIN IMMEDIATE"));
        if (!m_started)
            m_error = begin.lastError().text();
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
