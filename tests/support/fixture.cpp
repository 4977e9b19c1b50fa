/*
 * Sets up tests against either a SQLite file or a PostgreSQL server, chosen by QVN_TEST_SERVER.
 * Each process delivers one template once, then every freshDatabase copies it: a file copy, or
 * CREATE DATABASE … TEMPLATE on the server. Environment redirects the XDG config and data folders
 * into a temporary directory. On destruction it closes the run and drops the server database it
 * made, which is tracked in one static name. The remaining functions run statements, count and
 * snapshot tables, and add categories, products and users to the open database.
 */
#include "support/fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include "data/Funciones.h"
#include "db/connection.h"
#include "db/engine.h"
#include "db/server/server_database.h"
#include "db/password.h"
#include "platform/datasource.h"
#include "platform/registry.h"
#include "shell/Login_Mod.h"
#include "support/server_admin.h"

namespace qvn::test {

namespace {

// Runs a statement that creates or drops a database, on a connection of its
// own to the server's maintenance database.
void runOnServer(const QString &sql)
{
    // Any failure aborts the whole process, since later tests depend on these databases.
    if (const QString failure = runOnTestServer({sql}); !failure.isEmpty())
        qFatal("%s: %s", qPrintable(sql), qPrintable(failure));
}

QString &currentServerDatabase()
{
    // Holds the name of the server database the last freshDatabase made; it is empty when none is
    // pending.
    static QString name;
    return name;
}

void dropServerDatabase()
{
    if (currentServerDatabase().isEmpty())
        return;
    // WITH (FORCE) drops the database even while sessions are still connected to it.
    runOnServer(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(currentServerDatabase()));
    currentServerDatabase().clear();
}

// A delivered database on the server that each test's database is copied
// from.
QString serverTemplate()
{
    static QString name;
    // Built once per process. The pid in the name keeps parallel test processes apart, and the
    // leading drop clears a leftover of the same name.
    if (name.isEmpty()) {
        name = QStringLiteral("qvn_template_%1").arg(QCoreApplication::applicationPid());
        runOnServer(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        runOnServer(QStringLiteral("CREATE DATABASE %1").arg(name));
        qvn::OpenError error;
        // Opening the empty database delivers the shop into it. Closing afterwards leaves no
        // session on it, which PostgreSQL requires to copy a template.
        if (!qvn::openServerDatabase(testServer(name), &error))
            qFatal("cannot deliver the template database: %s", qPrintable(error.description));
        qvn::closeDatabase();
    }
    return name;
}

// Delivering hashes the administrator's password, which is slow on purpose;
// tests copy one delivered file instead.
QString templateDatabase()
{
    // Static, so the folder and template live until the process exits.
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        path = dir.path() + QStringLiteral("/template.db");
        if (const qvn::Done delivered = qvn::deliverDatabase(path); !delivered)
            qFatal("cannot deliver the template database: %s", qPrintable(delivered.failure));
    }
    return path;
}

}  // namespace

bool onTestServer()
{
    return !qEnvironmentVariableIsEmpty("QVN_TEST_SERVER");
}

Environment::Environment()
{
    // The template is prepared before the XDG folders are redirected.
    if (onTestServer())
        serverTemplate();
    else
        templateDatabase();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/data")));
    QDir().mkpath(m_dir.path() + QStringLiteral("/config"));
    QDir().mkpath(m_dir.path() + QStringLiteral("/data"));
}

Environment::~Environment()
{
    // Closes everything first, because the forced drop would otherwise cut the program's own
    // connection.
    endRun();
    dropServerDatabase();
}

void endRun()
{
    qvn::closeDatabase();
    g_ruta_bd().clear();
    g_servidor().reset();
}

QString Environment::databasePath() const
{
    return qvn::defaultDatabasePath();
}

void Environment::writeDataSource(const QString &dbq)
{
    QVERIFY(qvn::configDataSource(QStringLiteral("QSQLITE"),
                                  {QStringLiteral("DSN=zorido"), QStringLiteral("DBQ=") + dbq}));
}

void Environment::freshDatabase()
{
    if (onTestServer()) {
        // The old connection is closed and its database dropped before the next copy is made.
        qvn::closeDatabase();
        dropServerDatabase();
        static int made = 0;
        // A counter per process keeps names unique, e.g. the third call in process 4242 makes
        // qvn_test_4242_3.
        const QString name = QStringLiteral("qvn_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++made);
        runOnServer(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(name, serverTemplate()));
        currentServerDatabase() = name;
        const qvn::ServerAddress address = testServer(name);
        QVERIFY(writeServerDataSource(address));
        qvn::OpenError error;
        QVERIFY2(qvn::openServerDatabase(address, &error), qPrintable(error.description));
        return;
    }
    const QString path = databasePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QFile::copy refuses an existing target, so any earlier file is removed first.
    QFile::remove(path);
    QVERIFY(QFile::copy(templateDatabase(), path));
    // Owner read and write only, that is 0600.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    writeDataSource(path);
    qvn::OpenError error;
    QVERIFY2(qvn::openDatabase(path, QString(), &error), qPrintable(error.description));
}

void exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery q = qvn::Statement::run(sql, values);
    QVERIFY2(q.isActive(), qPrintable(sql + QStringLiteral(": ") + q.lastError().text()));
}

QVariant value(const QString &sql, const QVariantList &values)
{
    QSqlQuery q = qvn::Statement::run(sql, values);
    // Returns an invalid QVariant on a failed statement or an empty result, so countRows then
    // reads 0.
    if (!q.isActive() || !q.next())
        return QVariant();
    return q.value(0);
}

int countRows(const QString &table)
{
    return value(QStringLiteral("SELECT count(*) FROM ") + table).toInt();
}

QString countersTable()
{
    return qvn::engine().onServer() ? QStringLiteral("qvn_counters") : QStringLiteral("sqlite_sequence");
}

QStringList snapshot()
{
    QStringList out;
    // The counters too: a refused operation must not use up a ticket number.
    const QString counters = QStringLiteral("SELECT name, seq FROM ") + countersTable();
    // Tables are read in a fixed order, and the rows of each are sorted, so two snapshots compare
    // equal whatever order the engine returns. Each row becomes "table:cell|cell", with NULL
    // written as "<null>"; "counters" reads the engine's counter table.
    for (const char *table : {"Productos", "Pedido", "ventas", "facturas", "Pedido_historico", "ventas_historico",
                              "Anulados", "logs_vendedores", "Cierre_Caja_Historial", "Totalizadora_Cierre",
                              "counters"}) {
        const QString sql = qstrcmp(table, "counters") == 0 ? counters
                                                            : QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table));
        QSqlQuery q = qvn::Statement::run(sql);
        QStringList rows;
        while (q.next()) {
            QStringList cells;
            for (int c = 0; c < q.record().count(); ++c)
                cells << (q.value(c).isNull() ? QStringLiteral("<null>") : q.value(c).toString());
            rows << QLatin1String(table) + QLatin1Char(':') + cells.join(QLatin1Char('|'));
        }
        rows.sort();
        out << rows;
    }
    return out;
}

int addCategory(const QString &name, int discountPercent)
{
    exec(QStringLiteral("INSERT INTO Rubros (descripcion, descuento) VALUES (?, ?)"), {name, discountPercent});
    // Returns the highest id, which is the new row's only while ids keep growing.
    return value(QStringLiteral("SELECT max(rubro_id) FROM Rubros")).toInt();
}

void addProduct(qint64 code, const QString &description, double price, int categoryId, int stock, double cost,
                qint64 alternativeCode)
{
    exec(QStringLiteral("INSERT INTO Productos (Producto_ID, descripcion, precio, Rubro_ID, cant, "
                        "codigo_alternativo, cant_promo, precio_promo) VALUES (?, ?, ?, ?, ?, ?, 0, ?)"),
         {code, description, price, categoryId, stock,
          alternativeCode ? QVariant(alternativeCode) : QVariant(QMetaType::fromType<qint64>()), cost});
}

int addUser(const QString &login, const QString &password, int profile, const QString &fullName,
            const QString &active)
{
    // The password is hashed before it is stored. The column name is quoted because it contains a
    // non-ASCII letter.
    exec(QStringLiteral("INSERT INTO Usuarios (usuario, \"contraseña\", perfil, nomyape, direccion, telefono, "
                        "activo) VALUES (?, ?, ?, ?, '', '', ?)"),
         {login, qvn::hashPassword(password), profile, fullName, active});
    return value(QStringLiteral("SELECT max(vendedor_id) FROM Usuarios")).toInt();
}

}  // namespace qvn::test
