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

}  // namespace qvn
