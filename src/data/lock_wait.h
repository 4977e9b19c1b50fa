#pragma once
// Waiting for another till's write lock, shown to the user. The program's
// connection gets a busy handler that costs nothing while the database is
// free: at the first refusal it raises the wait indicator, then keeps trying
// for up to kBusyTimeoutMs as SQLite's own busy timeout does. The wait is
// lowered by endLockWait() (a transaction calls it once it has the lock or
// has given up) or, at the latest, when control is back in the event loop.
#include <QSqlDatabase>

namespace qvn {

// Installs the handler on the open connection; false when the driver is not
// SQLite (the connection then keeps its plain busy timeout).
bool installLockWait(QSqlDatabase &db);

// Lowers the wait indicator if the handler raised it.
void endLockWait();

// On the server the wait cannot be seen while the driver waits: a write
// transaction about to take the write lock first looks whether another
// till holds it, and then shows the wait until this object goes (the lock
// taken or given up). On the file it does nothing.
class ServerLockWait {
public:
    ServerLockWait();
    ~ServerLockWait();
    ServerLockWait(const ServerLockWait &) = delete;
    ServerLockWait &operator=(const ServerLockWait &) = delete;

private:
    bool m_shown = false;
};

}  // namespace qvn
