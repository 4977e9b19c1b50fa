#include "db/file/file_check.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>
#include <atomic>
#include <memory>
#include <mutex>
#include <sqlite3.h>
#include <system_error>
#include <thread>

#include "db/connection.h"
#include "db/file/damage.h"

namespace qvn {

namespace {

// One check: its thread, and its connection while it reads (so that a
// closing database can interrupt it).
struct Check {
    QString path;
    std::thread thread;
    std::mutex lock;
    sqlite3 *connection = nullptr;
    bool stopped = false;
};

std::unique_ptr<Check> &current()
{
    static std::unique_ptr<Check> check;
    return check;
}

std::atomic<bool> g_pending{false};
// Numbers the checks, so that a start posted for a database closed since
// does nothing.
std::atomic<quint64> g_generation{0};

// The check itself, in its own thread: the verdict of quick_check(1), or the
// database's words when it could not run. A check stopped halfway says
// nothing.
void runCheck(Check *check)
{
    sqlite3 *db = nullptr;
    const QByteArray uri = databaseUri(check->path, "ro").toUtf8();
    QString problem;
    bool stopped = false;
    if (sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr)
        == SQLITE_OK) {
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        {
            std::lock_guard<std::mutex> hold(check->lock);
            if (check->stopped) {
                sqlite3_close(db);
                return;
            }
            check->connection = db;
        }
        sqlite3_stmt *statement = nullptr;
        int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &statement, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(statement);
            if (rc == SQLITE_ROW) {
                const auto *verdict = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
                if (qstrcmp(verdict, "ok") != 0)
                    problem = QString::fromUtf8(verdict);
            }
        }
        if (rc != SQLITE_ROW) {
            stopped = rc == SQLITE_INTERRUPT;
            // A file SQLite cannot read at all is damaged; a busy or
            // locked file only left the check undone.
            if (isDamageCode(sqlite3_extended_errcode(db)))
                problem = QString::fromUtf8(sqlite3_errmsg(db));
        }
        sqlite3_finalize(statement);
        {
            std::lock_guard<std::mutex> hold(check->lock);
            stopped = stopped || check->stopped;
            check->connection = nullptr;
        }
        sqlite3_close(db);
    } else {
        sqlite3_close(db);
    }
    if (!stopped && !problem.isEmpty())
        reportFileDamage(check->path, problem);
    g_pending = false;
}

void launch(quint64 generation)
{
    if (generation != g_generation.load() || !current() || current()->thread.joinable())
        return;
    Check *check = current().get();
    try {
        check->thread = std::thread(runCheck, check);
    } catch (const std::system_error &) {
        runCheck(check);   // no thread to be had: the check runs here
    }
}

}  // namespace

void checkFileInBackground(const QString &path)
{
    stopFileCheck();
    current() = std::make_unique<Check>();
    current()->path = path;
    g_pending = true;
    const quint64 generation = ++g_generation;
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [generation] { launch(generation); }, Qt::QueuedConnection);
    else
        launch(generation);
}

void stopFileCheck()
{
    ++g_generation;
    std::unique_ptr<Check> &check = current();
    if (!check)
        return;
    {
        std::lock_guard<std::mutex> hold(check->lock);
        check->stopped = true;
        if (check->connection)
            sqlite3_interrupt(check->connection);
    }
    if (check->thread.joinable())
        check->thread.join();
    check.reset();
    g_pending = false;
}

bool fileCheckPending()
{
    return g_pending.load();
}

}  // namespace qvn
