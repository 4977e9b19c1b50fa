#include "db/transaction.h"

#include "db/engine.h"

namespace qvn {

namespace {
int &openTransactions()
{
    static int open = 0;
    return open;
}
}  // namespace

bool Transaction::anyOpen()
{
    return openTransactions() > 0;
}

void Transaction::setOpen(bool open)
{
    if (open == m_counted)
        return;
    m_counted = open;
    openTransactions() += open ? 1 : -1;
}

Transaction::Transaction()
{
    // Take the write lock at the start: two tills writing at once then wait
    // for each other instead of failing halfway. When another till holds the
    // lock, the connection's busy handler shows the wait while it lasts; the
    // wait is over once BEGIN returns, with the lock or without it.
    // Without an open database the statement cannot be prepared, and
    // m_error says so.
    engine().begin(*this);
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
    const bool committed = engine().commit(*this);
    if (committed)
        setOpen(false);
    return committed;
}

void Transaction::rollback()
{
    if (m_started && !m_done)
        engine().rollback(*this);
    m_done = true;
    setOpen(false);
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
