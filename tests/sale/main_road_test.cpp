// The main road, as a new seller walks it by keyboard: log in, open the sale
// window, scan, store two sales, close the sale window; both sales are then
// archived, the stock is lower, the close recorded and logged, and the ticket
// numbers are never handed out again. Every window runs modally for real and
// is answered by keys only.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>

#include "db/connection.h"
#include "sale/dravel.h"
#include "shell/Central.h"
#include "shell/Login_Mod.h"
#include "support/fixture.h"
#include "support/real_text.h"
#include "support/recording_printer.h"
#include "support/responder.h"

using namespace qvn::test;

namespace {

const qint64 kAgua = 7790001;
const qint64 kArroz = 7790003;

QWidget *focused()
{
    return QApplication::focusWidget();
}

void type(const QString &text)
{
    QTest::keyClicks(focused(), text);
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(focused(), key, modifiers);
}

// The window manager activates a window that is shown, and gives the main
// window back its activation when a modal window closes; the test runs
// without one (offscreen, or a bare X server), so it does that itself.
bool activeAgain(QWidget *window)
{
    window->activateWindow();
    return QTest::qWaitFor([window] { return window->isActiveWindow(); });
}

// Answers a modal window with keys once it is on screen, running it for real.
Responder::Handler byKeyboard(QStringList *seen, std::function<void()> keys)
{
    return [seen, keys = std::move(keys)](QDialog &d) {
        QTimer::singleShot(0, &d, [&d, seen, keys] {
            // On screen, active, and the focus in one of its boxes (without a
            // window manager nothing activates a new window by itself).
            d.activateWindow();
            if (!QTest::qWaitFor([&d] { return d.isActiveWindow() && focused() && focused()->window() == &d; }))
                return d.reject();
            *seen << d.objectName();
            keys();
        });
        return d.exec();
    };
}

}  // namespace

class MainRoadTest : public QObject {
    Q_OBJECT
private:
    Environment *env = nullptr;
    Responder *responder = nullptr;
    Central *central = nullptr;
    QStringList seen;   // the modal windows, in the order they came up

    // Scans the codes and closes the sale with Enter on the empty code box:
    // the payment window comes up, Enter closes it, and the ticket question
    // is answered with Enter (print) or Escape (no).
    void sell(const QStringList &codes, bool print)
    {
        responder->then(byKeyboard(&seen, [] { press(Qt::Key_Return); }));
        responder->then(byKeyboard(&seen, [print] { press(print ? Qt::Key_Return : Qt::Key_Escape); }));
        QVERIFY(activeAgain(central));
        for (const QString &code : codes) {
            type(code);
            press(Qt::Key_Return);
        }
        press(Qt::Key_Return);
    }

private slots:
    void init()
    {
        env = new Environment;
        env->freshDatabase();
        responder = new Responder;
        seen.clear();
        const int bebidas = addCategory(QStringLiteral("Bebidas"), 0);
        const int almacen = addCategory(QStringLiteral("Almacen"), 0);
        addProduct(kAgua, QStringLiteral("Agua mineral"), 1.5, bebidas, 40);
        addProduct(kArroz, QStringLiteral("Arroz largo"), 3.1, almacen, 20);
        addUser(QStringLiteral("ana"), QStringLiteral("ana2026"), 2, QStringLiteral("Perez Ana"));
        qvn::closeDatabase();   // the program opens it at start-up
    }
    void cleanup()
    {
        delete central;
        central = nullptr;
        delete responder;
        delete env;
    }

    void sellerSellsAndClosesTheBox()
    {
        RecordingPrinter printer;
        central = new Central;
        QVERIFY(central->CONECTED_BD);
        central->show();
        QVERIFY(activeAgain(central));

        // Log in: Ctrl+A, the name, Enter, the password, Enter.
        responder->then(byKeyboard(&seen, [] {
            type(QStringLiteral("ana"));
            press(Qt::Key_Return);
            type(QStringLiteral("ana2026"));
            press(Qt::Key_Return);
        }));
        QTest::keyClick(central, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(central->usu_nom, QStringLiteral("Perez Ana"));

        // The sale window: Ctrl+V; the focus waits in the code box.
        QVERIFY(activeAgain(central));
        QTest::keyClick(central, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(dravel::instance());
        QCOMPARE(focused(), dravel::instance()->tcodigo);

        sell({QString::number(kAgua), QString::number(kAgua), QString::number(kArroz)}, true);
        sell({QString::number(kArroz)}, false);
        QCOMPARE(countRows(QStringLiteral("ventas")), 2);
        QCOMPARE(printer.documentsEnded(), 1);
        const QList<qint64> tickets = {
            value(QStringLiteral("SELECT min(venta_id) FROM ventas")).toLongLong(),
            value(QStringLiteral("SELECT max(venta_id) FROM ventas")).toLongLong()};

        // Close the sale window by keyboard; the cash close comes up, Enter
        // leaves it.
        responder->then(byKeyboard(&seen, [] { press(Qt::Key_Return); }));
        QVERIFY(activeAgain(central));
        QCOMPARE(focused(), dravel::instance()->tcodigo);
        // The platform's key that closes a document window (Ctrl+F4, Ctrl+W).
        const QKeyCombination closeKey = QKeySequence::keyBindings(QKeySequence::Close).value(0)[0];
        QTest::keyClick(focused(), closeKey.key(), closeKey.keyboardModifiers());
        QCOMPARE(dravel::instance(), nullptr);
        QCOMPARE(seen, (QStringList{"Login", "pago", "msgbox", "pago", "msgbox", "Cierre_Caja"}));

        // Archived with their numbers, nothing left open, stock lowered.
        QCOMPARE(countRows(QStringLiteral("ventas")), 0);
        QCOMPARE(countRows(QStringLiteral("Pedido")), 0);
        QCOMPARE(value(onTestServer() ? QStringLiteral("SELECT string_agg(CAST(venta_id AS TEXT), ',' ORDER BY venta_id) "
                                                       "FROM ventas_historico")
                                      : QStringLiteral("SELECT group_concat(venta_id) FROM (SELECT venta_id FROM "
                                                       "ventas_historico ORDER BY venta_id)"))
                     .toString(),
                 QStringLiteral("%1,%2").arg(tickets[0]).arg(tickets[1]));
        QCOMPARE(countRows(QStringLiteral("Pedido_historico")), 3);
        QCOMPARE(value(QStringLiteral("SELECT cant FROM Productos WHERE Producto_ID = ?"), {kAgua}).toInt(), 38);
        QCOMPARE(value(QStringLiteral("SELECT cant FROM Productos WHERE Producto_ID = ?"), {kArroz}).toInt(), 18);

        // The close: 2 x 1,5 + 3,1 + 3,1 = 9,2, recorded, per category, logged.
        const QString seller = central->usuario_id;
        QCOMPARE(value(QStringLiteral("SELECT cierre_id || '|' || vendedor_id || '|' || %1 || '|' || cantidad "
                                      "FROM Cierre_Caja_Historial").arg(realText(QStringLiteral("Importe")))).toString(),
                 QStringLiteral("0|%1|9.2|4").arg(seller));
        QCOMPARE(value(onTestServer() ? QStringLiteral("SELECT string_agg(%1, ';' ORDER BY rubro_id) FROM Totalizadora_Cierre")
                                            .arg(realText(QStringLiteral("monto")))
                                      : QStringLiteral("SELECT group_concat(monto, ';') FROM (SELECT monto FROM "
                                                       "Totalizadora_Cierre ORDER BY rubro_id)"))
                     .toString(),
                 QStringLiteral("3.0;6.2"));
        QCOMPARE(value(QStringLiteral("SELECT monto FROM logs_vendedores WHERE tipo = 2 AND vendedor_id = ?"), {seller})
                     .toDouble(),
                 9.2);
        QVERIFY(central->itemEnabled(QStringLiteral("chgusu")));

        // A new box: the next sale gets a new ticket number.
        QVERIFY(activeAgain(central));
        QTest::keyClick(central, Qt::Key_V, Qt::ControlModifier);
        sell({QString::number(kAgua)}, false);
        QCOMPARE(value(QStringLiteral("SELECT venta_id FROM ventas")).toLongLong(), tickets[1] + 1);

        // Leaving the program with the sale window open closes that box first.
        responder->then(byKeyboard(&seen, [] { press(Qt::Key_Return); }));
        central->menuItem(QStringLiteral("salir"))->trigger();
        QVERIFY(!central->isVisible());
        QCOMPARE(countRows(QStringLiteral("ventas")), 0);
        QCOMPARE(countRows(QStringLiteral("ventas_historico")), 3);
        QCOMPARE(countRows(QStringLiteral("Cierre_Caja_Historial")), 2);
    }
};

QTEST_MAIN(MainRoadTest)
#include "main_road_test.moc"
