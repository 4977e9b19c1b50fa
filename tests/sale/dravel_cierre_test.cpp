// Closing a sale from the sale window: from scanned codes to the stored rows,
// the payment window and the printed ticket; a sale is stored once, and a
// failure leaves the database as it was with the sale still on screen. Also
// the delete mode, which reduces or removes a line.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>

#include "data/Funciones.h"
#include "db/errors.h"
#include "data/session.h"
#include "platform/flexgrid.h"
#include "platform/regional.h"
#include "sale/dravel.h"
#include "sale/pago.h"
#include "widgets/error_box.h"
#include "support/fixture.h"
#include "support/triggers.h"
#include "support/sale_window.h"
#include "support/recording_printer.h"
#include "support/responder.h"
#include "data/money.h"
#include "db/statement.h"

using namespace qvn::test;

namespace {

const qint64 kCola = 7790001;    // 10, category with 10 %, cost 6, stock 50
const qint64 kPan = 7790002;     // 1,99, no discount, cost 0,8, stock 20
const qint64 kAgua = 7790004;    // 1,23, no discount, cost 0, stock 3
// Added by addDiscountedProducts.
const qint64 kGalletitas = 7790011;   // 1,25, 10 %
const qint64 kFideos = 7790012;       // 4,10, 15 %
const qint64 kYerba = 7790013;        // 9,99, 33 %
const qint64 kChicle = 7790014;       // 0,615, no discount
const qint64 kQueso = 7790015;        // 185,57, 15 %
const qint64 kAlfajor = 7790016;      // 1,5, 33 %

}  // namespace

class DravelCierreTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<Environment> env;
    std::unique_ptr<Responder> responder;
    std::unique_ptr<RecordingPrinter> printer;
    QMdiArea *area = nullptr;
    dravel *w = nullptr;
    int bread = 0;
    int drinks = 0;

    void addDiscountedProducts()
    {
        const int fifteen = addCategory(QStringLiteral("Almacen"), 15);
        const int third = addCategory(QStringLiteral("Golosinas"), 33);
        addProduct(kGalletitas, QStringLiteral("Galletitas"), 1.25, drinks, 50, 1);
        addProduct(kFideos, QStringLiteral("Fideos"), 4.1, fifteen, 50, 2);
        addProduct(kYerba, QStringLiteral("Yerba"), 9.99, third, 50, 5);
        addProduct(kChicle, QStringLiteral("Chicle"), 0.615, bread, 50, 0.3);
        addProduct(kQueso, QStringLiteral("Queso"), 185.57, fifteen, 50, 100);
        addProduct(kAlfajor, QStringLiteral("Alfajor"), 1.5, third, 50, 1);
    }

    void scan(const QString &code) { qvn::test::scan(w, code); }
    void scan(qint64 code) { scan(QString::number(code)); }
    void enter() { QTest::keyClick(w->tcodigo, Qt::Key_Return); }

    QStringList line(int row) const { return gridLine(w->Grilla, row); }

    // The next payment window: what it showed, then its close button (Enter).
    struct PagoSeen {
        QString venta, ttotal_sd, ttotal, user, fecha;
        QList<QStringList> lines;
    };
    void closeNextPago(PagoSeen *seen = nullptr, bool byCloseBox = false)
    {
        responder->then([seen, byCloseBox](QDialog &d) {
            auto *p = qobject_cast<pago *>(&d);
            if (!p)
                return int(QDialog::Rejected);
            if (seen) {
                seen->venta = p->venta->text();
                seen->ttotal_sd = p->ttotal_sd->text();
                seen->ttotal = p->ttotal->text();
                seen->user = p->label_user->text();
                seen->fecha = p->fecha->text();
                for (int r = 1; r < p->grilla->rows(); ++r) {
                    QStringList cells;
                    for (int c = 0; c < 6; ++c)
                        cells << p->grilla->textMatrix(r, c);
                    seen->lines << cells;
                }
            }
            p->show();
            if (byCloseBox)
                p->close();
            else
                QTest::keyClick(p->bvolver, Qt::Key_Return);
            return p->result();
        });
    }

private slots:
    void init()
    {
        env = std::make_unique<Environment>();
        env->freshDatabase();
        responder = std::make_unique<Responder>();
        printer = std::make_unique<RecordingPrinter>();
        qvn::setErrorReporter([](const QString &m) { error_box::mostrar(m); });
        qvn::SessionState &s = qvn::session();
        s = qvn::SessionState();
        s.lang = 1;
        s.cant_por = 5;
        s.conf_desc = 1;   // discounts on
        s.imp_ticket = 1;
        s.imp_ticket_def = 1;
        s.imp_desc = 1;
        s.usuario_id = QStringLiteral("4");
        s.usu_nom = QStringLiteral("Ana Perez");
        drinks = addCategory(QStringLiteral("Bebidas"), 10);
        bread = addCategory(QStringLiteral("Panaderia"), 0);
        addProduct(kCola, QStringLiteral("Cola"), 10, drinks, 50, 6);
        addProduct(kPan, QStringLiteral("Pan"), 1.99, bread, 20, 0.8);
        addProduct(kAgua, QStringLiteral("Agua"), 1.23, bread, 3, 0);
        QVERIFY((w = openSaleWindow(area)));
    }
    void cleanup()
    {
        delete area;
        qvn::setErrorReporter({});
        printer.reset();
        responder.reset();
        env.reset();
    }

    // Two Colas (merged, 10 % off) and a bread, then Enter on the empty code
    // box: every row is stored, the payment window shows the stored ticket,
    // the ticket prints, and the window is empty for the next sale.
    void scannedToStored()
    {
        scan(kCola);
        scan(kCola);
        scan(kPan);
        QCOMPARE(w->tpagar->text(), QStringLiteral("20"));
        QCOMPARE(w->ttotal3->text(), QStringLiteral("22"));
        PagoSeen seen;
        closeNextPago(&seen);
        enter();

        // What was stored.
        QSqlQuery q = qvn::Statement::run(QStringLiteral(
            "SELECT Pedido_ID, Producto_ID, cantidad, importe, precio_momento, desc_momento, precio_costo "
            "FROM Pedido ORDER BY rowid"));
        QStringList rows;
        while (q.next()) {
            QStringList cells;
            for (int c = 0; c < 7; ++c)
                cells << qvn::numberText(q.value(c).toDouble());
            rows << cells.join(QLatin1Char('|'));
        }
        QCOMPARE(rows, (QStringList{"1|7790001|2|9|10|2|6", "1|7790002|1|1,99|1,99|0|0,8"}));
        q = qvn::Statement::run(QStringLiteral(
            "SELECT venta_id, pedido_id, vendedor_id, Total_Factura, Total_Costo, fecha_venta FROM ventas"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        QCOMPARE(q.value(1).toInt(), 1);
        QCOMPARE(q.value(2).toInt(), 4);
        QCOMPARE(q.value(3).toDouble(), 19.99);   // the net total, before the rounding up to 5 cents
        QCOMPARE(q.value(4).toDouble(), 12.8);
        QVERIFY(qvn::parseDbDateTime(q.value(5).toString()).isValid());
        QVERIFY(!q.next());
        QCOMPARE(value(QStringLiteral("SELECT venta_id || '|' || tipo_imp || '|' || num_venta FROM facturas")).toString(),
                 QStringLiteral("1|1|000001"));
        QCOMPARE(countRows(QStringLiteral("facturas")), 1);
        QCOMPARE(value(QStringLiteral("SELECT cant FROM Productos WHERE Producto_ID = ?"), {kCola}).toInt(), 48);
        QCOMPARE(value(QStringLiteral("SELECT cant FROM Productos WHERE Producto_ID = ?"), {kPan}).toInt(), 19);

        // What the payment window showed.
        QCOMPARE(seen.venta, QStringLiteral("1"));
        QCOMPARE(seen.ttotal_sd, QStringLiteral("22"));
        QCOMPARE(seen.ttotal, QStringLiteral("20"));
        QCOMPARE(seen.user, QStringLiteral("Ana Perez"));
        QCOMPARE(seen.lines, (QList<QStringList>{{"7790001", "Cola", "2", "10", "2", "18"},
                                                  {"7790002", "Pan", "1", "1,99", "0", "1,99"}}));
        const auto question = responder->shownOf(QStringLiteral("msgbox"));
        QCOMPARE(question.size(), 1);
        QCOMPARE(question[0].title, QStringLiteral("¿ DESEA IMPRIMIR EL TICKET ?"));
        QVERIFY(question[0].text.contains(QStringLiteral("TICKET NUMERO: 1\r\n")));
        QVERIFY(question[0].text.contains(QStringLiteral("\r\n2 Cola 20\r\n1 Pan 1,99\r\n")));
        QVERIFY(question[0].text.endsWith(QStringLiteral("Total a pagar CON Descuento: 20")));

        // The printed ticket.
        const QStringList paper = printer->paper();
        QVERIFY(paper.contains(QStringLiteral("TICKET NUMERO: 1")));
        QVERIFY(paper.contains(QStringLiteral(" 2 |Cola| 20 ")));
        QVERIFY(paper.contains(QStringLiteral(" 1 |Pan| 1,99 ")));
        QCOMPARE(paper.mid(paper.size() - 4),
                 (QStringList{"Cantidad de Productos: 3", "Total a pagar SIN Descuento: 22",
                              "Total a pagar CON Descuento: 20", ""}));

        // The window is empty, shows the last ticket, and a second Enter
        // stores nothing.
        QCOMPARE(w->total_filas, 1);
        QCOMPARE(w->tpagar->text(), QStringLiteral("0"));
        QCOMPARE(w->Lventa->text(), QStringLiteral("1"));
        QCOMPARE(w->Label1->text(), QString());
        responder->clear();
        enter();
        QCOMPARE(responder->texts(), QStringList{QStringLiteral("FALTA Codigo de Producto")});
        QCOMPARE(countRows(QStringLiteral("ventas")), 1);

        // The next sale takes the next order and ticket numbers.
        scan(kPan);
        closeNextPago();
        enter();
        QCOMPARE(value(QStringLiteral("SELECT max(Pedido_ID) FROM Pedido")).toInt(), 2);
        QCOMPARE(w->Lventa->text(), QStringLiteral("2"));
        QCOMPARE(countRows(QStringLiteral("ventas")), 2);
    }

    // Lines at list prices less category discounts of 0, 10, 15 and 33 %,
    // with half-cent results (1,25 at 10 %), values whose binary form sits
    // below the half (1,5 at 33 %, 4,10 at 15 %) and returns: the price
    // charged is rounded to the cent, a line is the quantity times that
    // price, the sale's total the sum of its lines, the amount to pay that
    // total rounded up to 5 cents. The grid, the totals, the payment window,
    // the ticket (question and paper) and the stored rows all carry these
    // figures, and the one-total ticket adds up.
    void linesToTheCent_data()
    {
        QTest::addColumn<QList<qint64>>("codes");
        QTest::addColumn<QList<int>>("quantities");
        QTest::addColumn<int>("impDesc");
        QTest::addColumn<QList<QStringList>>("grid");
        QTest::addColumn<QStringList>("totals");    // units, without discount, discount, to pay
        QTest::addColumn<QStringList>("stored");    // per line: importe|precio_momento|desc_momento
        QTest::addColumn<QString>("totalFactura");
        QTest::addColumn<QStringList>("ticketEnd");   // the ticket's lines after the units
        QTest::newRow("half cents, returns, one total")
            << QList<qint64>{kGalletitas, kFideos, kYerba, kChicle, kQueso, kAlfajor} << QList<int>{3, -2, 2, 1, 1, -1}
            << 0
            << QList<QStringList>{{"7790011", "Galletitas", "3", "1,25", "0,36", "3,39"},
                                  {"7790012", "Fideos", "-2", "4,1", "-1,22", "-6,98"},
                                  {"7790013", "Yerba", "2", "9,99", "6,6", "13,38"},
                                  {"7790014", "Chicle", "1", "0,62", "0", "0,62"},
                                  {"7790015", "Queso", "1", "185,57", "27,84", "157,73"},
                                  {"7790016", "Alfajor", "-1", "1,5", "-0,49", "-1,01"}}
            << QStringList{"4", "200,25", "33,09", "167,15"}
            << QStringList{"1,13|1,25|0,36", "3,49|4,1|-1,22", "6,69|9,99|6,6", "0,62|0,62|0", "157,73|185,57|27,84",
                           "1,01|1,5|-0,49"}
            << "167,13" << QStringList{"Descuento: -33,09", "Redondeo: 0,02", "Total a pagar: 167,15"};
        QTest::newRow("two totals") << QList<qint64>{kCola, kPan} << QList<int>{2, 1} << 1
                                    << QList<QStringList>{{"7790001", "Cola", "2", "10", "2", "18"},
                                                          {"7790002", "Pan", "1", "1,99", "0", "1,99"}}
                                    << QStringList{"3", "22", "2", "20"} << QStringList{"9|10|2", "1,99|1,99|0"}
                                    << "19,99"
                                    << QStringList{"Total a pagar SIN Descuento: 22", "Total a pagar CON Descuento: 20"};
        QTest::newRow("one total, nothing to round")
            << QList<qint64>{kGalletitas, kAlfajor} << QList<int>{1, 2} << 0
            << QList<QStringList>{{"7790011", "Galletitas", "1", "1,25", "0,12", "1,13"},
                                  {"7790016", "Alfajor", "2", "1,5", "0,98", "2,02"}}
            << QStringList{"3", "4,25", "1,1", "3,15"} << QStringList{"1,13|1,25|0,12", "1,01|1,5|0,98"} << "3,15"
            << QStringList{"Descuento: -1,1", "Total a pagar: 3,15"};
    }
    void linesToTheCent()
    {
        QFETCH(QList<qint64>, codes);
        QFETCH(QList<int>, quantities);
        QFETCH(int, impDesc);
        QFETCH(QList<QStringList>, grid);
        QFETCH(QStringList, totals);
        QFETCH(QStringList, stored);
        QFETCH(QString, totalFactura);
        QFETCH(QStringList, ticketEnd);
        qvn::session().imp_desc = static_cast<qint16>(impDesc);
        addDiscountedProducts();
        for (int i = 0; i < codes.size(); ++i) {
            w->tcant->setText(QString::number(quantities[i]));
            scan(codes[i]);
        }
        QVERIFY(responder->shown().isEmpty());
        QList<QStringList> shown;
        for (int r = 1; r < w->total_filas; ++r)
            shown << line(r);
        QCOMPARE(shown, grid);
        QCOMPARE(saleTotals(w), totals);

        PagoSeen seen;
        closeNextPago(&seen);
        enter();

        // The payment window.
        QCOMPARE(seen.lines, grid);
        QCOMPARE(seen.ttotal_sd, impDesc ? totals[1] : totals[3]);
        QCOMPARE(seen.ttotal, impDesc ? totals[3] : QString());

        // The ticket, as the question shows it and on paper.
        const auto question = responder->shownOf(QStringLiteral("msgbox"));
        QCOMPARE(question.size(), 1);
        const QStringList asked = question[0].text.split(QStringLiteral("\r\n"));
        const QString units = QStringLiteral("Cantidad de Productos: ") + totals[0];
        const qsizetype at = asked.indexOf(units);
        QVERIFY2(at > 0, qPrintable(question[0].text));
        QCOMPARE(asked.mid(at + 1, ticketEnd.size()), ticketEnd);
        const QStringList paper = printer->paper();
        const qsizetype onPaper = paper.indexOf(units);
        QVERIFY(onPaper > 0);
        QCOMPARE(paper.mid(onPaper + 1, ticketEnd.size()), ticketEnd);
        if (impDesc == 0) {
            // With a calculator: the lines, the discount and the rounding
            // make the amount to pay.
            qvn::Money sum;
            for (qsizetype i = asked.indexOf(QString(46, QLatin1Char('-'))) + 2; i < at - 3; ++i)
                sum += qvn::Money::fromAmount(qvn::parseNumber(asked[i].section(QLatin1Char(' '), -1)).value());
            for (qsizetype i = 0; i + 1 < ticketEnd.size(); ++i)
                sum += qvn::Money::fromAmount(qvn::parseNumber(ticketEnd[i].section(QLatin1Char(' '), -1)).value());
            QCOMPARE(QStringLiteral("Total a pagar: ") + sum.text(), ticketEnd.last());
        }

        // What was stored.
        QStringList rows;
        QSqlQuery q = qvn::Statement::run(
            QStringLiteral("SELECT importe, precio_momento, desc_momento FROM Pedido ORDER BY rowid"));
        while (q.next())
            rows << QStringList{qvn::numberText(q.value(0).toDouble()), qvn::numberText(q.value(1).toDouble()),
                                qvn::numberText(q.value(2).toDouble())}
                        .join(QLatin1Char('|'));
        QCOMPARE(rows, stored);
        QCOMPARE(qvn::numberText(value(QStringLiteral("SELECT Total_Factura FROM ventas")).toDouble()), totalFactura);
        QCOMPARE(value(QStringLiteral("SELECT Total_Factura FROM ventas")).toDouble(),
                 value(QStringLiteral("SELECT round(CAST(sum(importe * cantidad) AS NUMERIC), 6) FROM Pedido")).toDouble());
    }

    // One total on the ticket: the sale window, the payment window, the
    // ticket question and the paper all carry the amount to pay, discount
    // taken off and rounded up to 5 cents; the stored sale keeps its net
    // total before that rounding. With no discount that is the total as
    // before.
    void oneTotalIsTheAmountToPay_data()
    {
        QTest::addColumn<QList<qint64>>("codes");
        QTest::addColumn<QString>("withoutDiscount");   // ttotal3
        QTest::addColumn<QString>("toPay");             // tpagar
        QTest::addColumn<double>("stored");             // Total_Factura, before the 5-cent rounding
        QTest::newRow("10 % off one line") << QList<qint64>{kCola, kAgua} << "11,25" << "10,25" << 10.23;
        QTest::newRow("no discount") << QList<qint64>{kPan, kAgua} << "3,25" << "3,25" << 3.22;
    }
    void oneTotalIsTheAmountToPay()
    {
        QFETCH(QList<qint64>, codes);
        QFETCH(QString, withoutDiscount);
        QFETCH(QString, toPay);
        QFETCH(double, stored);
        qvn::session().imp_desc = 0;
        for (const qint64 code : codes)
            scan(code);
        QCOMPARE(w->ttotal3->text(), withoutDiscount);
        QCOMPARE(w->tpagar->text(), toPay);
        PagoSeen seen;
        closeNextPago(&seen);
        enter();

        QCOMPARE(seen.ttotal_sd, toPay);
        QCOMPARE(seen.ttotal, QString());
        const auto question = responder->shownOf(QStringLiteral("msgbox"));
        QCOMPARE(question.size(), 1);
        QVERIFY2(question[0].text.endsWith(QStringLiteral("\r\nTotal a pagar: ") + toPay + QStringLiteral("\r\n")),
                 qPrintable(question[0].text));
        const QStringList paper = printer->paper();
        QCOMPARE(paper.mid(paper.size() - 3), (QStringList{QStringLiteral("Total a pagar: ") + toPay, "", ""}));
        QCOMPARE(value(QStringLiteral("SELECT Total_Factura FROM ventas")).toDouble(), stored);
    }

    // The printed ticket of a scanned sale, item by item ("x<TAB>y<TAB>text",
    // the date as <fecha>), against the expected paper in both total modes.
    void printedTicketOfTheSale_data()
    {
        QTest::addColumn<int>("impDesc");
        QTest::addColumn<QString>("file");
        QTest::newRow("two totals") << 1 << "sale_two_totals.txt";
        QTest::newRow("one total") << 0 << "sale_one_total.txt";
    }
    void printedTicketOfTheSale()
    {
        QFETCH(int, impDesc);
        QFETCH(QString, file);
        qvn::session().imp_desc = static_cast<qint16>(impDesc);
        addProduct(7790005, QStringLiteral("Medialunas de manteca x6 docena"), 2640, bread, 10);
        for (const qint64 code : {kCola, kPan, kCola, kAgua, qint64(7790005)})
            scan(code);
        w->tcant->setText(QStringLiteral("-2"));   // a return: Agua ends at -1
        scan(kAgua);
        QVERIFY(responder->shown().isEmpty());
        PagoSeen seen;
        closeNextPago(&seen);
        enter();
        QStringList printed;
        for (const auto &i : printer->items())
            printed << QStringLiteral("%1\t%2\t%3").arg(i.x).arg(i.y).arg(QString(i.text).replace(seen.fecha, "<fecha>"));
        QFile expected(QFINDTESTDATA(QStringLiteral("../data/tickets/") + file));
        QVERIFY2(expected.open(QIODevice::ReadOnly), qPrintable(printed.join(QLatin1Char('\n'))));
        QCOMPARE(printed.join(QLatin1Char('\n')) + QLatin1Char('\n'), QString::fromUtf8(expected.readAll()));
    }

    // Closing the payment window by its close box prints nothing and still
    // empties the sale window: the sale is stored once.
    void closeBoxStoresOnce()
    {
        scan(kPan);
        closeNextPago(nullptr, true);
        enter();
        QCOMPARE(countRows(QStringLiteral("ventas")), 1);
        QCOMPARE(printer->documentsEnded(), 0);
        QCOMPARE(w->total_filas, 1);
        QCOMPARE(w->tpagar->text(), QStringLiteral("0"));
        enter();
        QCOMPARE(countRows(QStringLiteral("ventas")), 1);
    }

    // The close button needs a line; it stores like Enter does.
    void closeButton()
    {
        w->bcerrarventa->click();
        QVERIFY(responder->shown().isEmpty());
        scan(kAgua);
        closeNextPago();
        w->bcerrarventa->click();
        QCOMPARE(countRows(QStringLiteral("ventas")), 1);
        QCOMPARE(value(QStringLiteral("SELECT precio_costo FROM Pedido")).toDouble(), 0.0);   // no cost: 0
        QCOMPARE(value(QStringLiteral("SELECT cant FROM Productos WHERE Producto_ID = ?"), {kAgua}).toInt(), 2);
        QCOMPARE(w->total_filas, 1);
    }

    void failureKeepsTheSale_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("cure");
        QTest::addColumn<QString>("message");
        QTest::newRow("product deleted meanwhile")
            << "DELETE FROM Productos WHERE Producto_ID = 7790002" << ""
            << "Se Produjo un Error en el Modulo<Ventas.ProcesoVenta2>. Descripcion:El producto 7790002 (Pan) ya no "
               "existe. Comunique este mensaje al Administrador";
        QTest::newRow("database refuses the header")
            << "CREATE TRIGGER refuse BEFORE INSERT ON ventas BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"
            << "DROP TRIGGER refuse"
            << "Error ejecutando un SQL, comuniqueselo al Administrador del Sistema. Linea de Error: disco lleno "
               "Unable to fetch row";
    }
    void failureKeepsTheSale()
    {
        QFETCH(QString, cause);
        QFETCH(QString, cure);
        QFETCH(QString, message);
        scan(kCola);
        scan(kPan);
        const QStringList onScreen = {w->tpagar->text(), w->ttotal3->text()};
        execTrigger(cause);
        const QStringList before = snapshot();
        responder->clear();
        enter();

        QCOMPARE(responder->shown().size(), 1);   // one error, no payment window
        QCOMPARE(responder->shown().first().kind, QStringLiteral("error_box"));
        const QString shown = responder->shown().first().text;
        // The server's driver words a refused row its own way after the
        // reason: the message then starts the same up to the reason.
        const QString refusal = QStringLiteral("Linea de Error: disco lleno Unable to fetch row");
        if (onTestServer() && message.endsWith(refusal))
            QVERIFY2(shown.startsWith(message.chopped(refusal.size()) + QStringLiteral("Linea de Error: disco lleno")),
                     qPrintable(shown));
        else
            QCOMPARE(shown, message);
        QCOMPARE(snapshot(), before);
        QCOMPARE(w->total_filas, 3);
        QCOMPARE(line(1), (QStringList{"7790001", "Cola", "1", "10", "1", "9"}));
        QCOMPARE((QStringList{w->tpagar->text(), w->ttotal3->text()}), onScreen);
        QCOMPARE(w->Lventa->text(), QString());

        if (cure.isEmpty())
            return;
        execTrigger(cure);
        closeNextPago();
        enter();
        QCOMPARE(countRows(QStringLiteral("ventas")), 1);
        QCOMPARE(countRows(QStringLiteral("Pedido")), 2);
        QCOMPARE(w->total_filas, 1);
    }

    // Delete mode (F3): the typed quantity comes off the line, or the line goes.
    void deleteMode_data()
    {
        QTest::addColumn<QString>("quantity");   // in the quantity box for the delete
        QTest::addColumn<QString>("code");
        QTest::addColumn<QList<QStringList>>("lines");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("toPay");   // the lines' sum, up to the next 5 cents
        const QStringList pan = {"7790002", "Pan", "1", "1,99", "0", "1,99"};
        const QStringList agua = {"7790004", "Agua", "1", "1,23", "0", "1,23"};
        QTest::newRow("one of three") << "1" << "7790001"
            << QList<QStringList>{{"7790001", "Cola", "2", "10", "2", "18"}, pan, agua} << QStringList()
            << "21,25";   // 21,22
        QTest::newRow("three of three") << "3" << "7790001" << QList<QStringList>{pan, agua} << QStringList()
                                        << "3,25";   // 3,22
        QTest::newRow("more than there are") << "5" << "7790001" << QList<QStringList>{pan, agua} << QStringList()
                                             << "3,25";
        QTest::newRow("middle line") << "1" << "7790002"
            << QList<QStringList>{{"7790001", "Cola", "3", "10", "3", "27"}, agua} << QStringList()
            << "28,25";   // 28,23
        QTest::newRow("not a product") << "1" << "7790003"
            << QList<QStringList>{{"7790001", "Cola", "3", "10", "3", "27"}, pan, agua}
            << QStringList{"Error, Introduzca un Codigo de Producto valido"} << "30,25";   // 30,22
    }
    void deleteMode()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, code);
        QFETCH(QList<QStringList>, lines);
        QFETCH(QStringList, messages);
        QFETCH(QString, toPay);
        w->tcant->setText(QStringLiteral("3"));
        scan(kCola);
        scan(kPan);
        scan(kAgua);
        responder->clear();

        QTest::keyClick(w->tcodigo, Qt::Key_F3);
        w->tcant->setText(quantity);
        scan(code);
        QCOMPARE(responder->texts(), messages);
        QList<QStringList> shown;
        for (int r = 1; r < w->total_filas; ++r)
            shown << line(r);
        QCOMPARE(shown, lines);
        QCOMPARE(w->total_filas, lines.size() + 1);
        QCOMPARE(w->Grilla->model()->rowCount(), lines.size());
        QVERIFY(!dravel::isOn(w->beliminar));
        QCOMPARE(w->tcant->text(), QStringLiteral("1"));
        QCOMPARE(w->tpagar->text(), toPay);
    }

    // A product in the sale but not in the grid: nothing changes, no message.
    void deleteCodeNotInSale()
    {
        addProduct(7790005, QStringLiteral("Jugo"), 2, bread, 5);
        scan(kPan);
        responder->clear();
        QTest::keyClick(w->tcodigo, Qt::Key_F3);
        scan(7790005);
        QVERIFY(responder->shown().isEmpty());
        QCOMPARE(w->total_filas, 2);
        QCOMPARE(line(1), (QStringList{"7790002", "Pan", "1", "1,99", "0", "1,99"}));
    }
};

QTEST_MAIN(DravelCierreTest)
#include "dravel_cierre_test.moc"
