/*
 * Reaches the PostgreSQL test server named by libpq's environment variables. It builds the
 * server's address, writes a data source for it, and runs statements or a single read, each on a
 * short-lived connection of its own. EmptyServerDatabase creates a uniquely named database through
 * the maintenance database and drops it when destroyed, forcing off any sessions still connected.
 */
#include "support/server_admin.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <functional>

#include "platform/datasource.h"

namespace qvn::test {

qvn::ServerAddress testServer(const QString &database)
{
    qvn::ServerAddress address;
    address.host = qEnvironmentVariable("PGHOST");
    // The port is set only when PGPORT parses to a positive number; otherwise the address keeps
    // its default.
    if (const int port = qEnvironmentVariableIntValue("PGPORT"); port > 0)
        address.port = port;
    address.user = qEnvironmentVariable("PGUSER");
    address.database = database;
    return address;
}

bool writeServerDataSource(const qvn::ServerAddress &address, const QString &driver)
{
    return qvn::configDataSource(driver, {QStringLiteral("DSN=zorido"), QStringLiteral("Servername=") + address.host,
                                          QStringLiteral("Port=") + QString::number(address.port),
                                          QStringLiteral("Database=") + address.database,
                                          QStringLiteral("Username=") + address.user});
}

namespace {

// Runs `work` on a connection of its own to `database`; why it could not
// connect, or "".
QString onConnection(const QString &database, const std::function<void(QSqlDatabase &)> &work)
{
    // The counter gives each connection a fresh name, such as qvn_test_admin_1 and then
    // qvn_test_admin_2.
    static int made = 0;
    const QString name = QStringLiteral("qvn_test_admin_%1").arg(++made);
    QString failure;
    {
        if (const qvn::Done connected = qvn::openServerConnection(testServer(database), name); !connected) {
            failure = connected.failure;
        } else {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            work(db);
            db.close();
        }
    }
    // This runs after the block has ended and the QSqlDatabase handle is gone; Qt warns about a
    // connection still in use otherwise.
    QSqlDatabase::removeDatabase(name);
    return failure;
}

}  // namespace

QString runOnTestServer(const QStringList &statements, const QString &database)
{
    QString failure;
    const QString unreachable = onConnection(database, [&](QSqlDatabase &db) {
        QSqlQuery q(db);
        for (const QString &sql : statements) {
            // Stops at the first failing statement, and the statements after it are not run.
            if (!q.exec(sql)) {
                failure = sql + QStringLiteral(": ") + q.lastError().text();
                return;
            }
        }
    });
    // A failure to connect takes precedence over a statement's error.
    return unreachable.isEmpty() ? failure : unreachable;
}

QVariant readOnTestServer(const QString &sql, const QString &database)
{
    QVariant value;
    onConnection(database, [&](QSqlDatabase &db) {
        QSqlQuery q(db);
        // A failed query, an empty result or a failed connection leaves the value invalid.
        if (q.exec(sql) && q.next())
            value = q.value(0);
    });
    return value;
}

EmptyServerDatabase::EmptyServerDatabase(const QString &stem)
{
    static int made = 0;
    // The pid and the counter keep runs and instances apart; stem "move" in process 4242, third
    // instance, gives qvn_move_4242_3.
    m_name = QStringLiteral("qvn_%1_%2_%3").arg(stem).arg(QCoreApplication::applicationPid()).arg(++made);
    // The drop first clears any leftover database of the same name.
    const QString failure = runOnTestServer({QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name),
                                             QStringLiteral("CREATE DATABASE %1").arg(m_name)});
    // qFatal ends the test process, so a test never runs without its database.
    if (!failure.isEmpty())
        qFatal("cannot create %s: %s", qPrintable(m_name), qPrintable(failure));
}

EmptyServerDatabase::~EmptyServerDatabase()
{
    // Any failure here is ignored.
    runOnTestServer({QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name)});
}

}  // namespace qvn::test
