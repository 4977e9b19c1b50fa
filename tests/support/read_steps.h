#pragma once
// The work the database does for the program's connection, counted while a
// ReadSteps lives: the virtual machine steps of every statement that ends
// (SQLite's own count, the same on every machine). A read that walks every
// row before the ones it gives costs steps in proportion to them; a seek on
// an index costs steps for the rows it gives.
#include <QSqlDriver>
#include <sqlite3.h>

#include "data/Funciones.h"

namespace qvn::test {

class ReadSteps {
public:
    ReadSteps()
    {
        const QVariant handle = qvn::g_db().driver()->handle();
        m_db = *static_cast<sqlite3 *const *>(handle.constData());
        sqlite3_trace_v2(m_db, SQLITE_TRACE_PROFILE, &ReadSteps::profiled, this);
    }
    ~ReadSteps() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    ReadSteps(const ReadSteps &) = delete;
    ReadSteps &operator=(const ReadSteps &) = delete;

    long long steps() const { return m_steps; }
    void reset() { m_steps = 0; }

private:
    static int profiled(unsigned, void *self, void *statement, void *)
    {
        static_cast<ReadSteps *>(self)->m_steps
            += sqlite3_stmt_status(static_cast<sqlite3_stmt *>(statement), SQLITE_STMTSTATUS_VM_STEP, 1);
        return 0;
    }

    sqlite3 *m_db = nullptr;
    long long m_steps = 0;
};

}  // namespace qvn::test
