// The first start on a server: a data source naming an empty database on a
// PostgreSQL server delivers the shop into it, and the administrator logs
// in with the delivered password; the next start opens that database as it
// is. Nothing is delivered as a file.
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <optional>

#include "data/Funciones.h"
#include "db/connection.h"
#include "db/engine.h"
#include "db/server/server_database.h"
#include "shell/Central.h"
#include "support/fixture.h"
#include "support/responder.h"
#include "support/server_admin.h"

using namespace qvn::test;

namespace {

// Types a name and a password into the login window the menu opens.
void logIn(Central &central, Responder &responder, const QString &user, const QString &password)
{
    responder.then([user, password](QDialog &d) {
        auto *u = d.findChild<QLineEdit *>("t_usu");
        auto *p = d.findChild<QLineEdit *>("t_pass");
        QTest::keyClicks(u, user);
        QTest::keyClick(u, Qt::Key_Return);
        QTest::keyClicks(p, password);
        QTest::keyClick(p, Qt::Key_Return);
        return d.result();
    });
    central.menuItem("chgusu")->trigger();
}

}  // namespace

class ServerStartTest : public QObject {
    Q_OBJECT

    std::optional<EmptyServerDatabase> database;

private slots:
    void init()
    {
        if (!onTestServer())
            QSKIP("needs the test server (QVN_TEST_SERVER and libpq's PGHOST, PGPORT, PGUSER)");
        database.emplace(QStringLiteral("start"));
    }

    void cleanup()
    {
        endRun();
        database.reset();
    }

    // The driver as the data source names it: Debian's psqlODBC calls its
    // drivers "PostgreSQL Unicode" and "PostgreSQL ANSI".
    void anEmptyServerDatabaseIsDeliveredThenOpened_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::newRow("PostgreSQL") << QStringLiteral("PostgreSQL");
        QTest::newRow("PostgreSQL Unicode") << QStringLiteral("PostgreSQL Unicode");
    }
    void anEmptyServerDatabaseIsDeliveredThenOpened()
    {
        QFETCH(QString, driver);
        Environment env;
        const qvn::ServerAddress address = database->address();
        QVERIFY(writeServerDataSource(address, driver));
        Responder responder;
        {
            Central first;
            QVERIFY(first.CONECTED_BD);
            QVERIFY(responder.shown().isEmpty());   // no first-start notice, no error
            QVERIFY(qvn::engine().onServer());
            QCOMPARE(qvn::currentServer().database, database->name());
            QCOMPARE(value("SELECT count(*) FROM Usuarios").toInt(), 1);
            logIn(first, responder, QStringLiteral("admin"), QStringLiteral("zirav"));
            QCOMPARE(responder.shown().size(), 1);   // the login window, no message
            QCOMPARE(first.usuario, QStringLiteral("admin"));
            QCOMPARE(first.perfil, QStringLiteral("1"));
            QVERIFY(first.isUsable(QStringLiteral("ingreso")));
            QCOMPARE(countRows("logs_vendedores"), 1);
            // Something the second start must find again.
            exec("INSERT INTO Rubros (descripcion, descuento) VALUES ('Almacen', 10)");
        }
        QVERIFY(!QFile::exists(qvn::defaultDatabasePath()));
        endRun();

        responder.clear();
        {
            Central second;
            QVERIFY(second.CONECTED_BD);
            QVERIFY(responder.shown().isEmpty());
            QCOMPARE(countRows("logs_vendedores"), 1);
            QCOMPARE(value("SELECT descuento FROM Rubros WHERE descripcion = 'Almacen'").toInt(), 10);
            QCOMPARE(value("SELECT count(*) FROM Usuarios").toInt(), 1);
            logIn(second, responder, QStringLiteral("admin"), QStringLiteral("zirav"));
            QCOMPARE(second.usuario, QStringLiteral("admin"));
            QCOMPARE(countRows("logs_vendedores"), 2);
        }
        QVERIFY(!QFile::exists(qvn::defaultDatabasePath()));
    }
};

QTEST_MAIN(ServerStartTest)
#include "server_start_test.moc"
