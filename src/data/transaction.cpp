#include "data/transaction.h"

#include "data/Funciones.h"

namespace qvn {

Transaction::Transaction()
    : m_db(g_db())
{
    m_started = m_db.isOpen() && m_db.transaction();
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
