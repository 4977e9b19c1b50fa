// A write that fails tells the user only after its rollback: while the
// message is on screen, another till can write (its sale does not wait on a
// lock held by a dialog nobody has read yet). Every failure still reaches the
// user once, and nothing of the write lands.
#include <QTest>
#include <functional>

#include "widgets/boletas.h"
#include "widgets/factura.h"
#include "widgets/price_change.h"
#include "widgets/products.h"
#include "data/work_tables.h"
#include "support/other_till.h"
#include "support/ticket_rows.h"
#include "support/triggers.h"
#include "support/window_test.h"
#include "widgets/shown.h"

using namespace qvn::test;

namespace {

using Write = std::function<bool()>;

// Everything the writes below could change.
QStringList state()
{
    // Each of the four tables adds one line "name: count" after the lines snapshot() gives, so
    // failedWrites can compare the whole state with a single QCOMPARE; a row added or removed in
    // any of them changes a count.
    QStringList out = snapshot();
    for (const char *table : {"producto", "Lote_Producto", "temp_factura", "Rubros"})
        out << QStringLiteral("%1: %2").arg(QLatin1String(table)).arg(countRows(QLatin1String(table)));
    return out;
}

}  // namespace

// Needed so QTest::addColumn<Write> and QFETCH can carry the std::function through the data table.
Q_DECLARE_METATYPE(Write)

class MessageAfterRollbackTest : public WindowTest {
    Q_OBJECT

private slots:
    // Ticket 12 added here is the one the invoice rows below write from, through GuardoFactura(12,
    // ...) and InsertoFacturaTemporal(12); the session user is set to the seller before the ticket
    // is added with that seller.
    void init()
    {
        start(0);
        const int seller = addGroceryShop();
        qvn::session().usuario_id = QString::number(seller);
        addTicket(false, 12, 40, seller, QStringLiteral("2026-12-01 10:15:00"), {{kBread, 2, 5, 5, 0}});
    }
    void cleanup()
    {
        finish();
    }

    void failedWrites_data()
    {
        QTest::addColumn<QString>("fault");   // run before the write; empty: none
        QTest::addColumn<Write>("write");
        QTest::addColumn<QString>("message");   // a part of the message shown

        const QString bread = QString::number(kBread);
        // Captures the code as text by value, so the two intake rows share one call; only their
        // fault differs.
        const Write intake = [bread] {
            return Insertolotes(bread, 0, qvn::Money::fromCents(400), QStringLiteral("01/01/2100"), 5, QStringLiteral("12/12/2026"), 0);
        };
        QTest::newRow("intake refused by the database")
            << "CREATE TRIGGER refuse BEFORE INSERT ON Lote_Producto BEGIN SELECT RAISE(ABORT, 'lote rechazado'); END"
            << intake << "lote rechazado";
        // No trigger here: the fault removes the product itself, so Insertolotes fails its own
        // check, and only the function's name is expected in the message.
        QTest::newRow("intake of a product deleted meanwhile")
            << "DELETE FROM Productos WHERE Producto_ID = " + bread << intake << "Insertolotes";

        QTest::newRow("new product refused by the database")
            << "CREATE TRIGGER refuse BEFORE INSERT ON Productos BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"
            << Write([] { return InsertoPrecioBD(QStringLiteral("1234"), QStringLiteral("Yerba"), qvn::Money::fromCents(500), QStringLiteral("1"), 2); })
            << "disco lleno";

        const Write priceChange = [] { return CambioPrecios(10, true, std::nullopt); };
        QTest::newRow("price change refused by the database")
            << "CREATE TRIGGER refuse BEFORE UPDATE ON Productos BEGIN SELECT RAISE(ABORT, 'precio bloqueado'); END"
            << priceChange << "precio bloqueado";
        // The fault is empty, so no setup runs; category 999 does not exist when the price change
        // runs.
        QTest::newRow("price change of a category deleted meanwhile")
            << "" << Write([] { return CambioPrecios(10, true, 999); }) << "ya no existe";

        const Write invoice = [] {
            DatosComprador buyer;
            buyer.razon_social = QStringLiteral("Kiosco Sur");
            return GuardoFactura(12, buyer);
        };
        QTest::newRow("invoice data refused by the database")
            << "CREATE TRIGGER refuse BEFORE INSERT ON facturas BEGIN SELECT RAISE(ABORT, 'factura bloqueada'); END"
            << invoice << "factura bloqueada";
        QTest::newRow("invoice copy refused by the database")
            << "CREATE TRIGGER refuse BEFORE INSERT ON temp_factura BEGIN SELECT RAISE(ABORT, 'copia bloqueada'); END"
            << invoice << "copia bloqueada";
        // Same trigger as the row above, reached here by calling the work-table write directly
        // instead of through GuardoFactura.
        QTest::newRow("invoice work table refused by the database")
            << "CREATE TRIGGER refuse BEFORE INSERT ON temp_factura BEGIN SELECT RAISE(ABORT, 'copia bloqueada'); END"
            << Write([] { return InsertoFacturaTemporal(12); }) << "copia bloqueada";
        QTest::newRow("report work table refused by the database")
            << "CREATE TRIGGER refuse BEFORE INSERT ON Rubros BEGIN SELECT RAISE(ABORT, 'tabla bloqueada'); END"
            << Write([] {
                   // The trigger fires on the INSERT, the second statement, so the DELETE has
                   // already run when the failure comes; the Rubros count in state() shows whether
                   // the whole refill was taken back.
                   return qvn::shown(qvn::refillWorkTable({{QStringLiteral("DELETE FROM Rubros WHERE rubro_id < 0"), {}},
                                                {QStringLiteral("INSERT INTO Rubros (descripcion) VALUES ('x')"), {}}}));
               })
            << "tabla bloqueada";
    }
    void failedWrites()
    {
        QFETCH(QString, fault);
        QFETCH(Write, write);
        QFETCH(QString, message);
        if (!fault.isEmpty())
            execTrigger(fault);
        // Taken after the fault is set up, so a deleted product or an added trigger belongs to the
        // baseline and only the write's own changes are compared.
        const QStringList before = state();
        QList<bool> othersCouldWrite;
        // Runs while the message dialog is up. It records whether another connection to the same
        // file could write at that moment, so a false here means the failed write still held its
        // lock while the user was being told.
        responder->then([&](QDialog &) {
            othersCouldWrite << otherTillCanWrite(env->databasePath());
            return 0;
        });

        QVERIFY(!write());

        // One entry means the handler ran for exactly one dialog, and true means the other till's
        // write went through at that time.
        QCOMPARE(othersCouldWrite, QList<bool>{true});
        QCOMPARE(responder->shown().size(), 1);
        // On failure the shown text is printed, to see which message came instead.
        QVERIFY2(responder->shown().first().text.contains(message), qPrintable(responder->shown().first().text));
        QCOMPARE(state(), before);
    }
};

// QTEST_MAIN rather than the GUI-less macro, as the writes under test show dialogs.
QTEST_MAIN(MessageAfterRollbackTest)
#include "message_after_rollback_test.moc"
