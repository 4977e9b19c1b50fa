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
#include "data/dialect.h"
#include <atomic>
#include <thread>

#include "data/server_database.h"
#include "support/fixture.h"

namespace qvn::test {

// Where the other till connects: the same file, or the same server
// database as the program's (read in the program's thread). On the server,
// "the write lock" is the lock every write transaction takes
// (dialect::kServerWriteLockKey).
struct TillTarget {
    QString path;
    bool server = false;
    qvn::ServerAddress address;

    static TillTarget of(const QString &path)
    {
        const bool server = qvn::dialect::onServer();
        return {path, server, server ? qvn::currentServer() : qvn::ServerAddress()};
    }

    bool open(QSqlDatabase &db, const QString &name, const QString &fileOptions = QString()) const
    {
        if (server)
            return qvn::openServerConnection(address, name).ok() && (db = QSqlDatabase::database(name, false)).isOpen();
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(fileOptions);
        return db.open();
    }

    // Takes the write lock at once, without waiting, in a transaction of
    // its own: true when it was free.
    bool takeWriteLock(QSqlQuery &q) const
    {
        if (!server)
            return q.exec(QStringLiteral("BEGIN IMMEDIATE"));
        if (!q.exec(QStringLiteral("BEGIN")))
            return false;
        const bool taken
            = q.exec(QStringLiteral("SELECT pg_try_advisory_xact_lock(%1)").arg(qvn::dialect::kServerWriteLockKey))
            && q.next() && q.value(0).toBool();
        if (!taken)
            q.exec(QStringLiteral("ROLLBACK"));
        return taken;
    }
};

class OtherTill {
public:
    OtherTill(const QString &path, int holdMs)
        : m_thread([this, target = TillTarget::of(path), holdMs] {
            const QString name = QStringLiteral("other_till");
            {
                QSqlDatabase db;
                if (target.open(db, name)) {
                    QSqlQuery q(db);
                    if (target.takeWriteLock(q)) {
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
        QSqlDatabase db;
        const TillTarget target = TillTarget::of(path);
        if (target.open(db, name, QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"))) {
            QSqlQuery q(db);
            free = target.takeWriteLock(q);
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
        // On the test server the other till is a connection of its own to
        // the same server database.
        QSqlDatabase db;
        if (onTestServer()) {
            written = qvn::openServerConnection(qvn::currentServer(), name).ok();
            db = QSqlDatabase::database(name, false);
        } else {
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            written = db.open();
        }
        written = written && QSqlQuery(db).exec(statement);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return written;
}

}  // namespace qvn::test
