// The start-up on a data source that names a server database it cannot
// use: someone else's database, an unreachable server, a refused password,
// a missing database. Each is refused with a message that names server,
// port and database (never the password), and nothing is made anywhere
// else instead. And two tills starting at once on an empty database
// deliver it once.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "data/Funciones.h"
#include "db/connection.h"
#include "db/errors.h"
#include "db/server/server_database.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "shell/Login_Mod.h"
#include "support/fixture.h"
#include "support/responder.h"
#include "support/server_admin.h"

using namespace qvn::test;

namespace {

// Environment variable naming a database. When main finds it set, the process runs as a till that
// only opens that database.
const char *const kOpenOnly = "QVN_TEST_OPEN_ONLY";
// Advisory-lock key that the holder connection takes. The pg_locks query below counts the tills
// waiting on this same key.
const qint64 kDeliveryLock = 4751000;

// A port nothing listens on.
int closedPort()
{
    // Binding port 0 on loopback lets the system pick a free port. Closing the socket leaves that
    // port with no listener. If bind or getsockname fails, the result stays 1.
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 1;
    if (bind(probe, reinterpret_cast<sockaddr *>(&address), size) == 0
        && getsockname(probe, reinterpret_cast<sockaddr *>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    close(probe);
    return port;
}

// The databases of the server that this test made (other tests run beside
// it on the same server).
QStringList serverDatabases()
{
    // Only names containing "_<pid>" are kept, so databases made by other test processes on the
    // shared server don't count.
    const QString mine = QStringLiteral("_%1").arg(QCoreApplication::applicationPid());
    QStringList names = readOnTestServer(QStringLiteral("SELECT string_agg(datname, ',' ORDER BY datname) FROM pg_database"),
                                         QStringLiteral("postgres"))
                            .toString()
                            .split(QLatin1Char(','));
    // An empty server answer splits into a single empty name, which this filter also drops, so the
    // result is an empty list.
    names.removeIf([&](const QString &name) { return !name.contains(mine); });
    return names;
}

QStringList filesUnder(const QString &folder)
{
    QStringList files;
    // Hidden files and subfolders are walked too. Each entry keeps only the part after the folder,
    // including its leading slash. The sort makes comparisons independent of walk order.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next().mid(folder.size());
    files.sort();
    return files;
}

// Sets an environment variable for the life of a test.
class EnvironmentValue {
public:
    // Records whether the variable was set, and its old value, before overwriting it, so the
    // destructor can restore or unset it.
    EnvironmentValue(const char *name, const QByteArray &value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_before(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~EnvironmentValue()
    {
        if (m_had)
            qputenv(m_name, m_before);
        else
            qunsetenv(m_name);
    }

private:
    // Kept as a pointer, not copied, so the name passed in must outlive the object, as string
    // literals do.
    const char *m_name;
    bool m_had;
    QByteArray m_before;
};

}  // namespace

class ServerRefusalsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Every row opens a server database, so the whole case is skipped outside the server pass.
        if (!onTestServer())
            QSKIP("opens databases on a server: runs in the server pass");
    }
    // Closes the database and clears the data-source globals after each row, so the next row
    // starts with nothing open.
    void cleanup() { endRun(); }

    void refusedWithWhereAndWhy_data()
    {
        QTest::addColumn<QString>("server");   // "foreign", "closed port", "wrong password", "missing"
        QTest::addColumn<QString>("reason");
        // 1 is Spanish and 2 is English, as the expected reasons show.
        QTest::addColumn<int>("lang");
        QTest::newRow("someone else's database") << "foreign" << "no es una base de datos de Quorvane" << 1;
        QTest::newRow("someone else's database, in English") << "foreign" << "is not a Quorvane database" << 2;
        QTest::newRow("closed port") << "closed port" << "No se puede conectar" << 1;
        QTest::newRow("wrong password") << "wrong password" << "No se puede conectar" << 1;
        QTest::newRow("missing database") << "missing" << "No se puede conectar" << 1;
    }
    void refusedWithWhereAndWhy()
    {
        QFETCH(QString, server);
        QFETCH(QString, reason);
        QFETCH(int, lang);
        Environment env;
        const QString pid = QString::number(QCoreApplication::applicationPid());
        std::optional<EmptyServerDatabase> database;
        // For "missing", this address names a database that is never created. Every other row
        // replaces it with a freshly made empty one.
        qvn::ServerAddress address = testServer(QStringLiteral("qvn_missing_") + pid);
        const QByteArray rightPassword = "cajero-clave-" + pid.toLatin1();
        const QByteArray wrongPassword = "no-es-la-clave-" + pid.toLatin1();
        const QString role = QStringLiteral("qvn_cajero_") + pid;
        std::optional<EnvironmentValue> password;
        if (server != QLatin1String("missing")) {
            database.emplace(QStringLiteral("refused"));
            address = database->address();
        }
        if (server == QLatin1String("foreign")) {
            // A table of its own makes the database non-empty and not the program's, so start-up
            // must refuse it rather than deliver into it.
            QCOMPARE(runOnTestServer({QStringLiteral("CREATE TABLE inventario (articulo TEXT, cantidad INTEGER)")},
                                     address.database),
                     QString());
        } else if (server == QLatin1String("closed port")) {
            // The database exists, but the address now points at a port with no listener.
            address.port = closedPort();
        } else if (server == QLatin1String("wrong password")) {
            // The role is remade with a known right password, so the open can fail only on the
            // wrong one given through PGPASSWORD.
            QCOMPARE(runOnTestServer({QStringLiteral("DROP ROLE IF EXISTS %1").arg(role),
                                      QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'")
                                          .arg(role, QString::fromLatin1(rightPassword))}),
                     QString());
            address.user = role;
        }
        // Listed before the attempt, so any database the refused start-up made would show as a
        // difference afterwards.
        const QStringList databasesBefore = serverDatabases();
        // The wrong password is in the environment only around the open; it is reset right after
        // AbroBaseDatos returns.
        if (server == QLatin1String("wrong password"))
            password.emplace("PGPASSWORD", wrongPassword);
        QVERIFY(writeServerDataSource(address));

        Responder responder;
        // The data source must read as valid and name a server, so the refusal comes from opening
        // the database itself.
        QVERIFY(VerificoODBC());
        QVERIFY(g_servidor());
        // The language applies to the attempt only. It is set back to Spanish so that the later
        // "No hay una base de datos abierta." check holds in every row.
        qvn::setFailureLanguage(qint16(lang));
        QVERIFY(!AbroBaseDatos());
        qvn::setFailureLanguage(1);
        password.reset();
        const QList<Shown> errors = responder.shownOf(QStringLiteral("error_box"));
        // Exactly one error box: the refusal is reported once, with no second message.
        QCOMPARE(errors.size(), 1);
        const QString text = errors.constFirst().text;
        QVERIFY2(text.contains(reason), qPrintable(text));
        // The foreign message quotes the database name and writes the port in the row's language,
        // as "puerto <n>" or "port <n>". The other rows must carry the address as describe()
        // writes it.
        if (server == QLatin1String("foreign")) {
            QVERIFY2(text.contains(QStringLiteral("'%1'").arg(address.database)), qPrintable(text));
            const QString port = lang == 1 ? QStringLiteral("puerto %1") : QStringLiteral("port %1");
            QVERIFY2(text.contains(port.arg(address.port)), qPrintable(text));
        } else
            QVERIFY2(text.contains(address.describe()), qPrintable(text));
        // Neither password may appear in the message, and neither may whatever PGPASSWORD holds
        // once restored.
        for (const QByteArray &secret : {rightPassword, wrongPassword, qgetenv("PGPASSWORD")})
            QVERIFY2(!text.contains(QString::fromLatin1(secret)), qPrintable(text));
        // A refused open leaves no connection registered under the program's connection name.
        QVERIFY(!QSqlDatabase::contains(QString::fromLatin1(qvn::kConnectionName)));

        // Nothing made instead: no database on the server, no file here, and
        // the foreign database keeps only its own table.
        QCOMPARE(serverDatabases(), databasesBefore);
        QCOMPARE(filesUnder(env.root() + QStringLiteral("/data")), QStringList());
        QVERIFY(!QFile::exists(qvn::defaultDatabasePath()));
        if (server == QLatin1String("foreign"))
            QCOMPARE(readOnTestServer(QStringLiteral("SELECT string_agg(table_name, ',') FROM information_schema.tables "
                                                     "WHERE table_schema = current_schema()"),
                                      address.database)
                         .toString(),
                     QStringLiteral("inventario"));
        // The role is dropped here because this test made it and the server is shared.
        if (server == QLatin1String("wrong password"))
            QCOMPARE(runOnTestServer({QStringLiteral("DROP ROLE %1").arg(role)}), QString());

        // Nothing of the refused server stays with the program: a statement
        // finds no database open (no server connection lost), and a file
        // opened next reads and writes as the file does.
        QVERIFY(!qvn::serverConnectionLost());
        // With nothing open, a statement fails with this text rather than a server error.
        QCOMPARE(qvn::failureOf(qvn::Statement::run(QStringLiteral("SELECT 1"))),
                 QStringLiteral("No hay una base de datos abierta."));
        // The file is delivered, opened and written in a transaction. The single user read back
        // shows the delivered data.
        const QString file = env.root() + QStringLiteral("/after/Bd_v05.db");
        QVERIFY(qvn::deliverDatabase(file).ok());
        QVERIFY(qvn::openDatabase(file, QString()));
        const qvn::Done written = qvn::Transaction::run([] {
            const QSqlQuery q = qvn::Statement::run(QStringLiteral("DELETE FROM Productos WHERE Producto_ID = ?"), {1});
            return q.isActive() ? QString() : qvn::failureOf(q);
        });
        QVERIFY2(written.ok(), qPrintable(written.failure));
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Usuarios")).toInt(), 1);
    }

    // Two tills start at once on an empty database: both wait for the
    // delivery's lock (held here until both do), one delivers, the other
    // finds it delivered; the reference rows are there once.
    void twoTillsDeliverOnce()
    {
        Environment env;
        EmptyServerDatabase database(QStringLiteral("twotills"));
        const QString holder = QStringLiteral("qvn_delivery_lock_holder");
        // A separately named connection holds the delivery lock, apart from the program's own
        // connection.
        QVERIFY(qvn::openServerConnection(database.address(), holder).ok());
        {
            QSqlDatabase held = QSqlDatabase::database(holder, false);
            QSqlQuery lock(held);
            // A session-level advisory lock, held until it is unlocked or this session ends.
            QVERIFY(lock.exec(QStringLiteral("SELECT pg_advisory_lock(%1)").arg(kDeliveryLock)));
            // Each till reruns this test binary with the open-only variable set, so main takes the
            // till branch. Merged channels let a failing till's error text reach the assertion.
            QProcess tills[2];
            for (QProcess &till : tills) {
                QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
                environment.insert(QString::fromLatin1(kOpenOnly), database.name());
                till.setProcessEnvironment(environment);
                till.setProcessChannelMode(QProcess::MergedChannels);
                till.start(QCoreApplication::applicationFilePath(), {});
                QVERIFY(till.waitForStarted());
            }
            QSqlQuery waiting(held);
            // Counts sessions in this database that wait, ungranted, on the delivery key. It gives
            // -1 when the query yields no row.
            auto waitingTills = [&] {
                waiting.exec(QStringLiteral("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND NOT granted "
                                            "AND objid = %1 AND database = (SELECT oid FROM pg_database "
                                            "WHERE datname = current_database())")
                                 .arg(kDeliveryLock));
                return waiting.next() ? waiting.value(0).toInt() : -1;
            };
            // Both tills must be blocked on the lock before it is released, so they start
            // delivering at the same moment. The wait lasts up to 60 seconds.
            QTRY_COMPARE_WITH_TIMEOUT(waitingTills(), 2, 60000);
            // Releasing lets one till take the lock first; the other gets it only after.
            QVERIFY(lock.exec(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(kDeliveryLock)));
            for (QProcess &till : tills) {
                // A failing till prints its open error and exits with 1. Its output is shown with
                // the assertion.
                QVERIFY(till.waitForFinished(120000));
                QVERIFY2(till.exitCode() == 0, till.readAll().constData());
            }
            held.close();
        }
        // The block has ended, so the QSqlDatabase and query objects on the holder are destroyed
        // before the connection is removed, as Qt requires.
        QSqlDatabase::removeDatabase(holder);

        qvn::OpenError error;
        QVERIFY2(qvn::openServerDatabase(database.address(), &error), qPrintable(error.description));
        // Each reference table holds one delivery's rows, for example one user and two profiles.
        QCOMPARE(countRows(QStringLiteral("Usuarios")), 1);
        QCOMPARE(countRows(QStringLiteral("Perfiles")), 2);
        QCOMPARE(countRows(QStringLiteral("tipo_login")), 8);
        QCOMPARE(countRows(QStringLiteral("config")), 1);
        QCOMPARE(countRows(QStringLiteral("datosEmpresa")), 1);
        qvn::closeDatabase();
    }
};

// Started with QVN_TEST_OPEN_ONLY=<database>, the test is a till that only
// opens that database on the test server (delivering it when empty).
int main(int argc, char *argv[])
{
    // A console application is enough in till mode, since no window is shown. Open errors go to
    // stderr with exit code 1, and a successful open closes and exits 0.
    if (const QString database = qEnvironmentVariable(kOpenOnly); !database.isEmpty()) {
        QCoreApplication app(argc, argv);
        qvn::OpenError error;
        if (!qvn::openServerDatabase(testServer(database), &error)) {
            fprintf(stderr, "%s\n", qPrintable(error.description));
            return 1;
        }
        qvn::closeDatabase();
        return 0;
    }
    // Otherwise a full QApplication runs the tests, since they drive widgets such as the error
    // box.
    QApplication app(argc, argv);
    ServerRefusalsTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "server_refusals_test.moc"
