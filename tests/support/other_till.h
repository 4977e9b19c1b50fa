#pragma once
// Another till: a second connection to the same database (the same file, or
// the same server database), in a thread of its own, that takes the write
// lock and keeps it for a while. The constructor returns once the lock is
// held (or the try failed); the destructor waits for the till to let go.
// otherTillCanWrite asks, without waiting, whether the write lock is free;
// otherTillWrites writes one statement from another till; SalesAtAnotherTill keeps
// storing sales from another till while it lives.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QTest>
#include <QThread>
#include <atomic>
#include <thread>

#include "db/dialect.h"
#include "db/engine.h"
#include "db/server/server_database.h"

namespace qvn::test {

// Where the program's database is, read on the program's thread, so that
// another till can open it from a thread of its own.
struct TillDatabase {
    bool server = false;
    qvn::ServerAddress address;
    QString path;

    static TillDatabase ofProgram(const QString &path)
    {
        return {qvn::engine().onServer(), qvn::currentServer(), path};
    }

    // Opens a connection of that name in the calling thread; on the file
    // with these connection options.
    QSqlDatabase open(const QString &name, const QString &fileOptions = QString()) const
    {
        if (server) {
            qvn::openServerConnection(address, name);
            return QSqlDatabase::database(name, false);
        }
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!fileOptions.isEmpty())
            db.setConnectOptions(fileOptions);
        db.open();
        return db;
    }

    // Takes the write lock as the program's writes take it, waiting as
    // they wait; true when it is held.
    bool takeWriteLock(QSqlQuery &q) const
    {
        if (!server)
            return q.exec(QStringLiteral("BEGIN IMMEDIATE"));
        return q.exec(QStringLiteral("BEGIN")) && q.exec(qvn::dialect::serverWriteLockSql());
    }
};

class OtherTill {
public:
    OtherTill(const QString &path, int holdMs)
        : m_thread([this, till = TillDatabase::ofProgram(path), holdMs] {
            const QString name = QStringLiteral("other_till");
            {
                QSqlDatabase db = till.open(name);
                if (db.isOpen()) {
                    QSqlQuery q(db);
                    if (till.takeWriteLock(q)) {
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
// database tries to take the write lock at once, without waiting, and lets
// go.
inline bool otherTillCanWrite(const QString &path)
{
    const TillDatabase till = TillDatabase::ofProgram(path);
    const QString name = QStringLiteral("lock_probe");
    bool free = false;
    {
        QSqlDatabase db = till.open(name, QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        if (db.isOpen()) {
            QSqlQuery q(db);
            if (till.server)
                free = q.exec(QStringLiteral("BEGIN")) && q.exec(qvn::dialect::serverTryWriteLockSql()) && q.next()
                    && q.value(0).toBool();
            else
                free = q.exec(QStringLiteral("BEGIN IMMEDIATE"));
            if (free || till.server)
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
    const TillDatabase till = TillDatabase::ofProgram(path);
    const QString name = QStringLiteral("otra_caja");
    bool written = false;
    {
        QSqlDatabase db = till.open(name);
        written = db.isOpen() && QSqlQuery(db).exec(statement);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return written;
}

// Another till that keeps selling while it lives: each sale, in a
// transaction of its own, takes one from a product's stock and stores the
// sale, a few milliseconds apart.
class SalesAtAnotherTill {
public:
    SalesAtAnotherTill(const QString &path, qint64 product)
        : m_thread([this, till = TillDatabase::ofProgram(path), product] {
            const QString name = QStringLiteral("sales_at_another_till");
            {
                QSqlDatabase db = till.open(name);
                QSqlQuery q(db);
                while (db.isOpen() && !m_stop.load()) {
                    const bool sold = till.takeWriteLock(q)
                        && q.exec(QStringLiteral("UPDATE Productos SET cant = cant - 1 WHERE Producto_ID = %1")
                                      .arg(product))
                        && q.exec(QStringLiteral("INSERT INTO ventas (pedido_id, vendedor_id, fecha_venta, "
                                                 "Total_Factura, Total_Costo) VALUES (1, 1, '2026-03-02 10:00:00', "
                                                 "10, 6)"))
                        && q.exec(QStringLiteral("COMMIT"));
                    if (sold)
                        ++m_sales;
                    else
                        q.exec(QStringLiteral("ROLLBACK"));
                    QThread::msleep(3);
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        })
    {
    }
    ~SalesAtAnotherTill()
    {
        m_stop = true;
        m_thread.join();
    }
    SalesAtAnotherTill(const SalesAtAnotherTill &) = delete;
    SalesAtAnotherTill &operator=(const SalesAtAnotherTill &) = delete;

    int sales() const { return m_sales.load(); }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_sales{0};
    std::thread m_thread;
};

}  // namespace qvn::test
