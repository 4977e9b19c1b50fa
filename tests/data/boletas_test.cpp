// Stored tickets: look-up in the open tables and the archive, whole-ticket
// cancellation, and the invoice's data.
#include <QDate>
#include <QSqlQuery>
#include <QTest>
#include <QSqlDatabase>
#include <QThread>
#include <atomic>
#include <memory>
#include <thread>

#include "data/Funciones.h"
#include "widgets/boletas.h"
#include "db/errors.h"
#include "data/session.h"
#include "platform/regional.h"
#include "support/ticket_rows.h"
#include "widgets/error_box.h"
#include "support/fixture.h"
#include "support/grocery_shop.h"
#include "support/triggers.h"
#include "support/responder.h"

using namespace qvn::test;

namespace {

// The sale time of every test ticket; reads compare the stored text against it unchanged.
const QString kSaleDate = QStringLiteral("2026-12-01 10:15:00");

}  // namespace

// Each test runs on the grocery shop started in init and ended in cleanup. The responder collects
// the dialogs the code would show, so a test checks messages as texts.
class BoletasTest : public QObject {
    Q_OBJECT

    GroceryShopRun m_shop;
    int m_seller = 0;

private slots:
    void init()
    {
        m_seller = m_shop.start();
        // The session's usuario_id is the acting user, which writes such as a cancellation record.
        qvn::session().usuario_id = QString::number(m_seller);
    }

    void cleanup()
    {
        m_shop.end();
    }

    // Ticket 3 is archived and ticket 4 is open. existe_Nro_Venta looks only at open tickets and
    // EXISTE_BOLETA_VENTA looks at both. A number that is not whole, or is negative, matches
    // neither.
    void existence_data()
    {
        QTest::addColumn<double>("number");
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("anywhere");
        QTest::newRow("open") << 4.0 << true << true;
        QTest::newRow("archived") << 3.0 << false << true;
        QTest::newRow("unknown") << 9.0 << false << false;
        QTest::newRow("not whole") << 3.5 << false << false;
        QTest::newRow("negative") << -4.0 << false << false;
    }
    void existence()
    {
        QFETCH(double, number);
        QFETCH(bool, open);
        QFETCH(bool, anywhere);
        // addTicket takes archived, ticket, order, seller, time and lines. Each line is product,
        // units, price paid, list price and discount, as saleWindowLines reads them back.
        addTicket(true, 3, 1, m_seller, kSaleDate, {{kBread, 1, 5, 5, 0}});
        addTicket(false, 4, 2, m_seller, kSaleDate, {{kMilk, 1, 6, 6, 0}});
        QCOMPARE(existe_Nro_Venta(number), open);
        QCOMPARE(EXISTE_BOLETA_VENTA(number), anywhere);
        // A plain existence check shows no dialog, whether the ticket is found or not.
        QVERIFY(m_shop.responder->shown().isEmpty());
    }

    void typedNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("numeric");
        QTest::newRow("digits") << "12" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("letters") << "abc" << false;
        // Text with a comma between digits also counts as a number.
        QTest::newRow("comma") << "1,5" << true;
    }
    void typedNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(bool, numeric);
        QCOMPARE(NumeroBoleta(typed).has_value(), numeric);
    }

    // A ticket of two lines (2 x 5 and 1 x 5), open or archived.
    void cancelWholeTicket_data()
    {
        QTest::addColumn<bool>("archived");
        QTest::newRow("open") << false;
        QTest::newRow("archived") << true;
    }
    void cancelWholeTicket()
    {
        QFETCH(bool, archived);
        // Ticket 12 has two lines paying 5 each (2 bread, 1 milk), 1500 cents in all; ticket 13,
        // with 3 bread, must be left untouched.
        addTicket(archived, 12, 40, m_seller, kSaleDate, {{kBread, 2, 5, 5, 0}, {kMilk, 1, 5, 6, 1}});
        addTicket(archived, 13, 41, m_seller, kSaleDate, {{kBread, 3, 5, 5, 0}});
        // An invoice row for ticket 12, which the cancellation keeps: facturas still has one row
        // afterwards.
        exec(QStringLiteral("INSERT INTO facturas (venta_id, tipo_imp, num_venta) VALUES (12, 1, '000012')"));
        const int canceller = addUser(QStringLiteral("jefe"), QStringLiteral("jefe"), 1, QStringLiteral("Jefe"));
        // The cancelling user, not the ticket's seller, becomes the session user, and is the user
        // that Anulados and the log record.
        qvn::session().usuario_id = QString::number(canceller);
        // A reason holding a quote and a semicolon must come back exactly as typed.
        const QString reason = QStringLiteral("el cliente dijo 'no' ; DROP TABLE ventas");
        // One second earlier, so a cancellation time stored to the second still falls inside the
        // range.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);

        const ResultadoAnulacion r = AnuloBoleta(12, reason);

        QCOMPARE(r.estado, ResultadoAnulacion::Anulada);
        QCOMPARE(r.lineas, 2);
        QCOMPARE(r.total, qvn::Money::fromCents(1500));
        QVERIFY(m_shop.responder->shown().isEmpty());
        QCOMPARE(value(QStringLiteral("SELECT cant FROM Productos WHERE Producto_ID = ?"), {kBread}).toInt(), 12);
        QCOMPARE(value(QStringLiteral("SELECT cant FROM Productos WHERE Producto_ID = ?"), {kMilk}).toInt(), 6);

        const QString v = archived ? QStringLiteral("ventas_historico") : QStringLiteral("ventas");
        const QString p = archived ? QStringLiteral("Pedido_historico") : QStringLiteral("Pedido");
        // Ticket 12's header and lines are gone from whichever table pair held them, while ticket
        // 13 stays.
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM %1 WHERE venta_id = 12").arg(v)).toInt(), 0);
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM %1 WHERE Pedido_ID = 40").arg(p)).toInt(), 0);
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM %1 WHERE venta_id = 13").arg(v)).toInt(), 1);
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM %1 WHERE Pedido_ID = 41").arg(p)).toInt(), 1);
        QCOMPARE(countRows(QStringLiteral("facturas")), 1);

        QSqlQuery a = qvn::Statement::run(QStringLiteral(
            "SELECT producto_id, vendedor_id, fecha_venta, cantidad, monto, venta_id, fecha_anulacion, motivo "
            "FROM Anulados ORDER BY anula_id"));
        // One Anulados row per line, in line order, holding product, units and amount: 10 for 2 at
        // 5, and 5 for 1 at 5.
        const QList<QVariantList> expected = {{kBread, 2, 10.0}, {kMilk, 1, 5.0}};
        for (const QVariantList &e : expected) {
            QVERIFY(a.next());
            QCOMPARE(a.value(0).toLongLong(), e[0].toLongLong());
            QCOMPARE(a.value(1).toInt(), canceller);
            QCOMPARE(a.value(2).toString(), kSaleDate);
            QCOMPARE(a.value(3).toInt(), e[1].toInt());
            QCOMPARE(a.value(4).toDouble(), e[2].toDouble());
            QCOMPARE(a.value(5).toInt(), 12);
            // The cancellation time must lie between the moment before the call and now.
            const QDateTime cancelled = qvn::parseDbDateTime(a.value(6).toString());
            QVERIFY2(cancelled >= before && cancelled <= QDateTime::currentDateTime(), qPrintable(a.value(6).toString()));
            QCOMPARE(a.value(7).toString(), reason);
        }
        QVERIFY(!a.next());

        QSqlQuery logRow = qvn::Statement::run(QStringLiteral("SELECT vendedor_id, fecha, hora, tipo, monto FROM logs_vendedores"));
        QVERIFY(logRow.next());
        QCOMPARE(logRow.value(0).toInt(), canceller);
        // The log row is dated at today's start, its time is five characters (HH:mm), its type is
        // 3 and its amount is the ticket total of 15.
        QCOMPARE(logRow.value(1).toString(), qvn::dbDayStart(QDate::currentDate()));
        QCOMPARE(logRow.value(2).toString().size(), 5);
        QCOMPARE(logRow.value(3).toInt(), 3);
        QCOMPARE(logRow.value(4).toDouble(), 15.0);
        QVERIFY(!logRow.next());

        // Cancelled once: the number no longer names a ticket.
        QVERIFY(!EXISTE_BOLETA_VENTA(12));
        // A second cancellation finds no ticket and writes no second log row.
        QCOMPARE(AnuloBoleta(12, reason).estado, ResultadoAnulacion::NoExiste);
        QCOMPARE(countRows(QStringLiteral("logs_vendedores")), 1);
    }

    void unknownNumberCancelsNothing_data()
    {
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("message");
        // The number appears in the message in the shop's number text, so 1.5 shows as 1,5.
        QTest::newRow("unknown") << 99.0 << "Error: No existe la boleta ingresada con el numero: 99";
        QTest::newRow("not whole") << 1.5 << "Error: No existe la boleta ingresada con el numero: 1,5";
        QTest::newRow("negative") << -12.0 << "Error: No existe la boleta ingresada con el numero: -12";
    }
    void unknownNumberCancelsNothing()
    {
        QFETCH(double, number);
        QFETCH(QString, message);
        addTicket(false, 12, 40, m_seller, kSaleDate, {{kBread, 2, 5, 5, 0}});
        // The state taken before must equal the state after: a refused cancellation changes
        // nothing.
        const QStringList before = snapshot();
        QCOMPARE(AnuloBoleta(number, QStringLiteral("motivo")).estado, ResultadoAnulacion::NoExiste);
        QCOMPARE(snapshot(), before);
        QCOMPARE(m_shop.responder->texts(), QStringList{message});
    }

    // A step that fails half-way (the second Anulados row) undoes every step.
    void failureChangesNothing()
    {
        // Two lines, so the trigger below lets the bread row into Anulados and aborts on the milk
        // row.
        addTicket(false, 12, 40, m_seller, kSaleDate, {{kBread, 2, 5, 5, 0}, {kMilk, 1, 5, 6, 1}});
        // SQLite's RAISE(ABORT, …) makes that insert fail with the given text, which must reach
        // the error message.
        execTrigger(QStringLiteral("CREATE TRIGGER refuse AFTER INSERT ON Anulados WHEN NEW.producto_id = %1 "
                            "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END").arg(kMilk));
        const QStringList before = snapshot();

        QCOMPARE(AnuloBoleta(12, QStringLiteral("motivo")).estado, ResultadoAnulacion::Fallo);

        // The bread row and every earlier step are undone along with the failed one.
        QCOMPARE(snapshot(), before);
        // Exactly one dialog: the data-layer failure text set between the fixed prefix and the
        // fixed suffix.
        QCOMPARE(m_shop.responder->shown().size(), 1);
        const QString text = m_shop.responder->shown().first().text;
        QVERIFY2(text.startsWith(QStringLiteral("Error en la Funcion. Descrip: ")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("disco lleno")), qPrintable(text));
        QVERIFY2(text.endsWith(QStringLiteral("Comunique el mensaje al Administrador")), qPrintable(text));
    }

    // A ticket header without lines is not a ticket that can be cancelled:
    // the not-found message, and nothing changes.
    void ticketWithoutLinesIsNotFound()
    {
        // A ticket header with no lines at all.
        addTicket(false, 12, 40, m_seller, kSaleDate, {});
        const QStringList before = snapshot();
        const ResultadoAnulacion r = AnuloBoleta(12, QStringLiteral("motivo"));
        QCOMPARE(r.estado, ResultadoAnulacion::NoExiste);
        // The same text that TextoBoletaNoExiste builds for the number.
        QCOMPARE(m_shop.responder->texts(), QStringList{TextoBoletaNoExiste(12)});
        QCOMPARE(snapshot(), before);
    }

    // The seller's cash close on another till archives the ticket while the
    // cancellation waits for the write lock: the ticket is cancelled where
    // it then lives, with every line and its stock.
    void ticketArchivedMeanwhileIsCancelled()
    {
        // Two lines worth 2 x 5 and 1 x 6, 16 in all, both open when the other till starts.
        addTicket(false, 12, 40, m_seller, kSaleDate, {{kBread, 2, 5, 5, 0}, {kMilk, 1, 6, 6, 0}});
        const QString path = m_shop.env->databasePath();
        std::atomic<bool> locked{false};
        // The other till runs on its own thread, with its own named connection to the same
        // database file.
        std::thread otherTill([&] {
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other_till"));
                db.setDatabaseName(path);
                if (db.open()) {
                    QSqlQuery q(db);
                    // BEGIN IMMEDIATE takes the write lock at once, so every move below happens
                    // while this till's cancellation has to wait.
                    q.exec(QStringLiteral("BEGIN IMMEDIATE"));
                    for (const char *sql : {"INSERT INTO ventas_historico SELECT * FROM ventas",
                                            "INSERT INTO Pedido_historico SELECT * FROM Pedido", "DELETE FROM ventas",
                                            "DELETE FROM Pedido"})
                        q.exec(QString::fromLatin1(sql));
                    // Set after the moves but before the commit, so the main thread starts its
                    // cancellation while the lock is held, with 500 ms left before COMMIT.
                    locked = true;
                    QThread::msleep(500);
                    q.exec(QStringLiteral("COMMIT"));
                }
                // The inner braces end db and q before removeDatabase, which Qt expects once no
                // query or handle uses the connection.
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("other_till"));
            // Set again so the wait also ends if the database did not open.
            locked = true;
        });
        // QTRY_VERIFY spins the event loop until the flag is set or its timeout passes.
        QTRY_VERIFY(locked.load());
        QVERIFY(existe_Nro_Venta(12));   // as this till still sees it
        // Blocks until the other till commits, and must then find the ticket in the archive
        // tables.
        const ResultadoAnulacion r = AnuloBoleta(12, QStringLiteral("cierre de otra caja"));
        otherTill.join();

        QCOMPARE(r.estado, ResultadoAnulacion::Anulada);
        QCOMPARE(r.lineas, 2);
        // The cancellation removed the ticket from the archive, where the other till had put it.
        QCOMPARE(countRows(QStringLiteral("ventas_historico")), 0);
        QCOMPARE(countRows(QStringLiteral("Pedido_historico")), 0);
        QCOMPARE(countRows(QStringLiteral("Anulados")), 2);
        QCOMPARE(value(QStringLiteral("SELECT cant FROM Productos WHERE Producto_ID = ?"), {kBread}).toInt(), 12);
        // The log amount is 16, the total of both lines: 2 x 5 plus 1 x 6.
        QCOMPARE(value(QStringLiteral("SELECT monto FROM logs_vendedores WHERE tipo = 3")).toDouble(), 16.0);
    }

    // A line whose product was deleted since the sale still goes with its ticket.
    void lineOfDeletedProductIsCancelledToo()
    {
        // Product 555 has no row in Productos. Its line of 1 at 3 still counts, giving 1300 cents
        // together with the bread's 2 at 5.
        addTicket(false, 12, 40, m_seller, kSaleDate, {{kBread, 2, 5, 5, 0}, {555, 1, 3, 3, 0}});
        QCOMPARE(AnuloBoleta(12, QStringLiteral("motivo")).total, qvn::Money::fromCents(1300));
        QCOMPARE(countRows(QStringLiteral("Pedido")), 0);
        QCOMPARE(countRows(QStringLiteral("Anulados")), 2);
    }

    void saleWindowLines()
    {
        // An archived ticket; the bread line paid 4,5 against a list price of 5 and a discount of
        // 1.
        addTicket(true, 12, 40, m_seller, kSaleDate, {{kBread, 2, 4.5, 5, 1}, {kMilk, 1, 6, 6, 0}});
        const auto lines = LeoBoletaVenta(12);
        QVERIFY(lines);
        QCOMPARE(lines->size(), 2);
        QCOMPARE(lines->at(0).producto_id, kBread);
        QCOMPARE(lines->at(0).descrip, QStringLiteral("Pan"));
        QCOMPARE(lines->at(0).cantidad, 2.0);
        // precio_mom holds the list price, desc_mom the discount and importe the price paid, each
        // per unit.
        QCOMPARE(lines->at(0).precio_mom, qvn::Money::fromCents(500));
        QCOMPARE(lines->at(0).desc_mom, qvn::Money::fromCents(100));
        QCOMPARE(lines->at(0).importe, qvn::Money::fromCents(450));
        QCOMPARE(lines->at(1).producto_id, kMilk);
        // An unknown number gives an empty list, not a failure.
        QVERIFY(LeoBoletaVenta(77)->isEmpty());
    }

    // The listings only find tickets whose seller is a known user.
    void sellerMustBeKnown()
    {
        // Seller 999 is no known user.
        addTicket(false, 12, 40, 999, kSaleDate, {{kBread, 2, 5, 5, 0}});
        QVERIFY(LeoBoletaVenta(12)->isEmpty());
        QVERIFY(!LeoBoletaAnulacion(12));
        // The two look-ups together show the not-found message once.
        QCOMPARE(m_shop.responder->texts(),
                 QStringList{QStringLiteral("Error: No existe la boleta ingresada con el numero: 12")});
    }

    void cancellationListing()
    {
        addTicket(true, 12, 40, m_seller, kSaleDate, {{kBread, 2, 4.5, 5, 1}, {kMilk, 1, 6, 6, 0}});
        const auto b = LeoBoletaAnulacion(12);
        QVERIFY(b);
        QCOMPARE(b->venta_id, 12);
        QCOMPARE(b->fecha_venta, kSaleDate);
        QCOMPARE(b->lineas.size(), 2);
        QCOMPARE(b->lineas[0].descripcion, QStringLiteral("Pan"));
        // The line total multiplies units by price paid: 2 x 4,5 = 9, and 9 + 6 = 15 for the
        // ticket.
        QCOMPARE(b->lineas[0].total, qvn::Money::fromCents(900));
        QCOMPARE(b->total, qvn::Money::fromCents(1500));
    }

    void invoiceData()
    {
        addTicket(false, 12, 40, m_seller, kSaleDate, {{kBread, 2, 4.5, 5, 1}, {kMilk, 1, 6, 6, 0}});
        addTicket(true, 13, 41, m_seller, kSaleDate, {{kMilk, 3, 6, 6, 0}});
        // Two invoice rows for ticket 12. Only the first carries buyer data, and its tax class 2
        // reads back as its description.
        exec(QStringLiteral("INSERT INTO facturas (venta_id, tipo_imp, num_venta, razon_social, domicilio, cuit) "
                            "VALUES (12, 2, '000012', 'Kiosco Sol', 'Mitre 10', '20-1')"));
        exec(QStringLiteral("INSERT INTO facturas (venta_id, tipo_imp, num_venta) VALUES (12, 3, '000012')"));

        const auto f = LeoFactura(12);
        QVERIFY(f);
        QCOMPARE(f->lineas.size(), 2);
        QCOMPARE(f->razon_social.value_or(QString()), QStringLiteral("Kiosco Sol"));
        QCOMPARE(f->cuit.value_or(QString()), QStringLiteral("20-1"));
        QCOMPARE(f->tipo_imp.value_or(QString()), QStringLiteral("Responsable Inscripto"));
        QCOMPARE(f->total, qvn::Money::fromCents(1500));
        // total is what was charged, 2 x 4,5 + 6 = 15; total_sd is the same at list prices, 2 x 5
        // + 6 = 16.
        QCOMPARE(f->total_sd, qvn::Money::fromCents(1600));

        // Archived and without invoice data: found, buyer fields empty.
        const auto g = LeoFactura(13);
        QVERIFY(g);
        QVERIFY(!g->razon_social && !g->tipo_imp);
        // Ticket 13 is archived and has no invoice row; its total is 3 x 6 = 18.
        QCOMPARE(g->total, qvn::Money::fromCents(1800));
        QVERIFY(m_shop.responder->shown().isEmpty());

        // An unknown ticket gives nothing and one not-found message.
        QVERIFY(!LeoFactura(77));
        QCOMPARE(m_shop.responder->texts(),
                 QStringList{QStringLiteral("Error, la factura seleccionada no existe. Vuelva a Intentarlo")});
    }

    void invoiceWorkTableHoldsOneTicket()
    {
        addTicket(false, 12, 40, m_seller, kSaleDate, {{kBread, 2, 4.5, 5, 1}, {kMilk, 1, 6, 6, 0}});
        addTicket(true, 13, 41, m_seller, kSaleDate, {{kMilk, 3, 5.5, 6, 1.5}});
        // The work table receives one row per line of the ticket.
        QVERIFY(InsertoFacturaTemporal(12));
        QCOMPARE(countRows(QStringLiteral("temp_factura")), 2);
        // Filling it for another ticket leaves only that ticket's one line: the earlier rows are
        // gone.
        QVERIFY(InsertoFacturaTemporal(13));
        QSqlQuery q = qvn::Statement::run(QStringLiteral(
            "SELECT venta_id, vendedor_id, fecha, producto_id, cantidad, precio, precio_pagado FROM temp_factura"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 13);
        QCOMPARE(q.value(1).toInt(), m_seller);
        QCOMPARE(q.value(2).toString(), kSaleDate);
        QCOMPARE(q.value(3).toLongLong(), kMilk);
        QCOMPARE(q.value(4).toInt(), 3);
        // precio is the list price of 6, and precio_pagado is the 5,5 charged.
        QCOMPARE(q.value(5).toDouble(), 6.0);
        QCOMPARE(q.value(6).toDouble(), 5.5);
        QVERIFY(!q.next());
    }

    void taxClasses()
    {
        const auto list = LeoTiposImp();
        QVERIFY(list);
        QVERIFY(list->contains(QString::fromLatin1(kTipoImpInicial)));
        QCOMPARE(Busco_tipo_imp_id(QStringLiteral("Monotributista"))->value_or(-1), 3);
        QCOMPARE(Busco_tipo_imp_descrip(2)->value_or(QString()), QStringLiteral("Responsable Inscripto"));
        // A name holding SQL quotes is looked up as plain text and matches no class: a successful
        // look-up that holds nothing.
        const auto injected = Busco_tipo_imp_id(QStringLiteral("x' OR '1'='1"));
        QVERIFY(injected && !*injected);
        // An unknown id likewise succeeds with an empty answer.
        const auto missing = Busco_tipo_imp_descrip(99);
        QVERIFY(missing && !*missing);
        // A look-up that fails says why, rather than that there is no such
        // class.
        exec(QStringLiteral("ALTER TABLE tipo_imp RENAME TO tipo_imp_aparte"));
        const auto byName = Busco_tipo_imp_id(QStringLiteral("Monotributista"));
        const auto byNumber = Busco_tipo_imp_descrip(2);
        // Renamed back before the checks, since a failing QVERIFY returns at once and would leave
        // the table under the other name.
        exec(QStringLiteral("ALTER TABLE tipo_imp_aparte RENAME TO tipo_imp"));
        // A failed look-up is an empty outer result whose failure text names the table.
        QVERIFY2(!byName && byName.failure.contains(QStringLiteral("tipo_imp"), Qt::CaseInsensitive),
                 qPrintable(byName.failure));
        QVERIFY2(!byNumber && byNumber.failure.contains(QStringLiteral("tipo_imp"), Qt::CaseInsensitive),
                 qPrintable(byNumber.failure));
    }
};

QTEST_MAIN(BoletasTest)
#include "boletas_test.moc"
