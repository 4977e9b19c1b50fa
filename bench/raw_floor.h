#pragma once
// The floor the benchmarks measure the program against: a durable
// connection (WAL, synchronous=FULL) opened directly through the SQLite C
// API, whose statements are prepared once and finalised with it.
#include <QFile>
#include <QString>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace qvn::bench {

inline bool check(int rc, sqlite3 *db, const char *what)
{
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE)
        return true;
    std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
    return false;
}

class RawFloor {
public:
    explicit RawFloor(const QString &path)
    {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(m_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(m_db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    }
    ~RawFloor()
    {
        for (sqlite3_stmt *s : m_prepared)
            sqlite3_finalize(s);
        sqlite3_close(m_db);
    }
    RawFloor(const RawFloor &) = delete;
    RawFloor &operator=(const RawFloor &) = delete;

    // CPU only: the same work without waiting for the disk.
    void noSync() { sqlite3_exec(m_db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr); }

protected:
    void prepare(sqlite3_stmt *&s, const char *sql)
    {
        check(sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr), m_db, sql);
        m_prepared.push_back(s);
    }

    sqlite3 *m_db = nullptr;

private:
    std::vector<sqlite3_stmt *> m_prepared;
};

}  // namespace qvn::bench
