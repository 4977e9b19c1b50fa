#include "db/file/lock_wait.h"

#include <QCoreApplication>
#include <cstdint>
#include <iterator>
#include <optional>
#include <sqlite3.h>

#include "db/connection.h"
#include "db/wait_indicator.h"

namespace qvn {

namespace {

std::optional<WaitNotice> &shownWait()
{
    static std::optional<WaitNotice> notice;
    return notice;
}

void showWait()
{
    if (shownWait())
        return;
    shownWait().emplace();
    // Whoever waited is done once the event loop runs again.
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [] { endLockWait(); }, Qt::QueuedConnection);
}

// SQLite calls this while another connection holds the lock; `count` is the
// number of calls so far for this wait. The pauses are SQLite's own.
int waitForLock(void *timeoutMs, int count)
{
    static constexpr int kPauses[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    static constexpr int kSoFar[] = {0, 1, 3, 8, 18, 33, 53, 78, 103, 128, 178, 228};
    constexpr int kSteps = int(std::size(kPauses));
    const int timeout = int(reinterpret_cast<std::intptr_t>(timeoutMs));
    if (count == 0)
        showWait();
    int pause = count < kSteps ? kPauses[count] : kPauses[kSteps - 1];
    const int waited = count < kSteps ? kSoFar[count] : kSoFar[kSteps - 1] + pause * (count - (kSteps - 1));
    if (waited + pause > timeout) {
        pause = timeout - waited;
        if (pause <= 0)
            return 0;
    }
    sqlite3_sleep(pause);
    return 1;
}

}  // namespace

bool installLockWait(QSqlDatabase &db)
{
    sqlite3 *connection = sqliteHandle(db);
    return connection
        && sqlite3_busy_handler(connection, waitForLock, reinterpret_cast<void *>(std::intptr_t(kBusyTimeoutMs)))
        == SQLITE_OK;
}

void endLockWait()
{
    shownWait().reset();
}

}  // namespace qvn
