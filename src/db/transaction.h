#pragma once
// All-or-nothing writes: begin (taking the write lock) on construction, roll
// back on destruction unless commit() succeeded. Most writers use run(work).
#include <QString>
#include <functional>

#include "db/errors.h"

namespace qvn {

class Transaction {
public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    bool started() const { return m_started; }
    // Why the transaction could not start (the database is locked...) or
    // could not commit (the disk is full...): the database's own words.
    QString errorText() const { return m_error; }
    bool commit();
    void rollback();

    // On the server: the connection is lost, and errorText() says so
    // (connectionLostText); what this transaction wrote is not in the
    // database, unless outcomeUnknown().
    bool connectionLost() const { return m_connectionLost; }
    // The connection dropped while the COMMIT was on its way: the server
    // may have committed it or not. The caller looks, once it can, before it
    // tells the user anything either way.
    bool outcomeUnknown() const { return m_outcomeUnknown; }

    // Runs `work` inside one transaction: what it did lands when it returns
    // "" and the commit succeeds; otherwise all of it is rolled back and the
    // failure is work's description (or why the transaction could not start
    // or commit). Nothing is shown: the caller shows the failure, after the
    // rollback.
    static Done run(const std::function<QString()> &work);

    // Whether a transaction of the program's connection has begun and not
    // ended yet: a lost connection took it with it, so the statements run
    // in it are never run again on a new connection.
    static bool anyOpen();

private:
    // The engine takes the write lock, commits and rolls back.
    friend class FileEngine;
    friend class ServerEngine;

    bool m_started = false;
    bool m_connectionLost = false;
    bool m_outcomeUnknown = false;
    bool m_done = false;
    bool m_counted = false;   // counted among the open ones (anyOpen)
    QString m_error;

    void setOpen(bool open);
};

}  // namespace qvn
