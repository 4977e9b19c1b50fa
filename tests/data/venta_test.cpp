// Storing a sale: order and ticket numbers, the rows written, and a failure
// at any point leaving the database exactly as it was.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include "data/Funciones.h"
#include "db/connection.h"
#include "db/errors.h"
#include "db/server/server_database.h"
#include "widgets/venta.h"
#include "platform/regional.h"
#include "widgets/error_box.h"
#include "support/fixture.h"
#include "support/responder.h"
#include "support/triggers.h"

using qvn::SaleLineValues;
using qvn::test::exec;
using qvn::test::snapshot;
using qvn::test::value;

namespace {

// A line as the sale holds it, from the texts the sale window shows.
SaleLineValues line(const char *code, const char *description, const char *quantity, const char *price,
                    const char *discount, const char *total)
{
    // Texts such as "1,99" go through qvn::parseNumber, the parser the program uses for shown
    // numbers.
    const auto number = [](const char *text) { return qvn::parseNumber(QString::fromLatin1(text)).value(); };
    Q_UNUSED(discount);   // the list price less the price charged
    // The unit price charged is derived as total / quantity. For ("2", "10", "2", "18") that gives
    // 18 / 2 = 9, while 10 stays as the list price. The discount text is dropped because it
    // follows from the other two.
    return SaleLineValues{QByteArray(code).toLongLong(), QString::fromUtf8(description),
                          QByteArray(quantity).toLongLong(), qvn::Money::fromAmount(number(price)),
                          qvn::Money::fromAmount(number(total) / number(quantity))};
}

}  // namespace

class VentaTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Each test gets a fresh environment, database and responder. Errors are routed to
        // error_box::mostrar, so every failure appears among the responder's shown messages.
        m_env = std::make_unique<qvn::test::Environment>();
        m_env->freshDatabase();
        m_responder = std::make_unique<qvn::test::Responder>();
        qvn::setErrorReporter([](const QString &m) { error_box::mostrar(m); });
        qvn::session().lang = 1;
        // In order, the arguments are code, name, price, category, stock and cost. Stock 3 and 50
        // are what storesEveryRow counts down, costs 6.5 and 0.8 are what the cost totals add up,
        // and the product with cost 0 serves the cost tests.
        const int drinks = qvn::test::addCategory(QStringLiteral("Bebidas"), 10);
        qvn::test::addProduct(7790001, QStringLiteral("Cola"), 10, drinks, 3, 6.5);
        qvn::test::addProduct(7790002, QStringLiteral("Chicle"), 1.99, drinks, 50, 0.8);
        qvn::test::addProduct(7790003, QStringLiteral("Muestra"), 5, drinks, 10, 0);
    }
    void cleanup()
    {
        // The reporter is detached before the responder and the environment are destroyed, so no
        // message goes to a torn-down responder.
        qvn::setErrorReporter({});
        m_responder.reset();
        m_env.reset();
    }

    void maxPedido_data()
    {
        QTest::addColumn<int>("open");       // 0: none
        QTest::addColumn<int>("archived");
        QTest::addColumn<double>("next");
        QTest::newRow("both empty") << 0 << 0 << 1.0;
        QTest::newRow("archive only") << 0 << 57 << 58.0;
        QTest::newRow("open larger") << 60 << 57 << 61.0;
        QTest::newRow("archive larger") << 12 << 57 << 58.0;
    }
    // maxPedido gives one more than the largest Pedido_ID across Pedido and Pedido_historico, or 1
    // when both are empty. Open 60 and archived 57 give 61; open 12 and archived 57 give 58.
    void maxPedido()
    {
        QFETCH(int, open);
        QFETCH(int, archived);
        QFETCH(double, next);
        if (open)
            exec(QStringLiteral("INSERT INTO Pedido (Pedido_ID, Producto_ID, cantidad) VALUES (?, 1, 1)"), {open});
        if (archived)
            exec(QStringLiteral("INSERT INTO Pedido_historico (Pedido_ID, Producto_ID, cantidad) VALUES (?, 1, 1)"),
                 {archived});
        const qvn::Result<double> number = ::maxPedido();
        QVERIFY2(number.ok(), qPrintable(number.failure));
        QCOMPARE(*number, next);
    }

    void ticketNumbers()
    {
        // MAX_venta on an empty ventas table gives 1, and after ticket 41 it gives 42.
        // VentaDePedido finds ticket 41 for order 9 without a message, but for the unknown order
        // 10 it returns 0 and shows the Ventas error text.
        QCOMPARE(MAX_venta(), 1.0);
        exec(QStringLiteral("INSERT INTO ventas (venta_id, pedido_id, vendedor_id) VALUES (41, 9, 1)"));
        QCOMPARE(MAX_venta(), 42.0);
        QCOMPARE(VentaDePedido(9), 41.0);
        QVERIFY(m_responder->shown().isEmpty());
        QCOMPARE(VentaDePedido(10), 0.0);
        QCOMPARE(m_responder->texts(),
                 QStringList{QStringLiteral("Error en la Funcion Ventas. Comunique el mensaje al Administrador")});

        // Ventas fills the order and seller of ticket 41 through its reference arguments.
        qint16 pedido = 0, vendedor = 0;
        QString fecha;
        ::Ventas(41, pedido, vendedor, fecha);
        QCOMPARE(pedido, qint16(9));
        QCOMPARE(vendedor, qint16(1));
    }

    void costPrice()
    {
        // PrecioCosto reads precio_promo. A missing product is a success with 0, but a NULL cost
        // on an existing product is a failure, unlike storeSale, which sells such a product at
        // cost 0 (costZeroSells).
        const qvn::Result<double> cost = PrecioCosto(7790001);
        QVERIFY(cost.ok());
        QCOMPARE(*cost, 6.5);
        const qvn::Result<double> none = PrecioCosto(1234);   // no such product
        QVERIFY(none.ok());
        QCOMPARE(*none, 0.0);
        exec(QStringLiteral("UPDATE Productos SET precio_promo = NULL WHERE Producto_ID = 7790001"));
        QVERIFY(!PrecioCosto(7790001).ok());
    }

    void numVenta_data()
    {
        // numVenta pads the ticket to six digits. Tickets with seven or more digits, and ticket 0,
        // give an empty text.
        QTest::addColumn<qint64>("ticket");
        QTest::addColumn<QString>("text");
        QTest::newRow("7") << qint64(7) << "000007";
        QTest::newRow("4 digits") << qint64(1234) << "001234";
        QTest::newRow("5 digits") << qint64(12345) << "012345";
        QTest::newRow("6 digits") << qint64(999999) << "999999";
        QTest::newRow("7 digits") << qint64(1000000) << "";
        QTest::newRow("0") << qint64(0) << "";
    }
    void numVenta()
    {
        QFETCH(qint64, ticket);
        QFETCH(QString, text);
        QCOMPARE(qvn::numVenta(ticket), text);
    }

    // 2 x 10 with 10 % discount and 1 x 1,99 without; the stock of the first
    // product (3) goes to 1, and another sale of 5 takes it below zero.
    void storesEveryRow()
    {
        // Archived order 57 makes this sale's order 58, by the maxPedido rule. The ticket is 1
        // because ventas is empty.
        exec(QStringLiteral("INSERT INTO Pedido_historico (Pedido_ID, Producto_ID, cantidad) VALUES (57, 1, 1)"));
        const auto sale = qvn::storeSale({line("7790001", "Cola", "2", "10", "2", "18"),
                                          line("7790002", "Chicle", "1", "1,99", "0", "1,99")},
                                         QStringLiteral("3"));
        QVERIFY(sale.ok());
        QVERIFY(m_responder->shown().isEmpty());
        QCOMPARE(sale->order, qint64(58));
        QCOMPARE(sale->ticket, qint64(1));

        QSqlQuery q = qvn::Statement::run(QStringLiteral(
            "SELECT Pedido_ID, Producto_ID, Lote_ID, cantidad, importe, precio_momento, desc_momento, precio_costo "
            "FROM Pedido ORDER BY rowid"));
        QVERIFY(q.next());
        // For the first line, Lote_ID stays NULL and importe is the unit price charged (18 / 2 =
        // 9). precio_momento is the list price 10, desc_momento is 2 × 10 − 18 = 2, and
        // precio_costo is the unit cost 6.5.
        QCOMPARE(q.value(0).toLongLong(), 58);
        QCOMPARE(q.value(1).toLongLong(), 7790001);
        QVERIFY(q.value(2).isNull());
        QCOMPARE(q.value(3).toInt(), 2);
        QCOMPARE(q.value(4).toDouble(), 9.0);
        QCOMPARE(q.value(5).toDouble(), 10.0);
        QCOMPARE(q.value(6).toDouble(), 2.0);
        QCOMPARE(q.value(7).toDouble(), 6.5);
        QVERIFY(q.next());
        QCOMPARE(q.value(1).toLongLong(), 7790002);
        QCOMPARE(q.value(3).toInt(), 1);
        QCOMPARE(q.value(4).toDouble(), 1.99);
        QCOMPARE(q.value(6).toDouble(), 0.0);
        QCOMPARE(q.value(7).toDouble(), 0.8);
        QVERIFY(!q.next());

        q = qvn::Statement::run(QStringLiteral(
            "SELECT venta_id, pedido_id, vendedor_id, fecha_venta, Total_Factura, Total_Costo FROM ventas"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toLongLong(), 1);
        QCOMPARE(q.value(1).toLongLong(), 58);
        QCOMPARE(q.value(2).toLongLong(), 3);
        // fecha_venta is stored as "yyyy-MM-dd HH:mm:ss" text, and it must be within a minute of
        // the test's clock.
        const QDateTime stored = QDateTime::fromString(q.value(3).toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QVERIFY(stored.isValid());
        QVERIFY(qAbs(stored.secsTo(QDateTime::currentDateTime())) < 60);
        // Total_Factura is 2 × 9 + 1,99 = 19,99 and Total_Costo is 2 × 6,5 + 1 × 0,8 = 13,8.
        QCOMPARE(q.value(4).toDouble(), 19.99);
        QCOMPARE(q.value(5).toDouble(), 13.8);
        QVERIFY(!q.next());

        q = qvn::Statement::run(QStringLiteral("SELECT venta_id, tipo_imp, num_venta, razon_social FROM facturas"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toLongLong(), 1);
        // The invoice row has tipo_imp 1, the six-digit form of the ticket and no razon_social.
        QCOMPARE(q.value(1).toInt(), 1);
        QCOMPARE(q.value(2).toString(), QStringLiteral("000001"));
        QVERIFY(q.value(3).isNull());
        QVERIFY(!q.next());

        // Stock drops by each line's quantity: 3 − 2 = 1 and 50 − 1 = 49.
        QCOMPARE(value(QStringLiteral("SELECT cant FROM Productos WHERE Producto_ID = 7790001")).toInt(), 1);
        QCOMPARE(value(QStringLiteral("SELECT cant FROM Productos WHERE Producto_ID = 7790002")).toInt(), 49);

        // Selling 5 from a stock of 1 is not stopped and leaves −4. Order and ticket both advance
        // by one.
        const auto second = qvn::storeSale({line("7790001", "Cola", "5", "10", "0", "50")}, QStringLiteral("3"));
        QVERIFY(second.ok());
        QCOMPARE(second->order, qint64(59));
        QCOMPARE(second->ticket, qint64(2));
        QCOMPARE(value(QStringLiteral("SELECT cant FROM Productos WHERE Producto_ID = 7790001")).toInt(), -4);
        QCOMPARE(value(QStringLiteral("SELECT num_venta FROM facturas WHERE venta_id = 2")).toString(),
                 QStringLiteral("000002"));
    }

    // The ticket is the number the database gave the header, also when the
    // numbers left by archived sales are larger than the open ones.
    void ticketFromInsertedRow()
    {
        // Inserting and then deleting ticket 90 leaves ventas empty, where MAX_venta would give 1.
        // The ticket must still be 91, the number the database gave the header, and facturas must
        // carry the same number.
        exec(QStringLiteral("INSERT INTO ventas (venta_id, pedido_id, vendedor_id) VALUES (90, 1, 1)"));
        exec(QStringLiteral("DELETE FROM ventas"));
        const auto sale = qvn::storeSale({line("7790002", "Chicle", "1", "1,99", "0", "1,99")}, QStringLiteral("1"));
        QVERIFY(sale.ok());
        QCOMPARE(sale->ticket, qint64(91));
        QCOMPARE(value(QStringLiteral("SELECT venta_id FROM facturas")).toLongLong(), 91);
    }

    // A product whose cost price is 0, or that has none, sells with cost 0.
    void costZeroSells_data()
    {
        QTest::addColumn<QString>("cost");
        QTest::newRow("0") << "0";
        QTest::newRow("none") << "NULL";
    }
    void costZeroSells()
    {
        QFETCH(QString, cost);
        // The text is placed into the statement unquoted, so "NULL" stores a SQL NULL rather than
        // a string.
        exec(QStringLiteral("UPDATE Productos SET precio_promo = %1 WHERE Producto_ID = 7790003").arg(cost));
        const auto sale = qvn::storeSale({line("7790003", "Muestra", "2", "5", "0", "10")}, QStringLiteral("1"));
        QVERIFY(sale.ok());
        QCOMPARE(value(QStringLiteral("SELECT precio_costo FROM Pedido")).toDouble(), 0.0);
        QCOMPARE(value(QStringLiteral("SELECT Total_Costo FROM ventas")).toDouble(), 0.0);
    }

    // A line's cost is its quantity times the unit cost, rounded to the cent
    // once per line (3 x 0,125 = 0,375 -> 0,38), never the unit cost rounded
    // first (0,13 x 3 = 0,39); the sale's cost total adds up the lines.
    void costTotalIsRoundedPerLine_data()
    {
        QTest::addColumn<QString>("unitCost");
        QTest::addColumn<int>("quantity");
        QTest::addColumn<double>("total");
        QTest::newRow("0,125 x 3") << "0.125" << 3 << 0.38;
        QTest::newRow("0,335 x 3") << "0.335" << 3 << 1.01;
        QTest::newRow("1,005 x 1") << "1.005" << 1 << 1.01;
    }
    void costTotalIsRoundedPerLine()
    {
        QFETCH(QString, unitCost);
        QFETCH(int, quantity);
        QFETCH(double, total);
        exec(QStringLiteral("UPDATE Productos SET precio_promo = %1 WHERE Producto_ID = 7790003").arg(unitCost));
        // The amount is quantity × 5, so the unit price stays 5. The Chicle line adds 0,8 of cost,
        // hence total + 0.8. With 0,335 × 3 = 1,005 the line cost is 1,01.
        const QByteArray units = QByteArray::number(quantity);
        const QByteArray amount = QByteArray::number(quantity * 5);
        const auto sale = qvn::storeSale({line("7790003", "Muestra", units.constData(), "5", "0", amount.constData()),
                                          line("7790002", "Chicle", "1", "1,99", "0", "1,99")},
                                         QStringLiteral("1"));
        QVERIFY(sale.ok());
        QCOMPARE(value(QStringLiteral("SELECT Total_Costo FROM ventas")).toDouble(), total + 0.8);
    }

    void failureChangesNothing_data()
    {
        QTest::addColumn<QString>("setup");      // a statement run before storing
        QTest::addColumn<QString>("message");    // the start of the one message shown
        QTest::addColumn<QString>("detail");     // a part of it

        // The first text starts a message raised by the sale's own checks; the second starts one
        // raised when a statement fails.
        const QString store = QStringLiteral("Se Produjo un Error en el Modulo<Ventas.ProcesoVenta2>. Descripcion:");
        const QString sql = QStringLiteral(
            "Error ejecutando un SQL, comuniqueselo al Administrador del Sistema. Linea de Error: ");
        // Each row makes a different step fail. The product is missing when its line is checked,
        // or a trigger refuses the header, the invoice, or only the second line after the first
        // was written.
        QTest::newRow("product deleted meanwhile")
            << "DELETE FROM Productos WHERE Producto_ID = 7790002" << store << "7790002";
        QTest::newRow("header refused")
            << "CREATE TRIGGER refuse BEFORE INSERT ON ventas BEGIN SELECT RAISE(ABORT, 'ventas bloqueada'); END"
            << sql << "ventas bloqueada";
        QTest::newRow("invoice refused")
            << "CREATE TRIGGER refuse BEFORE INSERT ON facturas BEGIN SELECT RAISE(ABORT, 'facturas bloqueada'); END"
            << sql << "facturas bloqueada";
        QTest::newRow("second line refused")
            << "CREATE TRIGGER refuse BEFORE INSERT ON Pedido WHEN NEW.Producto_ID = 7790002 "
               "BEGIN SELECT RAISE(ABORT, 'linea bloqueada'); END"
            << sql << "linea bloqueada";
    }
    void failureChangesNothing()
    {
        QFETCH(QString, setup);
        QFETCH(QString, message);
        QFETCH(QString, detail);
        // The setup runs before the snapshot, so the product deletion and the trigger are already
        // part of the state the failure must keep.
        qvn::test::execTrigger(setup);
        const QStringList before = snapshot();

        const auto sale = qvn::storeSale({line("7790001", "Cola", "2", "10", "2", "18"),
                                          line("7790002", "Chicle", "1", "1,99", "0", "1,99")},
                                         QStringLiteral("1"));
        QVERIFY(!sale.ok());
        // Exactly one message is shown, and the returned failure text is that same message.
        QCOMPARE(m_responder->shown().size(), 1);
        const QString shown = m_responder->shown().first().text;
        QVERIFY2(shown.startsWith(message) && shown.contains(detail), qPrintable(shown));
        QCOMPARE(sale.failure, shown);
        // An equal snapshot means nothing written before the failure is kept: no Pedido row for
        // the first line and no change to its stock.
        QCOMPARE(snapshot(), before);
    }

    void badLines_data()
    {
        QTest::addColumn<qint64>("quantity");
        QTest::newRow("quantity 0") << qint64(0);
        QTest::newRow("quantity beyond 16 bits") << qint64(40000);
        QTest::newRow("quantity beyond 16 bits, negative") << qint64(-40000);
    }
    void badLines()
    {
        QFETCH(qint64, quantity);
        const QStringList before = snapshot();
        // The first line is valid and the second is built directly with 10,00 as both prices. Its
        // quantity is 0 or outside the qint16 range (−32768..32767), and the sale is refused
        // rather than stored.
        const auto sale = qvn::storeSale({line("7790002", "Chicle", "1", "1,99", "0", "1,99"),
                                          SaleLineValues{7790001, QStringLiteral("Cola"), quantity,
                                                         qvn::Money::fromCents(1000), qvn::Money::fromCents(1000)}},
                                         QStringLiteral("1"));
        QVERIFY(!sale.ok());
        QCOMPARE(m_responder->shown().size(), 1);
        QVERIFY(m_responder->shown().first().text.startsWith(
            QStringLiteral("Se Produjo un Error en el Modulo<Ventas.ProcesoVenta2>. Descripcion:")));
        // The one message starts with the ProcesoVenta2 prefix and ends with the note to tell the
        // Administrador.
        QVERIFY(m_responder->shown().first().text.endsWith(QStringLiteral(" Comunique este mensaje al Administrador")));
        QCOMPARE(snapshot(), before);
    }

    void noLines()
    {
        const QStringList before = snapshot();
        // An empty list of lines is refused with one message and writes nothing.
        QVERIFY(!qvn::storeSale({}, QStringLiteral("1")).ok());
        QCOMPARE(m_responder->shown().size(), 1);
        QCOMPARE(snapshot(), before);
    }

    // Another program holds the database's write lock: the sale waits, then
    // gives up with one message and writes nothing; it stores once the lock
    // is gone.
    void lockedDatabase()
    {
        const bool server = qvn::test::onTestServer();
        // The lock wait is cut to 200 ms so the blocked sale gives up quickly: lock_timeout on the
        // server, busy_timeout on SQLite.
        exec(server ? QStringLiteral("SET lock_timeout = 200") : QStringLiteral("PRAGMA busy_timeout = 200"));
        const QStringList before = snapshot();
        {
            // Another program: on the server, a second connection holding the
            // lock every till's write transaction takes.
            QSqlDatabase other;
            if (server) {
                // The second connection opens a transaction and takes the transaction-scoped
                // advisory lock, which it holds until it rolls back.
                QVERIFY(qvn::openServerConnection(qvn::currentServer(), QStringLiteral("other")));
                other = QSqlDatabase::database(QStringLiteral("other"), false);
                QVERIFY(other.transaction());
                QVERIFY(QSqlQuery(other).exec(QStringLiteral("SELECT pg_advisory_xact_lock(4751001)")));
            } else {
                // A second SQLite connection to the same file. BEGIN IMMEDIATE takes the write
                // lock at once and keeps it until ROLLBACK.
                other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
                other.setDatabaseName(m_env->databasePath());
                QVERIFY(other.open());
                QVERIFY(QSqlQuery(other).exec(QStringLiteral("BEGIN IMMEDIATE")));
            }

            const auto sale = qvn::storeSale({line("7790001", "Cola", "1", "10", "0", "10")}, QStringLiteral("1"));
            QVERIFY(!sale.ok());
            QCOMPARE(m_responder->shown().size(), 1);
            // The engine's own words: SQLite's "database is locked", the
            // server's "canceling statement due to lock timeout".
            QVERIFY2(m_responder->shown().first().text.contains(server ? QStringLiteral("lock timeout")
                                                                       : QStringLiteral("locked")),
                     qPrintable(m_responder->shown().first().text));
            // The SQLite transaction was begun with raw SQL, so it is ended the same way; the
            // server one goes through the connection's rollback.
            QVERIFY(server ? other.rollback() : QSqlQuery(other).exec(QStringLiteral("ROLLBACK")));
            other.close();
        }
        // The connection is removed only after the block ends and the handle named "other" is
        // destroyed, since Qt warns about removing a connection still in use.
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
        QCOMPARE(snapshot(), before);

        // Once the lock is released, the same sale stores and adds one header.
        QVERIFY(qvn::storeSale({line("7790001", "Cola", "1", "10", "0", "10")}, QStringLiteral("1")).ok());
        QCOMPARE(qvn::test::countRows(QStringLiteral("ventas")), 1);
    }

    // The sale's statements belong to one connection: after the database is
    // closed and opened again, sales store as before.
    void reopenedDatabase()
    {
        QVERIFY(qvn::storeSale({line("7790002", "Chicle", "1", "1,99", "0", "1,99")}, QStringLiteral("1")).ok());
        const QString path = m_env->databasePath();
        // The server address is read before closing, because it is needed to reopen the database.
        const qvn::ServerAddress server = qvn::currentServer();
        qvn::closeDatabase();
        qvn::OpenError error;
        QVERIFY(qvn::test::onTestServer() ? qvn::openServerDatabase(server, &error)
                                          : qvn::openDatabase(path, QString(), &error));
        const auto again = qvn::storeSale({line("7790002", "Chicle", "2", "1,99", "0", "3,98")}, QStringLiteral("1"));
        QVERIFY(again.ok());
        // After reopening, the ticket continues at 2, and stock is 50 − 1 − 2 = 47, with no
        // message shown.
        QCOMPARE(again->ticket, qint64(2));
        QCOMPARE(value(QStringLiteral("SELECT cant FROM Productos WHERE Producto_ID = 7790002")).toInt(), 47);
        QVERIFY(m_responder->shown().isEmpty());
    }

private:
    // Both are created again in init and reset in cleanup, the responder first, so each test
    // starts from an empty database and no recorded messages.
    std::unique_ptr<qvn::test::Environment> m_env;
    std::unique_ptr<qvn::test::Responder> m_responder;
};

QTEST_MAIN(VentaTest)
#include "venta_test.moc"
