#pragma once
// All-or-nothing writes: begin on construction, roll back on destruction
// unless commit() succeeded.
#include <QSqlDatabase>

namespace qvn {

class Transaction {
public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    bool started() const { return m_started; }
    bool commit();
    void rollback();

private:
    QSqlDatabase m_db;
    bool m_started = false;
    bool m_done = false;
};

}  // namespace qvn
