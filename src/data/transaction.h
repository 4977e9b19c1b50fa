#pragma once
// All-or-nothing writes: begin (taking the write lock) on construction, roll
// back on destruction unless commit() succeeded.
#include <QString>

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

private:
    bool m_started = false;
    bool m_done = false;
    QString m_error;
};

}  // namespace qvn
