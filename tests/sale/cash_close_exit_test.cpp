// Every close of the sale window runs the cash close, and the window finishes
// closing only after it; leaving the program with the sale window open runs
// the close first.
#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QTest>

#include "db/connection.h"
#include "sale/Cierre_Caja.h"
#include "sale/buscaNombres.h"
#include "sale/dravel.h"
#include "shell/Central.h"
#include "shell/Login_Mod.h"
#include "support/fixture.h"
#include "support/responder.h"

using namespace qvn::test;

namespace {

constexpr qint64 kSeller = 4;

void addOpenSale(qint64 order)
{
    exec(QStringLiteral("INSERT INTO Pedido (Pedido_ID, Producto_ID, Lote_ID, cantidad, importe, precio_momento, "
                        "desc_momento, precio_costo) VALUES (?, 7790001, 0, 2, 1.5, 1.5, 0, 1)"),
         {order});
    exec(QStringLiteral("INSERT INTO ventas (pedido_id, vendedor_id, fecha_venta, Total_Factura, Total_Costo) "
                        "VALUES (?, ?, '2026-12-10 10:00:00', 3, 2)"),
         {order, kSeller});
}

// What was true while the cash close was on screen.
struct DuringClose {
    bool shown = false;
    bool saleWindowStillOpen = false;
    bool mainWindowVisible = false;
    bool dravelOpen = true;
    int openSales = -1;
};

}  // namespace

class CashCloseExitTest : public QObject {
    Q_OBJECT
private:
    Environment *env = nullptr;
    Responder *responder = nullptr;
    QPointer<Central> central;
    DuringClose during;

    void expectClose()
    {
        during = DuringClose();
        responder->then([this](QDialog &d) {
            during.shown = d.objectName() == QLatin1String("Cierre_Caja");
            during.saleWindowStillOpen = dravel::instance() && dravel::instance()->isVisible();
            during.mainWindowVisible = central && central->isVisible();
            during.dravelOpen = qvn::session().dravelOpen;
            during.openSales = countRows(QStringLiteral("ventas"));
            return 0;
        });
    }

    // Runs the event loop as the program does, starting with the action; the
    // loop ends when the last window closes. A guard ends a loop that would
    // never end with code 2.
    int runProgram(const std::function<void()> &action)
    {
        QTimer::singleShot(0, this, action);
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, qApp, [] { qApp->exit(2); });
        guard.start(30000);
        const int code = qApp->exec();
        guard.stop();
        return code;
    }

    void checkArchived()
    {
        QCOMPARE(countRows(QStringLiteral("ventas")), 0);
        QCOMPARE(countRows(QStringLiteral("ventas_historico")), 2);
        QCOMPARE(countRows(QStringLiteral("Pedido_historico")), 2);
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM logs_vendedores WHERE tipo = 2 AND monto = 6")).toInt(), 1);
    }

private slots:
    void init()
    {
        env = new Environment;
        env->freshDatabase();
        responder = new Responder;
        addProduct(7790001, QStringLiteral("Agua"), 1.5, addCategory(QStringLiteral("Bebidas"), 0), 10);
        addOpenSale(1);
        addOpenSale(2);
        central = new Central;
        central->usuario_id = QString::number(kSeller);
        central->usu_nom = QStringLiteral("Perez Ana");
        central->perfil = QStringLiteral("2");
        central->habilitotodo(QStringLiteral("2"));
        central->show();
        QVERIFY(QTest::qWaitForWindowExposed(central));
        central->menuItem(QStringLiteral("ventas"))->trigger();
        QVERIFY(dravel::instance());
        QVERIFY(!central->itemEnabled(QStringLiteral("chgusu")));
    }
    void cleanup()
    {
        delete central;
        if (buscaNombres::instance())
            delete buscaNombres::instance();
        delete responder;
        delete env;
    }

    // The sale window's close box: the close shows while the sale window is
    // still there; it finishes closing afterwards.
    void closingTheSaleWindow()
    {
        expectClose();
        dravel::instance()->close();
        QVERIFY(during.shown);
        QVERIFY(during.saleWindowStillOpen);
        QVERIFY(!during.dravelOpen);
        QCOMPARE(during.openSales, 0);
        QCOMPARE(dravel::instance(), nullptr);
        QVERIFY(central->isVisible());
        QVERIFY(central->itemEnabled(QStringLiteral("chgusu")));
        checkArchived();

        // The next sale window starts a new box: closing it closes a box of 0.
        central->menuItem(QStringLiteral("ventas"))->trigger();
        expectClose();
        dravel::instance()->close();
        QVERIFY(during.shown);
        QCOMPARE(value(QStringLiteral("SELECT Importe FROM Cierre_Caja_Historial WHERE cierre_id = 1")).toDouble(), 0.0);
    }

    // "SALIR" and the main window's close box with the sale window open: the
    // close runs first, then the program ends.
    void leavingTheProgram_data()
    {
        QTest::addColumn<bool>("bySalir");
        QTest::newRow("SALIR") << true;
        QTest::newRow("close box") << false;
    }
    void leavingTheProgram()
    {
        QFETCH(bool, bySalir);
        expectClose();
        const int exitCode = runProgram([&] {
            if (bySalir)
                central->menuItem(QStringLiteral("salir"))->trigger();
            else
                central->close();
        });
        QCOMPARE(exitCode, 0);
        QVERIFY(during.shown);
        QVERIFY(during.mainWindowVisible);
        QVERIFY(during.saleWindowStillOpen);
        QVERIFY(!central->isVisible());
        checkArchived();
    }

    // "SALIR" with the product search open: the close runs, the main window
    // goes, and the program ends only when the search is closed.
    void leavingWithTheSearchOpen()
    {
        central->menuItem(QStringLiteral("serc"))->trigger();
        QPointer<buscaNombres> search = buscaNombres::instance();
        QVERIFY(search && search->isVisible());

        expectClose();
        bool runningAfterSalir = false;
        bool searchShown = false;
        const int exitCode = runProgram([&] {
            central->menuItem(QStringLiteral("salir"))->trigger();
            QTimer::singleShot(0, this, [&] {
                runningAfterSalir = true;
                delete central;   // the program deletes its main window when it closes
                searchShown = search && search->isVisible();
                if (search)
                    search->close();
            });
        });
        QCOMPARE(exitCode, 0);
        QVERIFY(during.shown);
        checkArchived();
        QVERIFY(runningAfterSalir);
        QVERIFY(searchShown);
    }
};

QTEST_MAIN(CashCloseExitTest)
#include "cash_close_exit_test.moc"
