#pragma once
// Another till: a second connection to the same database file, in a thread
// of its own, that takes the write lock and keeps it for a while. The
// constructor returns once the lock is held (or the try failed); the
// destructor waits for the till to let go.
// otherTillCanWrite asks, without waiting, whether the write lock is free;
// otherTillWrites writes one statement from another till.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QTest>
#include <QThread>
#include <atomic>
#include <thread>

namespace qvn::test {

class OtherTill {
public:
    OtherTill(const QString &path, int holdMs)
        : m_thread([this, path, holdMs] {
            const QString name = QStringLiteral("other_till");
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                db.setDatabaseName(path);
                if (db.open()) {
                    QSqlQuery q(db);
                    if (q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
                        m_ready = true;
                        QThread::msleep(holdMs);
                        q.exec(QStringLiteral("COMMIT"));
                    }
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
            m_ready = true;
        })
    {
        QTRY_VERIFY_WITH_TIMEOUT(m_ready.load(), 5000);
    }
    ~OtherTill() { done(); }
    OtherTill(const OtherTill &) = delete;
    OtherTill &operator=(const OtherTill &) = delete;

    // Waits until the till has let go of the lock.
    void done()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::atomic<bool> m_ready{false};
    std::thread m_thread;
};

// Whether another till could write right now: a second connection to the
// file tries to take the write lock at once, without waiting, and lets go.
inline bool otherTillCanWrite(const QString &path)
{
    const QString name = QStringLiteral("lock_probe");
    bool free = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        if (db.open()) {
            QSqlQuery q(db);
            free = q.exec(QStringLiteral("BEGIN IMMEDIATE"));
            if (free)
                q.exec(QStringLiteral("ROLLBACK"));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return free;
}

// Another till writes one statement and lets go: true when it was written.
inline bool otherTillWrites(const QString &path, const QString &statement)
{
    const QString name = QStringLiteral("otra_caja");
    bool written = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        written = db.open() && QSqlQuery(db).exec(statement);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return written;
}

}  // namespace qvn::test
