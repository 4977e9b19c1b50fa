#pragma once
// Another till: a second connection to the same database file, in a thread
// of its own, that takes the write lock and keeps it for a while. The
// constructor returns once the lock is held (or the try failed); the
// destructor waits for the till to let go.
// otherTillCanWrite asks, without waiting, whether the write lock is free;
// otherTillWrites writes one statement from another till.
// On the test server the other till is one more connection to the test's
// database, and the write lock is the one every till's write transaction
// takes there (the path is then not used).
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QTest>
#include <QThread>
#include <atomic>
#include <thread>

#include "data/dialect.h"
#include "data/server_database.h"

namespace qvn::test {

// The server's write lock, as every till's write transaction takes it.
inline constexpr const char *kServerWriteLock = "SELECT pg_advisory_xact_lock(4751001)";

// Opens another till's connection of that name: to the file, or to the
// server database (when `server` names one) in the calling thread.
inline bool openOtherTill(const QString &name, const QString &path, const qvn::ServerAddress &server,
                          const QString &fileOptions = QString())
{
    if (!server.database.isEmpty())
        return bool(qvn::openServerConnection(server, name));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    if (!fileOptions.isEmpty())
        db.setConnectOptions(fileOptions);
    return db.open();
}

// The program's server, when it runs on one; asked on the program's thread.
inline qvn::ServerAddress programServer()
{
    return qvn::dialect::onServer() ? qvn::currentServer() : qvn::ServerAddress();
}

// Takes the write lock on another till's open connection.
inline bool beginWriting(QSqlDatabase &db, bool server)
{
    QSqlQuery q(db);
    if (!server)
        return q.exec(QStringLiteral("BEGIN IMMEDIATE"));
    return db.transaction() && q.exec(QString::fromLatin1(kServerWriteLock));
}

class OtherTill {
public:
    OtherTill(const QString &path, int holdMs)
        : m_thread([this, path, holdMs, server = programServer()] {
            const QString name = QStringLiteral("other_till");
            {
                if (openOtherTill(name, path, server)) {
                    QSqlDatabase db = QSqlDatabase::database(name, false);
                    if (beginWriting(db, !server.database.isEmpty())) {
                        m_ready = true;
                        QThread::msleep(holdMs);
                        if (server.database.isEmpty())
                            QSqlQuery(db).exec(QStringLiteral("COMMIT"));
                        else
                            db.commit();
                    }
                }
                QSqlDatabase::database(name, false).close();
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
    const qvn::ServerAddress server = programServer();
    bool free = false;
    {
        if (openOtherTill(name, path, server, QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"))) {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            QSqlQuery q(db);
            if (server.database.isEmpty()) {
                free = q.exec(QStringLiteral("BEGIN IMMEDIATE"));
                if (free)
                    q.exec(QStringLiteral("ROLLBACK"));
            } else if (db.transaction()) {
                free = q.exec(QStringLiteral("SELECT pg_try_advisory_xact_lock(4751001)")) && q.next()
                    && q.value(0).toBool();
                q.finish();
                db.rollback();
            }
        }
        QSqlDatabase::database(name, false).close();
    }
    QSqlDatabase::removeDatabase(name);
    return free;
}

// Another till writes one statement and lets go: true when it was written.
inline bool otherTillWrites(const QString &path, const QString &statement)
{
    const QString name = QStringLiteral("otra_caja");
    const qvn::ServerAddress server = programServer();
    bool written = false;
    {
        if (openOtherTill(name, path, server)) {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            if (server.database.isEmpty()) {
                written = QSqlQuery(db).exec(statement);
            } else if (beginWriting(db, true)) {
                written = QSqlQuery(db).exec(statement) && db.commit();
                if (!written)
                    db.rollback();
            }
        }
        QSqlDatabase::database(name, false).close();
    }
    QSqlDatabase::removeDatabase(name);
    return written;
}

}  // namespace qvn::test
