#pragma once
// Opening the shop's database file and delivering a new one.
#include <QString>

namespace qvn {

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
// databases is an error, and no file is created or changed.
bool openDatabase(const QString &path, const QString &password, OpenError *error = nullptr);
void closeDatabase();

// Creates a database file with every table and the reference rows, the
// administrator's password stored as a hash. Does nothing and returns true
// when the file exists already.
bool deliverDatabase(const QString &path, QString *errorText = nullptr);

}  // namespace qvn
