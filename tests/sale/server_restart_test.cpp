// The server restarted under an open till, as after an update or a power
// cut (pg_ctl restart, fast and immediate), and stopped for a while: the
// till opens its connection again by itself. After a restart the first
// scan, name search, product list, printed list and stored sale work with
// no message; while the server is stopped a scan says once, in the
// interface language, which server cannot be reached and that the sale
// stays on screen, and the lines stay; once it is back, the sale is stored
// once. The test restarts the test server itself, so it runs alone (see
// CMakeLists.txt); where the server cannot be driven from here it ends the
// till's connection instead, and says so.
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "db/errors.h"
#include "db/server/server_database.h"
#include "data/session.h"
#include "reports/listado_productos.h"
#include "reports/report_grid.h"
#include "sale/buscaNombres.h"
#include "sale/dravel.h"
#include "sale/pago.h"
#include "widgets/error_box.h"
#include "support/cola_and_pan.h"
#include "support/fixture.h"
#include "support/recording_printer.h"
#include "support/report_capture.h"
#include "support/report_window_driver.h"
#include "support/responder.h"
#include "support/sale_window.h"
#include "support/server_admin.h"
#include "support/server_control.h"

using namespace qvn::test;

class ServerRestartTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<Environment> env;
    std::unique_ptr<Responder> responder;
    std::unique_ptr<RecordingPrinter> printer;
    std::unique_ptr<TestServerControl> server;
    QMdiArea *area = nullptr;
    dravel *w = nullptr;
    QString database;

    void enter() { QTest::keyClick(w->tcodigo, Qt::Key_Return); }

    // Sales, lines, invoices and both products' stock, read on a connection
    // of its own.
    QStringList stored() const
    {
        QStringList out;
        for (const QString &sql : {QStringLiteral("SELECT count(*) FROM ventas"),
                                   QStringLiteral("SELECT count(*) FROM Pedido"),
                                   QStringLiteral("SELECT count(*) FROM facturas"),
                                   QStringLiteral("SELECT cant FROM Productos WHERE Producto_ID = %1").arg(kCola),
                                   QStringLiteral("SELECT cant FROM Productos WHERE Producto_ID = %1").arg(kPan)})
            out << readOnTestServer(sql, database).toString();
        return out;
    }

    QStringList lines() const
    {
        return {gridLine(w->Grilla, 1).join('|'), gridLine(w->Grilla, 2).join('|'), w->tpagar->text()};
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

    QStringList errorBoxes() const
    {
        QStringList out;
        for (const auto &shown : responder->shownOf(QStringLiteral("error_box")))
            out << shown.text;
        return out;
    }

private slots:
    void init()
    {
        if (!onTestServer())
            QSKIP("A restarted server: runs on the server.");
        env = std::make_unique<Environment>();
        env->freshDatabase();
        responder = std::make_unique<Responder>();
        printer = std::make_unique<RecordingPrinter>();
        qvn::setErrorReporter([](const QString &m) { error_box::mostrar(m); });
        startColaAndPanTill();
        database = qvn::currentServer().database;
        server = std::make_unique<TestServerControl>(database);
        if (!server->drivesTheCluster())
            qWarning("The server is not restarted: %s; the till's connection is ended instead.",
                     qPrintable(server->whyNot()));
        QVERIFY((w = openSaleWindow(area)));
    }
    void cleanup()
    {
        server.reset();   // a stopped server starts again
        if (buscaNombres::instance())
            delete buscaNombres::instance();
        delete area;
        area = nullptr;
        qvn::setErrorReporter({});
        setTillLanguage(1);
        printer.reset();
        responder.reset();
        env.reset();
    }

    void worksAtTheFirstTryAfterARestart_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("work");
        for (const char *mode : {"immediate", "fast"})
            for (const char *work : {"scan", "name search", "product list", "printed list", "store"})
                QTest::addRow("%s, %s", mode, work) << QString::fromLatin1(mode) << QString::fromLatin1(work);
    }
    void worksAtTheFirstTryAfterARestart()
    {
        QFETCH(QString, mode);
        QFETCH(QString, work);
        scan(w, QString::number(kCola));   // the connection has served the till
        QCOMPARE(w->total_filas, 2);
        ReportsToPdf toPdf(env->root() + QStringLiteral("/pdf"));
        QPointer<listado_productos> list;
        if (work == QLatin1String("printed list"))
            list = listado_productos::open(area);

        const QString restarted = server->restart(mode);
        QVERIFY2(restarted.isEmpty(), qPrintable(restarted));
        responder->clear();

        if (work == QLatin1String("scan")) {
            scan(w, QString::number(kPan));
            QCOMPARE(errorBoxes(), QStringList());
            QCOMPARE(w->total_filas, 3);
            QCOMPARE(gridLine(w->Grilla, 2).value(0), QString::number(kPan));
        } else if (work == QLatin1String("name search")) {
            buscaNombres *search = buscaNombres::open();
            QTest::keyClicks(search->tnom, QStringLiteral("col"));
            QCOMPARE(search->Adodc1->rowCount(), 1);
            QCOMPARE(search->Adodc1->index(0, 1).data().toString(), QStringLiteral("Cola"));
        } else if (work == QLatin1String("product list")) {
            list = listado_productos::open(area);
            QVERIFY(list);
            QCOMPARE(gridColumn(list->DataGrid1, 1), (QStringList{"Cola", "Pan"}));
        } else if (work == QLatin1String("printed list")) {
            QVERIFY(list);
            QTest::mouseClick(list->bImpresione, Qt::LeftButton);
            QCOMPARE(errorBoxes(), QStringList());
            QCOMPARE(toPdf.files().size(), 1);
            const QString printed = pdfText(toPdf.files().constFirst());
            QVERIFY2(printed.contains(QStringLiteral("Cola")) && printed.contains(QStringLiteral("Pan")),
                     qPrintable(printed));
            // The one notice: where the file was written.
            const auto notices = responder->shownOf(QStringLiteral("msgbox"));
            QCOMPARE(notices.size(), 1);
            QVERIFY2(notices.first().text.contains(QFileInfo(toPdf.files().constFirst()).fileName()),
                     qPrintable(notices.first().text));
            responder->clear();
        } else {
            closeNextPago();
            enter();
            QCOMPARE(responder->shownOf(QStringLiteral("pago")).size(), 1);
            QCOMPARE(stored(), (QStringList{"1", "1", "1", "49", "20"}));
            QCOMPARE(w->total_filas, 1);
        }
        QCOMPARE(errorBoxes(), QStringList());
        QCOMPARE(responder->shownOf(QStringLiteral("msgbox")).size(), 0);
    }

    // The server stopped: a scan says so once, and the lines stay; a close
    // of the sale says it was not stored. Back: the sale is stored once.
    void stoppedServerKeepsTheSale_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("scanned");   // the scan's notice
        QTest::addColumn<QString>("closed");    // the close's notice
        const QString reasonEs = QStringLiteral("no se puede llegar al servidor (esta detenido o no escucha en ese puerto)");
        const QString reasonEn = QStringLiteral("the server cannot be reached (it is stopped or does not listen on that port)");
        QTest::newRow("Spanish")
            << 1
            << QStringLiteral("Sin conexion con el servidor '%1', puerto %2, base de datos '%3': ") + reasonEs
                   + QStringLiteral(". La venta sigue en pantalla: vuelva a intentarlo cuando el servidor responda.")
            << QStringLiteral("Sin conexion con el servidor '%1', puerto %2, base de datos '%3': ") + reasonEs
                   + QStringLiteral(". La venta no se guardo y sigue en pantalla: cuando el servidor vuelva a "
                                    "responder, cierrela de nuevo.");
        QTest::newRow("English")
            << 2
            << QStringLiteral("No connection to server '%1', port %2, database '%3': ") + reasonEn
                   + QStringLiteral(". The sale stays on screen: try again when the server answers.")
            << QStringLiteral("No connection to server '%1', port %2, database '%3': ") + reasonEn
                   + QStringLiteral(". The sale was not stored and stays on screen: when the server answers again, "
                                    "close it once more.");
    }
    void stoppedServerKeepsTheSale()
    {
        QFETCH(int, lang);
        QFETCH(QString, scanned);
        QFETCH(QString, closed);
        setTillLanguage(lang);
        scan(w, QString::number(kCola));
        scan(w, QString::number(kPan));
        const QStringList onScreen = lines();
        QCOMPARE(w->total_filas, 3);

        const QString stopped = server->stop();
        QVERIFY2(stopped.isEmpty(), qPrintable(stopped));
        const qvn::ServerAddress address = qvn::currentServer();
        const auto expected = [&](const QString &text) {
            return text.arg(address.host.isEmpty() ? QStringLiteral("localhost") : address.host)
                .arg(address.port)
                .arg(address.database);
        };
        const auto check = [&](const QString &text) {
            const QStringList boxes = errorBoxes();
            QCOMPARE(boxes.size(), 1);
            if (server->drivesTheCluster()) {
                QCOMPARE(boxes.first(), expected(text));
            } else {   // the reason is the server's refusal of the database
                const QString lead = expected(text).section(QStringLiteral(": "), 0, 0);
                QVERIFY2(boxes.first().startsWith(lead), qPrintable(boxes.first()));
            }
            QCOMPARE(lines(), onScreen);
            QCOMPARE(w->total_filas, 3);
        };

        responder->clear();
        scan(w, QString::number(kCola));
        check(scanned);

        w->tcodigo->clear();
        responder->clear();
        enter();   // closes the sale: it cannot be stored
        check(closed);
        QCOMPARE(responder->shownOf(QStringLiteral("pago")).size(), 0);

        const QString started = server->start();
        QVERIFY2(started.isEmpty(), qPrintable(started));
        QCOMPARE(stored(), (QStringList{"0", "0", "0", "50", "20"}));
        responder->clear();
        closeNextPago();
        enter();
        QCOMPARE(errorBoxes(), QStringList());
        QCOMPARE(responder->shownOf(QStringLiteral("pago")).size(), 1);
        QCOMPARE(stored(), (QStringList{"1", "2", "1", "49", "19"}));
        QCOMPARE(w->total_filas, 1);
    }
};

QTEST_MAIN(ServerRestartTest)
#include "server_restart_test.moc"
