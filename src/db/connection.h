#pragma once
// The program's one connection; opening the shop's database file and
// delivering a new one.
#include <QSqlDatabase>
#include <QString>

#include "db/errors.h"

struct sqlite3;

namespace qvn {

inline constexpr const char *kConnectionName = "g_db";

// The program's one connection, to the file or the server (invalid until
// the start-up opened it).
QSqlDatabase g_db();
bool databaseOpen();

// How long a write waits for another till's write lock before it gives up
// with "database is locked".
inline constexpr int kBusyTimeoutMs = 5000;

struct OpenError {
    QString description;
    int number = 0;
    QString source;
};

// Where a new installation keeps its database:
// <user data folder>/quorvane/BD/Bd_v05.db
QString defaultDatabasePath();

// Opens an existing database file as the program's one connection. A
// missing path, a folder, an empty file or a file that is not one of our
// databases (its tables and columns are checked before anything is written)
// is an error, and no file is created or changed. A file that cannot be
// written (read-only, immutable, in a read-only folder) is an error too.
bool openDatabase(const QString &path, const QString &password, OpenError *error = nullptr);
void closeDatabase();

// Creates a database file with every table and the reference rows, the
// administrator's password stored as a hash. It is built under a name of its
// own beside the path and moved there only when whole and on the disk, so the
// path holds nothing or a whole database. A new file and the folders made
// for it are open to their owner only (0600, 0700). Does nothing and is done when
// a database exists at the path already; an empty file there (left by an
// older delivery cut short) is replaced. The failure says what went wrong.
Done deliverDatabase(const QString &path);

// Removes what a delivery to `path` left behind when its program was
// stopped halfway: "<path>.nueva-<PID>" and its journal files, when no
// process of that number runs any more. A running delivery's files stay.
void removeDeliveryLeftovers(const QString &path);

// The SQLite handle under an open connection; null when the connection is
// closed or runs on another driver.
sqlite3 *sqliteHandle(const QSqlDatabase &db);

// The file: address of a database file, to be opened in `mode` ("ro", "rw",
// "rwc").
QString databaseUri(const QString &path, const char *mode);

}  // namespace qvn
