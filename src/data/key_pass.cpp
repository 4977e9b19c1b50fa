/*
 * Reads, in a background thread, the key of the last row of each block of a statement's result and
 * hands the keys to the caller as they arrive. The constructor fills one Shared record and starts
 * `run` on it. The thread opens its own connection, steps through the rows and appends each key to
 * `Shared::read` under `Shared::lock`, signalling `moved` after each key. `takeKeys`, `state`,
 * `wait` and `waitForKeys` read that same record under the same mutex. The object and the thread
 * each hold the record through a shared_ptr; the destructor sets `stopped`, interrupts a SQLite
 * handle if one is set, and joins the thread.
 */
#include "data/key_pass.h"

#include "db/engine.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <sqlite3.h>
#include <system_error>
#include <thread>

#include "data/Funciones.h"
#include "db/connection.h"
#include "db/dialect.h"
#include "search/name_index.h"
#include "data/products.h"
#include "db/server/server_database.h"

namespace qvn {

// State shared by the owning object and the reading thread; every field below `lock` is read or
// written only while `lock` is held. `keysRead` is a running total that `takeKeys` never lowers,
// while `read` holds only the keys not yet taken.
struct KeyPass::Shared {
    Statement keys;
    int blockRows = 0;
    bool server = false;
    ServerAddress address;
    QString path;
    QString connection;

    std::mutex lock;
    std::condition_variable moved;   // a key read, or the pass ended
    QList<RowKey> read;
    int keysRead = 0;
    State state = Reading;
    bool stopped = false;
    sqlite3 *handle = nullptr;   // while the file is read, to interrupt it
    std::thread thread;
};

namespace {

// Sets the final state and wakes every waiter, so `wait` and `waitForKeys` return once the pass
// has ended, however it ended.
void finish(KeyPass::Shared *pass, KeyPass::State state)
{
    std::lock_guard<std::mutex> hold(pass->lock);
    pass->state = state;
    pass->handle = nullptr;
    pass->moved.notify_all();
}

// The pass itself, in its own thread: every row's key is stepped over, and
// the last of each block kept. Stepping over a row reads nothing of it.
KeyPass::State readKeys(KeyPass::Shared *pass, QSqlDatabase &db)
{
    if (pass->server) {
        if (!openServerConnection(pass->address, pass->connection))
            return KeyPass::Failed;
        db = QSqlDatabase::database(pass->connection, false);
    } else {
        // Each pass gets its own connection name, so this connection is created, used and removed
        // in this thread only.
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), pass->connection);
        db.setConnectOptions(
            QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
        db.setDatabaseName(databaseUri(pass->path, "ro"));
        if (!db.open())
            return KeyPass::Failed;
        sqlite3 *handle = sqliteHandle(db);
        // The searches' own functions, as the program's connection has them.
        registerNameFold(handle);
        registerContains(handle);
        // `stopped` is checked and `handle` is published under one lock, so either the destructor
        // sees the handle and interrupts it, or this thread sees `stopped` and gives up before
        // reading.
        std::lock_guard<std::mutex> hold(pass->lock);
        if (pass->stopped)
            return KeyPass::Failed;
        pass->handle = handle;
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(pass->keys.sql))
        return KeyPass::Failed;
    for (int i = 0; i < pass->keys.values.size(); ++i)
        q.bindValue(i, pass->keys.values[i]);
    if (!q.exec())
        return KeyPass::Failed;
    const int width = q.record().count();
    // Rows are 0-based, so with blockRows 256 the seeks go to rows 255, 511, 767 and so on: the
    // last row of each block.
    for (int row = pass->blockRows - 1;; row += pass->blockRows) {
        {
            std::lock_guard<std::mutex> hold(pass->lock);
            if (pass->stopped)
                return KeyPass::Failed;
        }
        // On a forward-only query, seek moves on past the rows in between; it fails at the end of
        // the result or on an error, such as an interrupt.
        if (!q.seek(row))
            break;
        RowKey key;
        key.reserve(width);
        for (int i = 0; i < width; ++i)
            key << q.value(i);
        std::lock_guard<std::mutex> hold(pass->lock);
        pass->read << std::move(key);
        ++pass->keysRead;
        pass->moved.notify_all();
    }
    // Running out of rows leaves no error, and the pass is Done; an error, an interrupted
    // statement among them, leaves one, and the pass Failed.
    return q.lastError().isValid() ? KeyPass::Failed : KeyPass::Done;
}

void run(std::shared_ptr<KeyPass::Shared> pass)
{
    KeyPass::State state;
    {
        // `db` lives in this inner scope, so no QSqlDatabase copy is left when `removeDatabase`
        // runs below.
        QSqlDatabase db;
        state = readKeys(pass.get(), db);
        {
            std::lock_guard<std::mutex> hold(pass->lock);
            // The handle is cleared before the connection closes, so the destructor can no longer
            // interrupt a handle that is being closed.
            pass->handle = nullptr;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(pass->connection);
    finish(pass.get(), state);
}

}  // namespace

KeyPass::KeyPass(const Statement &keys, int blockRows)
    : m_shared(std::make_shared<Shared>())
{
    static std::atomic<quint64> passes{0};
    Shared &s = *m_shared;
    s.keys = keys;
    s.blockRows = blockRows;
    s.server = !engine().readsBesideOnTheFile();
    s.address = currentServer();
    s.path = QUrl(g_db().databaseName()).toLocalFile();
    s.connection = QStringLiteral("qvn_keys_%1").arg(++passes);
    if (!databaseOpen() || (!s.server && s.path.isEmpty())) {
        s.state = Failed;
        return;
    }
    try {
        s.thread = std::thread(run, m_shared);
    } catch (const std::system_error &) {
        s.state = Failed;   // no thread to be had: the jumps read what they need
    }
}

// Setting `stopped` ends the loop at its next check, and the interrupt cuts short a step already
// running on the file. Only then is the thread joined.
KeyPass::~KeyPass()
{
    {
        std::lock_guard<std::mutex> hold(m_shared->lock);
        m_shared->stopped = true;
        if (m_shared->handle)
            sqlite3_interrupt(m_shared->handle);
    }
    if (m_shared->thread.joinable())
        m_shared->thread.join();
}

QList<RowKey> KeyPass::takeKeys()
{
    std::lock_guard<std::mutex> hold(m_shared->lock);
    // Leaves `read` empty, so each call returns only the keys read since the last one.
    return std::exchange(m_shared->read, {});
}

KeyPass::State KeyPass::state() const
{
    std::lock_guard<std::mutex> hold(m_shared->lock);
    return m_shared->state;
}

KeyPass::State KeyPass::wait()
{
    std::unique_lock<std::mutex> hold(m_shared->lock);
    m_shared->moved.wait(hold, [this] { return m_shared->state != Reading; });
    return m_shared->state;
}

void KeyPass::waitForKeys(int count)
{
    std::unique_lock<std::mutex> hold(m_shared->lock);
    // Also returns when the pass has ended before reaching `count`, so the caller must look at
    // `state()` or at the keys it got.
    m_shared->moved.wait(hold, [this, count] { return m_shared->state != Reading || m_shared->keysRead >= count; });
}

}  // namespace qvn
