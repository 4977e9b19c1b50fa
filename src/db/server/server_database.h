#pragma once
// The shop's database on a PostgreSQL server, shared by several tills.
#include <QString>

class QSqlError;

#include "db/connection.h"
#include "db/errors.h"

namespace qvn {

// Where the server database is, as the data source names it (psqlODBC's
// key names: Servername, Port, Database, Username, SSLmode). The password
// is never part of it: libpq reads it from its password file (~/.pgpass or
// PGPASSFILE) or its environment.
struct ServerAddress {
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString sslMode;

    // "servidor 'host', puerto 5432, base de datos 'name'"
    QString describe() const;
    // "server 'host', port 5432, database 'name'"
    QString describeInEnglish() const;
};

// The server's words for a failed statement or connection, or the driver's
// when the server gave none.
QString reasonOf(const QSqlError &e);

// Whether a data source's Driver names the server (PostgreSQL) rather than
// the file (no Driver, or SQLite).
bool isServerDriver(const QString &driver);

// Opens the server database as the program's one connection. An empty
// database gets the schema and the reference rows first, in one
// transaction (two tills starting at once deliver it once). A database
// holding other tables is refused with its name; an unreachable server, a
// refused login or a missing database are refused with a message naming
// server, port and database. Nothing is created anywhere else instead.
bool openServerDatabase(const ServerAddress &address, OpenError *error = nullptr);

// Opens a further connection of the given name to the same server
// database as the program's (for work that runs beside it).
Done openServerConnection(const ServerAddress &address, const QString &connectionName);

// The address of the program's open server connection; empty host and
// database when it runs on the file.
ServerAddress currentServer();

// -- A till that loses the server
// The program's server connection is gone: the server dropped it (it was
// restarted, the network failed, the connection was ended) or could not be
// reached again after that. False on the file.
bool serverConnectionLost();
// Why the connection was lost or could not be made again, in plain words
// in the interface language ("the connection was ended", "the server
// refuses connections..."); libpq's own words when they say something else.
QString connectionLossReason();
// Lets the lost connection go and opens it again, with the connection's
// settings; the statements kept on the old one are forgotten (their names
// lived on it). The failure with the server's reason; the connection then
// stays lost (closed) until the next try.
Done reconnectServer();
// Opens the program's server connection again when it is lost: the server
// ended it since its last statement (read from what has already arrived,
// nothing is sent and nothing waited for), or an earlier try to open it
// again failed. Done on the file and while the connection stands; the
// failure with the reason when the server cannot be reached. The caller
// makes sure no transaction is open (it went with the connection).
Done reopenLostServer();
// "Sin conexion con el servidor 'h', puerto 5432, base de datos 'd':
// <reason>.", in the interface language.
QString connectionLostText(const QString &reason);

}  // namespace qvn
