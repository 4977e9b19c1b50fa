#include "db/server/server_database.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <libpq-fe.h>
#include <poll.h>

#include "db/connection.h"
#include "db/dialect.h"
#include "db/engine.h"
#include "db/schema_source.h"
#include "db/server/server_engine.h"
#include "search/server_name_search.h"
#include "db/statement.h"

namespace qvn {

namespace {

const QString kSource = QStringLiteral("PostgreSQL");
// Two tills starting at once on an empty database: one delivers it, the
// other waits for this lock and then finds it delivered.
const char *const kDeliveryLock = "SELECT pg_advisory_xact_lock(4751000)";

ServerAddress &openAddress()
{
    static ServerAddress address;
    return address;
}

void fail(OpenError *error, const QString &description, int number)
{
    if (error)
        *error = {description, number, kSource};
}

int tableCount(QSqlDatabase &db, QString *failure)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE table_schema = current_schema()"))
        || !q.next()) {
        *failure = reasonOf(q.lastError());
        return -1;
    }
    return q.value(0).toInt();
}

// Delivers the schema, the reference rows and the administrator's first
// password into an empty database, all in one transaction.
bool deliver(QSqlDatabase &db, QString *failure)
{
    const QString schema = bundledSchema();
    if (schema.isEmpty()) {
        *failure = QStringLiteral("Falta el esquema de la base de datos.");
        return false;
    }
    QSqlQuery q(db);
    if (!db.transaction()) {
        *failure = reasonOf(db.lastError());
        return false;
    }
    bool ok = q.exec(QString::fromLatin1(kDeliveryLock));
    QString ignored;
    if (ok && tableCount(db, &ignored) > 0) {   // another till delivered it meanwhile
        db.commit();
        return true;
    }
    QStringList statements = schemaStatements(dialect::serverSchema(schema));
    statements << dialect::serverCountersAfterRows(schema);
    if (!ok || !deliverSchema(q, statements)) {
        *failure = reasonOf(q.lastError());
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        *failure = reasonOf(db.lastError());
        db.rollback();
        return false;
    }
    return true;
}

// The settings every connection of ours runs with.
void applySettings(QSqlDatabase &db)
{
    // A write that meets another till's lock waits as long as on the file,
    // then gives up with the server's reason.
    QSqlQuery q(db);
    q.exec(QStringLiteral("SET lock_timeout = '%1ms'").arg(kBusyTimeoutMs));
    q.exec(QStringLiteral("SET client_min_messages = warning"));
    // A statement is planned on the values it is run with, every time: a
    // list read from a key, or a report over a range of days, reads a few
    // rows or most of a table by its values alone, and the one plan the
    // server would otherwise keep for every value after a few runs reads
    // them all in every case.
    q.exec(QStringLiteral("SET plan_cache_mode = force_custom_plan"));
}

// The report work tables are emptied, filled and then read by one till
// (an invoice, a report of the day): on the server every connection of the
// program has its own, a temporary table of the same name that its
// statements find before the shared one, so that two tills printing at once
// never read each other's rows.
void ownWorkTables(QSqlDatabase &db)
{
    QSqlQuery q(db);
    for (const char *table : {"temp_factura", "reporte_producto_dia", "Reporte_Totalizadora_Cierre",
                              "reporte_cierre_final"})
        q.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (LIKE %1 INCLUDING ALL)").arg(QLatin1String(table)));
}

// libpq's connection under the program's server connection, lost or not
// (the driver counts a lost one as closed); null when there is none.
PGconn *libpqConnection(const QSqlDatabase &db)
{
    if (!db.driver())
        return nullptr;
    // The handle's type is named as the compiler spells it: the typedef or
    // the struct behind it.
    QVariant handle = db.driver()->handle();
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn **>(handle.data());
}

// Why the last attempt to open the lost connection again failed.
QString &reopenFailure()
{
    static QString reason;
    return reason;
}

// libpq's words for a connection that could not be made, said plainly in
// the interface language; its own words when they say something else (a
// refused login, a database that takes no connections).
QString plainReopenFailure(const QString &libpq)
{
    const auto says = [&libpq](const char *words) { return libpq.contains(QLatin1String(words), Qt::CaseInsensitive); };
    if (says("Connection refused"))
        return inLanguage(QStringLiteral("no se puede llegar al servidor (esta detenido o no escucha en ese puerto)"),
                          QStringLiteral("the server cannot be reached (it is stopped or does not listen on that "
                                         "port)"));
    if (says("starting up") || says("shutting down") || says("recovery mode"))
        return inLanguage(QStringLiteral("el servidor se esta iniciando o deteniendo"),
                          QStringLiteral("the server is starting up or shutting down"));
    if (says("could not translate host name"))
        return inLanguage(QStringLiteral("no se encuentra un servidor con ese nombre"),
                          QStringLiteral("no server of that name is found"));
    if (says("not currently accepting connections"))
        return inLanguage(QStringLiteral("la base de datos no acepta conexiones por ahora"),
                          QStringLiteral("the database takes no connections for now"));
    if (says("does not exist"))
        return inLanguage(QStringLiteral("la base de datos no existe en el servidor"),
                          QStringLiteral("the database does not exist on the server"));
    if (says("password authentication failed") || says("no password supplied") || says("no pg_hba.conf entry"))
        return inLanguage(QStringLiteral("el servidor no acepta el usuario o su contrasena"),
                          QStringLiteral("the server does not accept the user or its password"));
    if (says("too many clients") || says("remaining connection slots"))
        return inLanguage(QStringLiteral("el servidor no admite mas conexiones"),
                          QStringLiteral("the server takes no more connections"));
    if (says("timeout expired") || says("No route to host") || says("Network is unreachable"))
        return inLanguage(QStringLiteral("el servidor no responde"), QStringLiteral("the server does not answer"));
    QString first = libpq.section(QLatin1Char('\n'), 0, 0).simplified();
    if (first.endsWith(QLatin1Char('.')))
        first.chop(1);
    if (first.isEmpty())
        return inLanguage(QStringLiteral("el servidor no responde"), QStringLiteral("the server does not answer"));
    return first;
}

// Reads what the server sent since the last statement, without sending or
// waiting: a connection the server has ended (it was restarted, or the
// connection was ended from the server's side) is then known to be lost.
// A few reads at most: a notice, then the end of the connection.
void readWhatArrived(PGconn *connection)
{
    for (int reads = 0; reads < 4 && PQstatus(connection) == CONNECTION_OK; ++reads) {
        pollfd socket{PQsocket(connection), POLLIN, 0};
        if (socket.fd < 0 || ::poll(&socket, 1, 0) <= 0 || !PQconsumeInput(connection))
            return;
    }
}

bool isOurs(QSqlDatabase &db)
{
    QSqlQuery q(db);
    for (const QString &probe : ourTableProbes()) {
        if (!q.exec(probe))
            return false;
        q.finish();
    }
    return true;
}

}  // namespace

QString reasonOf(const QSqlError &e)
{
    const QString text = e.databaseText().trimmed();
    return text.isEmpty() ? e.text().trimmed() : text;
}

QString ServerAddress::describe() const
{
    return QStringLiteral("servidor '%1', puerto %2, base de datos '%3'")
        .arg(host.isEmpty() ? QStringLiteral("localhost") : host)
        .arg(port)
        .arg(database);
}

QString ServerAddress::describeInEnglish() const
{
    return QStringLiteral("server '%1', port %2, database '%3'")
        .arg(host.isEmpty() ? QStringLiteral("localhost") : host)
        .arg(port)
        .arg(database);
}

bool isServerDriver(const QString &driver)
{
    const QString d = driver.trimmed();
    return d.startsWith(QLatin1String("PostgreSQL"), Qt::CaseInsensitive)
        || d.compare(QLatin1String("QPSQL"), Qt::CaseInsensitive) == 0;
}

Done openServerConnection(const ServerAddress &address, const QString &connectionName)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    if (!address.host.isEmpty())
        db.setHostName(address.host);
    db.setPort(address.port);
    db.setDatabaseName(address.database);
    if (!address.user.isEmpty())
        db.setUserName(address.user);
    QStringList options{QStringLiteral("connect_timeout=10"), QStringLiteral("application_name=quorvane")};
    if (!address.sslMode.isEmpty())
        options << QStringLiteral("sslmode=") + address.sslMode;
    db.setConnectOptions(options.join(QLatin1Char(';')));
    if (!db.open())
        return Done::failed(reasonOf(db.lastError()));
    applySettings(db);
    return {};
}

bool openServerDatabase(const ServerAddress &address, OpenError *error)
{
    closeDatabase();
    const QString name = QString::fromLatin1(kConnectionName);
    if (address.database.trimmed().isEmpty()) {
        fail(error, QStringLiteral("El origen de datos no nombra la base de datos del servidor (Database)."), 14);
        return false;
    }
    const Done connected = openServerConnection(address, name);
    QString failure = connected.failure;
    bool ok = connected.ok();
    int number = 0;
    QString description;
    if (!ok) {
        description = QStringLiteral("No se puede conectar con el %1: %2").arg(address.describe(), failure);
        number = 14;
    } else {
        // The server's engine from the connection on, for every statement
        // run on it; a refusal below lets it go.
        holdEngine(serverEngine());
        QSqlDatabase db = QSqlDatabase::database(name, false);
        const int tables = tableCount(db, &failure);
        if (tables < 0) {
            ok = false;
            description = QStringLiteral("No se puede leer el %1: %2").arg(address.describe(), failure);
            number = 14;
        } else if (tables == 0 && !deliver(db, &failure)) {
            ok = false;
            description = QStringLiteral("No se pudo crear la base de datos en el %1: %2").arg(address.describe(), failure);
            number = 75;
        } else if (!isOurs(db)) {
            ok = false;
            description = inLanguage(QStringLiteral("La base de datos '%1' del servidor '%2', puerto %3, no es una "
                                                    "base de datos de Quorvane: tiene otras tablas."),
                                     QStringLiteral("The database '%1' on server '%2', port %3, is not a Quorvane "
                                                    "database: it holds other tables."))
                              .arg(address.database, address.host.isEmpty() ? QStringLiteral("localhost") : address.host)
                              .arg(address.port);
            number = 26;
        } else {
            QSqlQuery q(db);
            for (const QString &statement : laterIndexStatements(bundledSchema()))
                q.exec(statement);
            // A refusal leaves the search as it was (a qvn_fold made before,
            // or none): the search by name then says it cannot run.
            prepareServerNameSearch(db);

            ownWorkTables(db);
        }
        if (!ok)
            db.close();
    }
    if (!ok) {
        holdEngine(nullptr);
        QSqlDatabase::removeDatabase(name);
        fail(error, description, number);
        return false;
    }
    openAddress() = address;
    return true;
}

ServerAddress currentServer()
{
    return engine().onServer() ? openAddress() : ServerAddress{};
}

// -- A till that loses the server

bool serverConnectionLost()
{
    const QSqlDatabase db = g_db();
    if (!engine().onServer())
        return false;
    // Closed: a new connection could not be made after the old one was lost.
    if (!db.isOpen())
        return true;
    const PGconn *connection = libpqConnection(db);
    return connection && PQstatus(connection) == CONNECTION_BAD;
}

QString connectionLossReason()
{
    const QSqlDatabase db = g_db();
    // The connection is still there, and broken: the server ended it (or
    // the network did). None: the last try to open it again failed.
    if (const PGconn *connection = libpqConnection(db); connection && PQstatus(connection) == CONNECTION_BAD)
        return inLanguage(QStringLiteral("la conexion se corto"), QStringLiteral("the connection was ended"));
    return plainReopenFailure(reopenFailure().isEmpty() ? reasonOf(db.lastError()) : reopenFailure());
}

Done reconnectServer()
{
    QSqlDatabase db = g_db();
    if (!engine().onServer())
        return Done::failed(QStringLiteral("No hay una base de datos abierta."));
    // The kept statements go first: letting one go deallocates it on the
    // connection it was prepared on, never on the new one.
    Statement::forgetPrepared();
    db.close();
    if (!db.open()) {
        reopenFailure() = reasonOf(db.lastError());
        db.close();
        return Done::failed(plainReopenFailure(reopenFailure()));
    }
    reopenFailure().clear();
    applySettings(db);
    ownWorkTables(db);
    return {};
}

Done reopenLostServer()
{
    if (!engine().onServer())
        return {};
    const QSqlDatabase db = g_db();
    if (db.isOpen()) {
        PGconn *connection = libpqConnection(db);
        if (!connection)
            return {};
        readWhatArrived(connection);
        if (PQstatus(connection) != CONNECTION_BAD)
            return {};
    }
    return reconnectServer();
}

QString connectionLostText(const QString &reason)
{
    const ServerAddress &server = openAddress();
    return inLanguage(QStringLiteral("Sin conexion con el %1: %2.").arg(server.describe(), reason),
                      QStringLiteral("No connection to %1: %2.").arg(server.describeInEnglish(), reason));
}

}  // namespace qvn
