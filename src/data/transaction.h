#pragma once
// All-or-nothing writes: begin (taking the write lock) on construction, roll
// back on destruction unless commit() succeeded. Most writers use run(work).
#include <QString>
#include <functional>

#include "data/errors.h"
#include "data/server_counters.h"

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

    // Runs `work` inside one transaction: what it did lands when it returns
    // "" and the commit succeeds; otherwise all of it is rolled back and the
    // failure is work's description (or why the transaction could not start
    // or commit). Nothing is shown: the caller shows the failure, after the
    // rollback.
    static Done run(const std::function<QString()> &work);

private:
    bool m_started = false;
    bool m_done = false;
    QString m_error;
    QList<ServerCounter> m_counters;   // on the server, as the transaction found them
};

}  // namespace qvn
