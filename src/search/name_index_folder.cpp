/*
 * Runs the name index's upkeep on a background thread with its own SQLite connection. `start`
 * launches `run`, which calls `nameIndexStep` until it reports Busy-free completion or failure.
 * Each step's size is resized from how long it held the lock, and the thread pauses between steps.
 * `stop` sets `m_stop` under `m_lock`, interrupts the connection and wakes `pause`. Progress and
 * the end are sent as queued signals to the object's own thread.
 */
#include "search/name_index_folder.h"

#include <QCoreApplication>
#include <QDebug>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <algorithm>
#include <chrono>
#include <sqlite3.h>
#include <system_error>

#include "db/statement.h"
#include "db/connection.h"
#include "db/file/damage.h"
#include "search/name_index.h"

namespace qvn {

namespace {

// What a step aims to hold the write lock for, and the rows of the first one.
constexpr double kAimMs = 20.0;
constexpr int kMinRows = 16;
constexpr int kMaxRows = 20000;
constexpr int kMaxPages = 64;

// The next step's size: aimed at kAimMs of holding the lock, growing by half
// at most.
int nextSize(int size, double heldMs, int least, int most)
{
    // The 1 ms floor avoids dividing by zero. For example, size 256 held 40 ms gives scale 0.5, so
    // 128; held 5 ms gives scale 4, capped at 1.5, so 384.
    const double scale = std::min(1.5, kAimMs / std::max(heldMs, 1.0));
    return int(std::clamp(size * scale, double(least), double(most)));
}

}  // namespace

NameIndexFolder *NameIndexFolder::instance()
{
    static NameIndexFolder *folder = new NameIndexFolder;
    return folder;
}

NameIndexFolder::~NameIndexFolder()
{
    stop();
}

void NameIndexFolder::start()
{
    if (m_running.load())
        return;
    // A thread that ended on its own is still joinable and must be joined before `m_thread` is
    // reassigned.
    if (m_thread.joinable())
        m_thread.join();
    const QSqlDatabase db = g_db();
    if (!sqliteHandle(db))
        return;
    const QByteArray uri = db.databaseName().toUtf8();
    // The program ends: a step under way is rolled back, to go on next time.
    static const bool stopsAtQuit = QCoreApplication::instance()
        && QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] { stop(); });
    Q_UNUSED(stopsAtQuit);
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // This clears a stop left by an earlier run, which would otherwise end the new thread at
        // its first pause.
        m_stop = false;
    }
    m_steps = 0;
    m_longestHoldUs = 0;
    {
        std::lock_guard<std::mutex> hold(m_holdsLock);
        m_holds.clear();
    }
    m_started.start();
    // Set before the thread exists, so a second `start` meanwhile returns early.
    m_running = true;
    try {
        m_thread = std::thread([this, uri] { run(uri); });
    } catch (const std::system_error &) {
        m_running = false;   // no thread to be had: the search reads every row
    }
}

void NameIndexFolder::stop()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_stop = true;
        // The interrupt is done under `m_lock`, and `run` clears `m_connection` under the same
        // lock before closing it, so the handle interrupted is still open.
        if (m_connection)
            sqlite3_interrupt(m_connection);
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    m_running = false;
}

bool NameIndexFolder::wait(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (m_running.load() && clock.elapsed() < timeoutMs)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The thread is joined only once `run` has cleared `m_running`, which it does as its last
    // state change.
    if (!m_running.load() && m_thread.joinable())
        m_thread.join();
    return !m_running.load();
}

std::vector<double> NameIndexFolder::holdsMs() const
{
    std::lock_guard<std::mutex> hold(m_holdsLock);
    return m_holds;
}

qint64 NameIndexFolder::runningMs() const
{
    return m_running.load() && m_started.isValid() ? m_started.elapsed() : 0;
}

bool NameIndexFolder::pause(int ms)
{
    std::unique_lock<std::mutex> hold(m_lock);
    // The predicate's value is returned, so a timeout without a stop yields true, meaning go on.
    return !m_wake.wait_for(hold, std::chrono::milliseconds(ms), [this] { return m_stop; });
}

void NameIndexFolder::run(const QByteArray &uri)
{
    sqlite3 *db = nullptr;
    const bool opened = sqlite3_open_v2(uri.constData(), &db,
                                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr)
            == SQLITE_OK
        && registerNameFold(db);
    if (opened) {
        // The lock is taken without waiting: a till that holds it is let be.
        sqlite3_busy_timeout(db, 0);
        sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        refuseCommitsWhenDamaged(db);
        std::lock_guard<std::mutex> hold(m_lock);
        // A stop asked before the connection was published leaves it null, so the loop never
        // starts.
        m_connection = m_stop ? nullptr : db;
    }
    // `total` is counted once; rows noted later may push `done` past it, hence the cap below.
    const qint64 total = opened ? nameIndexWorkLeft(db) : 0;
    qint64 done = 0;
    QMetaObject::invokeMethod(this, [this, total] { emit progress(0, total); }, Qt::QueuedConnection);
    IndexStepSize size;
    // Seeded by the process id, so tills retrying at once draw different delays.
    QRandomGenerator random(quint32(QCoreApplication::applicationPid()));
    bool going = opened && m_connection;
    while (going) {
        QElapsedTimer clock;
        clock.start();
        IndexStepDone stepDone;
        const Result<IndexStep> stepped = nameIndexStep(db, size, &stepDone);
        const IndexStep step = *stepped;
        const qint64 stepRows = stepDone.rows;
        const qint64 heldUs = clock.nsecsElapsed() / 1000;
        if (step == IndexStep::Busy) {
            // Another till writes: tried again a little later.
            going = pause(20 + int(random.bounded(40)));
            continue;
        }
        if (step != IndexStep::Worked) {
            // An interrupt comes from `stop`, so it is not reported as a failure.
            if (step == IndexStep::Failed && sqlite3_errcode(db) != SQLITE_INTERRUPT)
                qWarning().noquote() << "name index:" << stepped.failure;
            break;
        }
        ++m_steps;
        m_longestHoldUs = std::max(m_longestHoldUs.load(), heldUs);
        const double heldMs = heldUs / 1000.0;
        {
            std::lock_guard<std::mutex> hold(m_holdsLock);
            m_holds.push_back(heldMs);
        }
        if (stepRows > 0) {
            done = std::min(total, done + stepRows);
            QMetaObject::invokeMethod(
                this, [this, done, total] { emit progress(done, total); }, Qt::QueuedConnection);
            size.rows = nextSize(size.rows, heldMs, kMinRows, kMaxRows);
        } else if (stepDone.merged) {
            size.pages = nextSize(size.pages, heldMs, 1, kMaxPages);
        }
        // Steps that only merge or clear report 0 of 0, once the counted rows are done.
        if (stepRows == 0 && done >= total) {
            QMetaObject::invokeMethod(this, [this] { emit progress(0, 0); }, Qt::QueuedConnection);
        }
        // The lock stays free at least as long as it was held, a random part
        // more, so that a till waiting for it gets it.
        const int freeMs = int(heldMs) + 2 + int(random.bounded(int(heldMs) + 8));
        going = pause(freeMs);
    }
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_connection = nullptr;
    }
    sqlite3_close(db);
    // Cleared after closing, so `wait` and `start` see the connection gone.
    m_running = false;
    QMetaObject::invokeMethod(this, [this] { emit finished(); }, Qt::QueuedConnection);
}

}  // namespace qvn
