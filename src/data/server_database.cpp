/*
 * Opens the program's connection to a PostgreSQL server and readies the database on it.
 * openServerDatabase closes any open database and connects through openServerConnection. It then
 * counts the current schema's tables, delivers the bundled schema when there are none and checks
 * that the tables are the program's own. Finally it runs the later indexes and prepares the name
 * search. On any failure it drops the connection and reports a description with a number. The
 * address of the last successful open is kept for currentServer, which returns it only while
 * dialect reports the server in use.
 */
#include "data/server_database.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "data/Funciones.h"
#include "data/dialect.h"
#include "data/password.h"
#include "data/schema_source.h"
#include "data/server_name_search.h"
#include "data/statement.h"

namespace qvn {

namespace {

const QString kSource = QStringLiteral("PostgreSQL");
// Two tills starting at once on an empty database: one delivers it, the
// other waits for this lock and then finds it delivered.
const char *const kDeliveryLock = "SELECT pg_advisory_xact_lock(4751000)";

// A function-local static, built on first use, that holds the address of the last successful open.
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

// Prefers the server's own message and falls back to the driver's text when the server gave none.
QString reasonOf(const QSqlError &e)
{
    QString text = e.databaseText().trimmed();
    if (text.isEmpty())
        text = e.text().trimmed();
    return text;
}

// Returns -1 with the reason in *failure when the count cannot be read, so callers can tell an
// empty database (0) from a failed read.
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
    // The advisory lock is held until commit or rollback, so a second till blocks here and then
    // counts the tables the first one made.
    bool ok = q.exec(QString::fromLatin1(kDeliveryLock));
    QString ignored;
    if (ok && tableCount(db, &ignored) > 0) {   // another till delivered it meanwhile
        db.commit();
        return true;
    }
    QStringList statements = schemaStatements(dialect::serverSchema(schema));
    statements << dialect::serverCountersAfterRows(schema);
    // Stops at the first refused statement, so q.lastError still holds that statement's reason
    // when the rollback below reports it.
    for (const QString &statement : std::as_const(statements)) {
        if (!ok)
            break;
        ok = q.exec(statement);
    }
    if (ok) {
        // The first password is stored hashed for vendedor_id 1 in the same transaction, so a
        // failure here leaves no half-made database.
        q.prepare(QStringLiteral("UPDATE Usuarios SET \"contraseña\" = ? WHERE vendedor_id = 1"));
        q.addBindValue(hashPassword(firstAdminPassword()));
        ok = q.exec();
    }
    if (!ok) {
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

// Runs each probe in turn; the first one the server refuses marks the database as not the
// program's.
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

QString ServerAddress::describe() const
{
    return QStringLiteral("servidor '%1', puerto %2, base de datos '%3'")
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
    // The options are joined with semicolons, the form in which Qt's PostgreSQL driver takes
    // several connect options.
    QStringList options{QStringLiteral("connect_timeout=10"), QStringLiteral("application_name=quorvane")};
    if (!address.sslMode.isEmpty())
        options << QStringLiteral("sslmode=") + address.sslMode;
    db.setConnectOptions(options.join(QLatin1Char(';')));
    if (!db.open())
        return Done::failed(reasonOf(db.lastError()));
    // A write that meets another till's lock waits as long as on the file,
    // then gives up with the server's reason.
    QSqlQuery q(db);
    // Both settings are best effort: their results go unchecked and the connection counts as open
    // either way.
    q.exec(QStringLiteral("SET lock_timeout = '%1ms'").arg(kBusyTimeoutMs));
    q.exec(QStringLiteral("SET client_min_messages = warning"));
    return {};
}

bool openServerDatabase(const ServerAddress &address, OpenError *error)
{
    closeDatabase();
    const QString name = QString::fromLatin1(kConnectionName);
    // Checked before connecting, so a missing database name gets its own message rather than the
    // server's.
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
            description = QStringLiteral("La base de datos '%1' del servidor '%2' no es una base de datos de Quorvane.")
                              .arg(address.database, address.host.isEmpty() ? QStringLiteral("localhost") : address.host);
            number = 26;
        } else {
            QSqlQuery q(db);
            // The later index statements run unchecked, so a refused one does not stop the open.
            for (const QString &statement : laterIndexStatements(bundledSchema()))
                q.exec(statement);
            // A refusal leaves the search as it was (a qvn_fold made before,
            // or none): the search by name then says it cannot run.
            prepareServerNameSearch(db);
        }
        // Closed here and removed below, so a failed open leaves no connection registered under
        // the program's name.
        if (!ok)
            db.close();
    }
    if (!ok) {
        QSqlDatabase::removeDatabase(name);
        fail(error, description, number);
        return false;
    }
    // Recorded only after success, so currentServer never returns an address that failed to open.
    openAddress() = address;
    return true;
}

ServerAddress currentServer()
{
    return dialect::onServer() ? openAddress() : ServerAddress{};
}

}  // namespace qvn
