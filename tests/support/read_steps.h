#pragma once
// The work the database does for the program's connection, counted while a
// ReadSteps lives: the virtual machine steps of every statement that ends
// (SQLite's own count, the same on every machine). A read that walks every
// row before the ones it gives costs steps in proportion to them; a seek on
// an index costs steps for the rows it gives. On a server the count is the
// server's own of the table rows read (by a scan or through an index) in
// the test's database, which grows the same way.
#include <QSqlDriver>
#include <sqlite3.h>

#include "data/Funciones.h"
#include "db/statement.h"
#include "support/fixture.h"

namespace qvn::test {

class ReadSteps {
public:
    ReadSteps()
    {
        if (onTestServer()) {
            m_start = serverRowsRead();
            return;
        }
        const QVariant handle = qvn::g_db().driver()->handle();
        m_db = *static_cast<sqlite3 *const *>(handle.constData());
        sqlite3_trace_v2(m_db, SQLITE_TRACE_PROFILE, &ReadSteps::profiled, this);
    }
    ~ReadSteps()
    {
        if (m_db)
            sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
    }
    ReadSteps(const ReadSteps &) = delete;
    ReadSteps &operator=(const ReadSteps &) = delete;

    long long steps() const { return m_db ? m_steps : serverRowsRead() - m_start; }
    void reset()
    {
        m_steps = 0;
        if (!m_db)
            m_start = serverRowsRead();
    }

private:
    static int profiled(unsigned, void *self, void *statement, void *)
    {
        static_cast<ReadSteps *>(self)->m_steps
            += sqlite3_stmt_status(static_cast<sqlite3_stmt *>(statement), SQLITE_STMTSTATUS_VM_STEP, 1);
        return 0;
    }

    // The rows read so far from the database's tables. The connection hands
    // its counts on once it is idle after the first statement.
    static long long serverRowsRead()
    {
        qvn::Statement::run(QStringLiteral("SELECT pg_stat_force_next_flush()"));
        return qvn::Statement::scalar(QStringLiteral("SELECT CAST(COALESCE(SUM(seq_tup_read + COALESCE(idx_tup_fetch, 0)), 0) "
                                                     "AS BIGINT) FROM pg_stat_user_tables"))
            .toLongLong();
    }

    sqlite3 *m_db = nullptr;
    long long m_steps = 0;
    long long m_start = 0;
};

}  // namespace qvn::test
