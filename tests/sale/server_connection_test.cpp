// A till that loses the server in the middle of a sale: the lines are only
// on screen until the sale is stored. Storing it while the server cannot be
// reached fails with one message in the window's language, nothing is
// stored and the lines stay; once the server answers again, the next Enter
// opens the connection again and stores the sale whole, once. The server's
// side is played by a second connection: it ends the till's connection
// (pg_terminate_backend), refuses new connections for a while (the
// database's ALLOW_CONNECTIONS), or makes the COMMIT itself lose the
// connection (a deferred trigger that ends its own connection).
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <QThread>
#include <future>
#include <thread>
#include <unistd.h>

#include "db/server/server_database.h"
#include "data/session.h"
#include "sale/dravel.h"
#include "sale/pago.h"
#include "widgets/error_box.h"
#include "support/cola_and_pan.h"
#include "support/fixture.h"
#include "support/recording_printer.h"
#include "support/responder.h"
#include "support/sale_window.h"
#include "support/server_admin.h"

using namespace qvn::test;

namespace {

const QString kServer = QStringLiteral("server_side");

// The server's side: a connection of its own to the till's database.
QSqlQuery onServerSide(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(QSqlDatabase::database(kServer, false));
    if (values.isEmpty()) {
        q.exec(sql);
    } else {
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        q.exec();
    }
    if (!q.isActive())
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return q;
}

QVariant serverValue(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q = onServerSide(sql, values);
    return q.next() ? q.value(0) : QVariant();
}

// The network between the till and the server: it passes every byte, until
// it is told to lose the server's answer to the next COMMIT (the server has
// committed by then) and the connection with it. It can also refuse new
// connections, as a server out of reach does.
class Network {
public:
    explicit Network(int serverPort)
        : m_serverPort(serverPort)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr *>(&address), length) != 0 || ::listen(m_listener, 4) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            qFatal("the test's network cannot listen");
        m_port = ntohs(address.sin_port);
        if (::pipe(m_stop) != 0)
            qFatal("the test's network has no pipe");
        m_thread = std::thread([this] { run(); });
    }
    ~Network()
    {
        const char stop = 0;
        (void)!::write(m_stop[1], &stop, 1);
        m_thread.join();
        for (int fd : {m_listener, m_stop[0], m_stop[1]})
            ::close(fd);
    }
    int port() const { return m_port; }
    void loseTheNextCommitAnswer() { m_armed = true; }
    bool lostACommitAnswer() const { return m_lost; }
    void refuse(bool refuse) { m_refuse = refuse; }

private:
    // Relays one connection; false when told to stop.
    bool relay(int client)
    {
        const int server = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(quint16(m_serverPort));
        bool going = ::connect(server, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
        bool commitSent = false;
        while (going) {
            pollfd fds[3] = {{client, POLLIN, 0}, {server, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
            if (::poll(fds, 3, -1) < 0 || fds[2].revents) {
                ::close(server);
                ::close(client);
                return false;
            }
            char buffer[65536];
            if (fds[0].revents) {
                const ssize_t n = ::read(client, buffer, sizeof buffer);
                if (n <= 0)
                    break;
                if (m_armed && QByteArray::fromRawData(buffer, int(n)).contains(QByteArrayLiteral("COMMIT\0")))
                    commitSent = true;
                going = ::write(server, buffer, size_t(n)) == n;
            }
            if (going && fds[1].revents) {
                const ssize_t n = ::read(server, buffer, sizeof buffer);
                if (n <= 0)
                    break;
                if (commitSent) {   // committed: the answer goes, and the connection
                    m_armed = false;
                    m_lost = true;
                    break;
                }
                going = ::write(client, buffer, size_t(n)) == n;
            }
        }
        ::close(server);
        ::close(client);
        return true;
    }
    void run()
    {
        for (;;) {
            pollfd fds[2] = {{m_listener, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 || fds[1].revents)
                return;
            const int client = ::accept(m_listener, nullptr, nullptr);
            if (client < 0)
                continue;
            if (m_refuse) {
                ::close(client);
                continue;
            }
            if (!relay(client))
                return;
        }
    }

    int m_serverPort;
    int m_listener = -1;
    int m_port = 0;
    int m_stop[2] = {-1, -1};
    std::atomic<bool> m_armed{false};
    std::atomic<bool> m_lost{false};
    std::atomic<bool> m_refuse{false};
    std::thread m_thread;
};

}  // namespace

class ServerConnectionTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<Environment> env;
    std::unique_ptr<Responder> responder;
    std::unique_ptr<RecordingPrinter> printer;
    QMdiArea *area = nullptr;
    dravel *w = nullptr;
    QString database;   // the till's

    void enter() { QTest::keyClick(w->tcodigo, Qt::Key_Return); }

    // Run from the server's maintenance database: a database's connections
    // are refused from outside it.
    void allowConnections(bool allow)
    {
        const QString sql = QStringLiteral("ALTER DATABASE \"%1\" ALLOW_CONNECTIONS %2")
                                .arg(database, allow ? QStringLiteral("true") : QStringLiteral("false"));
        const QString failure = runOnTestServer({sql});
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // The server's view of what was stored: sales, lines, invoices, and the
    // stock of both products.
    QStringList stored()
    {
        return {serverValue(QStringLiteral("SELECT count(*) FROM ventas")).toString(),
                serverValue(QStringLiteral("SELECT count(*) FROM Pedido")).toString(),
                serverValue(QStringLiteral("SELECT count(*) FROM facturas")).toString(),
                serverValue(QStringLiteral("SELECT cant FROM Productos WHERE Producto_ID = ?"), {kCola}).toString(),
                serverValue(QStringLiteral("SELECT cant FROM Productos WHERE Producto_ID = ?"), {kPan}).toString()};
    }

    void closeNextPago()
    {
        responder->then([](QDialog &d) {
            auto *p = qobject_cast<pago *>(&d);
            if (!p)
                return int(QDialog::Rejected);
            p->show();
            QTest::keyClick(p->bvolver, Qt::Key_Return);
            return p->result();
        });
    }

private slots:
    void init()
    {
        if (!onTestServer())
            QSKIP("A till that loses its server connection: runs on the server.");
        env = std::make_unique<Environment>();
        env->freshDatabase();
        responder = std::make_unique<Responder>();
        printer = std::make_unique<RecordingPrinter>();
        qvn::setErrorReporter([](const QString &m) { error_box::mostrar(m); });
        startColaAndPanTill();
        database = qvn::currentServer().database;
        QVERIFY(qvn::openServerConnection(qvn::currentServer(), kServer).ok());
        QVERIFY((w = openSaleWindow(area)));
    }
    void cleanup()
    {
        if (!database.isEmpty())
            allowConnections(true);
        database.clear();
        if (QSqlDatabase::contains(kServer)) {
            QSqlDatabase::database(kServer, false).close();
            QSqlDatabase::removeDatabase(kServer);
        }
        delete area;
        area = nullptr;
        qvn::setErrorReporter({});
        qvn::setFailureLanguage(1);
        printer.reset();
        responder.reset();
        env.reset();
    }

    void saleSurvivesTheLostConnection_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<bool>("endConnection");   // the till's connection is ended while it stands idle
        QTest::addColumn<bool>("dropAtCommit");    // the COMMIT loses the connection
        QTest::addColumn<bool>("refuse");          // the server refuses new connections
        QTest::addColumn<QString>("reason");       // the first try's reason, when it is known; "" when it stores
        QTest::addColumn<QString>("message");      // what follows the server and the reason
        const QString notStored = QStringLiteral(
            ". La venta no se guardo y sigue en pantalla: cuando el servidor vuelva a responder, cierrela de nuevo.");
        QTest::newRow("ended while idle, the server answers") << 1 << true << false << false << QString() << QString();
        QTest::newRow("ended while idle, the server refuses")
            << 1 << true << false << true << QStringLiteral("la base de datos no acepta conexiones por ahora")
            << notStored;
        QTest::newRow("lost at the commit, the server answers")
            << 1 << false << true << false << QStringLiteral("la conexion se corto") << notStored;
        QTest::newRow("lost at the commit, the server refuses")
            << 1 << false << true << true << QString()
            << QStringLiteral(". La conexion se perdio mientras se guardaba la venta, y no se sabe si quedo guardada. "
                              "La venta sigue en pantalla: cuando el servidor vuelva a responder, cierrela de nuevo "
                              "(si ya estaba guardada, no se guarda dos veces).");
        QTest::newRow("ended while idle, the server refuses, in English")
            << 2 << true << false << true << QStringLiteral("the database takes no connections for now")
            << QStringLiteral(". The sale was not stored and stays on screen: when the server answers again, close "
                              "it once more.");
    }
    void saleSurvivesTheLostConnection()
    {
        QFETCH(int, lang);
        QFETCH(bool, endConnection);
        QFETCH(bool, dropAtCommit);
        QFETCH(bool, refuse);
        QFETCH(QString, reason);
        QFETCH(QString, message);
        setTillLanguage(lang);
        qvn::test::scan(w, QString::number(kCola));
        qvn::test::scan(w, QString::number(kPan));
        const QStringList onScreen = {gridLine(w->Grilla, 1).join('|'), gridLine(w->Grilla, 2).join('|'),
                                      w->tpagar->text()};
        const QStringList before = stored();
        QCOMPARE(before, (QStringList{"0", "0", "0", "50", "20"}));

        if (dropAtCommit) {
            onServerSide(QStringLiteral("CREATE FUNCTION drop_connection() RETURNS trigger LANGUAGE plpgsql AS "
                                        "$$BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NULL; END$$"));
            onServerSide(QStringLiteral("CREATE CONSTRAINT TRIGGER drop_at_commit AFTER INSERT ON ventas DEFERRABLE "
                                        "INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION drop_connection()"));
        }
        if (refuse)
            allowConnections(false);
        if (endConnection) {
            const QVariant till = value(QStringLiteral("SELECT pg_backend_pid()"));
            QVERIFY(till.isValid());
            // Waits until the till's server process has ended.
            QVERIFY(serverValue(QStringLiteral("SELECT pg_terminate_backend(?, 10000)"), {till}).toBool());
        }

        responder->clear();
        if (message.isEmpty())
            closeNextPago();
        enter();

        if (message.isEmpty()) {
            // Opened again at once: stored as if nothing had happened.
            QCOMPARE(responder->shownOf(QStringLiteral("error_box")).size(), 0);
            QCOMPARE(stored(), (QStringList{"1", "2", "1", "49", "19"}));
            QCOMPARE(w->total_filas, 1);
            return;
        }
        // Not stored, and said so, in one message in the window's language:
        // which server, why, and what became of the sale, which stays on
        // screen.
        const qvn::ServerAddress server = qvn::currentServer();
        const QString lead = lang == 1 ? QStringLiteral("Sin conexion con el ") + server.describe() + QStringLiteral(": ")
                                       : QStringLiteral("No connection to ") + server.describeInEnglish() + QStringLiteral(": ");
        QCOMPARE(responder->shown().size(), 1);
        QCOMPARE(responder->shown().first().kind, QStringLiteral("error_box"));
        const QString shown = responder->shown().first().text;
        QVERIFY2(shown.startsWith(lead) && shown.endsWith(message), qPrintable(shown));
        const QString said = shown.mid(lead.size(), shown.size() - lead.size() - message.size());
        if (reason.isEmpty())
            QVERIFY2(!said.trimmed().isEmpty(), qPrintable(shown));   // the server's refusal
        else
            QCOMPARE(said, reason);
        QCOMPARE(stored(), before);
        QCOMPARE((QStringList{gridLine(w->Grilla, 1).join('|'), gridLine(w->Grilla, 2).join('|'), w->tpagar->text()}),
                 onScreen);
        QCOMPARE(w->total_filas, 3);

        // The server answers again: the next Enter stores the sale, whole
        // and once.
        if (dropAtCommit) {
            onServerSide(QStringLiteral("DROP TRIGGER drop_at_commit ON ventas"));
            onServerSide(QStringLiteral("DROP FUNCTION drop_connection()"));
        }
        allowConnections(true);
        responder->clear();
        closeNextPago();
        enter();
        QCOMPARE(responder->shownOf(QStringLiteral("error_box")).size(), 0);
        QCOMPARE(stored(), (QStringList{"1", "2", "1", "49", "19"}));
        QCOMPARE(serverValue(QStringLiteral("SELECT Total_Factura FROM ventas")).toDouble(), 11.99);
        QCOMPARE(w->total_filas, 1);
    }

    // A scan after the till's connection was ended opens it again and
    // reads, with no message; when the server takes no connection, it says
    // so once, naming the server, and leaves the lines as they were.
    void scanAfterTheEndedConnection_data()
    {
        QTest::addColumn<bool>("refuse");
        QTest::newRow("the server answers") << false;
        QTest::newRow("the server refuses") << true;
    }
    void scanAfterTheEndedConnection()
    {
        QFETCH(bool, refuse);
        qvn::test::scan(w, QString::number(kCola));
        const QVariant till = value(QStringLiteral("SELECT pg_backend_pid()"));
        QVERIFY(till.isValid());
        if (refuse)
            allowConnections(false);
        QVERIFY(serverValue(QStringLiteral("SELECT pg_terminate_backend(?, 10000)"), {till}).toBool());
        responder->clear();

        qvn::test::scan(w, QString::number(kPan));

        if (!refuse) {
            QCOMPARE(responder->shown().size(), 0);
            QCOMPARE(w->total_filas, 3);
            QCOMPARE(gridLine(w->Grilla, 2).value(0), QString::number(kPan));
            return;
        }
        QCOMPARE(responder->shown().size(), 1);
        QCOMPARE(responder->shownOf(QStringLiteral("error_box")).value(0).text,
                 QStringLiteral("Sin conexion con el ") + qvn::currentServer().describe()
                     + QStringLiteral(": la base de datos no acepta conexiones por ahora. La venta sigue en pantalla: "
                                      "vuelva a intentarlo cuando el servidor responda."));
        QCOMPARE(w->total_filas, 2);   // still the one line of the first scan
        QCOMPARE(gridLine(w->Grilla, 1).value(0), QString::number(kCola));
    }

    // The connection is ended while the scan's look-up is on the server
    // (it waits there for a lock another connection holds): nothing told
    // beforehand that it would go. The look-up only reads, so it runs once
    // more on a new connection, and the scan works with no message.
    void readCutOffOnTheServerRunsAgain()
    {
        qvn::test::scan(w, QString::number(kCola));
        const qint64 till = value(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        QVERIFY(till > 0);
        const qvn::ServerAddress address = qvn::currentServer();
        std::promise<QString> locked;
        std::future<QString> lockTaken = locked.get_future();
        std::atomic<bool> ended{false};
        // The other connection lives in its own thread: the till's scan
        // waits on its lock in this one.
        std::thread other([&] {
            const QString name = QStringLiteral("lock_holder");
            {
                if (const qvn::Done connected = qvn::openServerConnection(address, name); !connected) {
                    locked.set_value(connected.failure);
                    return;
                }
                QSqlDatabase db = QSqlDatabase::database(name, false);
                QSqlQuery q(db);
                if (!q.exec(QStringLiteral("BEGIN")) || !q.exec(QStringLiteral("LOCK TABLE Productos IN ACCESS EXCLUSIVE MODE"))) {
                    locked.set_value(q.lastError().text());
                    return;
                }
                locked.set_value(QString());
                // Once the till waits for the lock, its connection is ended;
                // then the lock goes.
                for (int tries = 0; tries < 600 && !ended; ++tries) {
                    QSqlQuery waiting(db);
                    waiting.prepare(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = ? AND wait_event_type = 'Lock'"));
                    waiting.addBindValue(till);
                    if (waiting.exec() && waiting.next() && waiting.value(0).toInt() == 1) {
                        QSqlQuery end(db);
                        end.prepare(QStringLiteral("SELECT pg_terminate_backend(?, 10000)"));
                        end.addBindValue(till);
                        ended = end.exec() && end.next() && end.value(0).toBool();
                    } else {
                        QThread::msleep(50);
                    }
                }
                q.exec(QStringLiteral("ROLLBACK"));
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        });
        const QString lockFailure = lockTaken.get();
        if (!lockFailure.isEmpty()) {
            other.join();
            QFAIL(qPrintable(lockFailure));
        }
        responder->clear();
        qvn::test::scan(w, QString::number(kPan));
        other.join();
        QVERIFY(ended);
        QCOMPARE(responder->shown().size(), 0);
        QCOMPARE(w->total_filas, 3);
        QCOMPARE(gridLine(w->Grilla, 2).value(0), QString::number(kPan));
        QVERIFY(value(QStringLiteral("SELECT pg_backend_pid()")).toLongLong() != till);   // a new connection
    }

    // The server commits the sale and its answer is lost with the
    // connection: the till looks, on a new connection, and finds the sale
    // stored. When it cannot look (the server is out of reach), it says it
    // does not know; the next Enter looks first and does not store it again.
    void answerToTheCommitLost_data()
    {
        QTest::addColumn<bool>("refuse");
        QTest::newRow("the server answers again at once") << false;
        QTest::newRow("the server is out of reach for a while") << true;
    }
    void answerToTheCommitLost()
    {
        QFETCH(bool, refuse);
        qvn::ServerAddress address = qvn::currentServer();
        Network network(address.port);
        address.host = QStringLiteral("127.0.0.1");
        address.port = network.port();
        address.sslMode = QStringLiteral("disable");   // the network reads the COMMIT
        QVERIFY(qvn::openServerDatabase(address));
        qvn::test::scan(w, QString::number(kCola));
        qvn::test::scan(w, QString::number(kPan));

        network.loseTheNextCommitAnswer();
        network.refuse(refuse);
        responder->clear();
        if (!refuse)
            closeNextPago();
        enter();
        QVERIFY(network.lostACommitAnswer());
        QCOMPARE(stored(), (QStringList{"1", "2", "1", "49", "19"}));
        if (refuse) {
            QCOMPARE(responder->shown().size(), 1);
            const QString shown = responder->shown().first().text;
            QVERIFY2(shown.startsWith(QStringLiteral("Sin conexion con el servidor '127.0.0.1', puerto %1, base de "
                                                     "datos '%2': ")
                                          .arg(address.port)
                                          .arg(address.database))
                         && shown.contains(QStringLiteral(". La conexion se perdio mientras se guardaba la venta, y no "
                                                          "se sabe si quedo guardada.")),
                     qPrintable(shown));
            QCOMPARE(w->total_filas, 3);
            network.refuse(false);
            responder->clear();
            closeNextPago();
            enter();
        }
        QCOMPARE(responder->shownOf(QStringLiteral("error_box")).size(), 0);
        QCOMPARE(responder->shownOf(QStringLiteral("pago")).size(), 1);
        QCOMPARE(stored(), (QStringList{"1", "2", "1", "49", "19"}));   // once
        QCOMPARE(w->total_filas, 1);
        qvn::closeDatabase();   // before the network goes
    }
};

QTEST_MAIN(ServerConnectionTest)
#include "server_connection_test.moc"
