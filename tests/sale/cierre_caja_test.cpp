/*
 * Tests the cash-close window Cierre_Caja, opened through Cierre_Caja::mostrar on a Central whose
 * session fields start sets. Each test gets a fresh database from init, inserts open sales, then
 * queues handlers on the Responder, which receives each dialog as it is shown. runClose queues one
 * handler that snapshots the window with look and may act inside it while it is open. The tests
 * then check what was shown, what the message boxes said and what RecordingPrinter captured. They
 * also check the rows the close moved or wrote: Pedido, ventas, their _historico tables,
 * Cierre_Caja_Historial, Totalizadora_Cierre and logs_vendedores.
 */
#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

#include "data/Funciones.h"
#include "db/statement.h"
#include "data/venta.h"
#include "db/connection.h"
#include "platform/regional.h"
#include "sale/Cierre_Caja.h"
#include "shell/Central.h"
#include "shell/Login_Mod.h"
#include "support/fixture.h"
#include "support/real_text.h"
#include "support/triggers.h"
#include "support/recording_printer.h"
#include "support/responder.h"

using namespace qvn::test;

namespace {

// One order line: product code, quantity and unit price; addSale stores the same price as both
// importe and precio_momento, with no discount and a cost of 1.
struct Line {
    qint64 product;
    qint64 quantity;
    double price;
};

// Writes every line under the same order id, then one ventas header for that order and seller
// dated 2026-12-10 with Total_Factura and Total_Costo of 0; the amounts the close shows therefore
// come from the Pedido rows here.
void addSale(qint64 seller, qint64 order, const QList<Line> &lines)
{
    for (const Line &l : lines)
        exec(QStringLiteral("INSERT INTO Pedido (Pedido_ID, Producto_ID, Lote_ID, cantidad, importe, precio_momento, "
                            "desc_momento, precio_costo) VALUES (?, ?, 0, ?, ?, ?, 0, 1)"),
             {order, l.product, l.quantity, l.price, l.price});
    exec(QStringLiteral("INSERT INTO ventas (pedido_id, vendedor_id, fecha_venta, Total_Factura, Total_Costo) "
                        "VALUES (?, ?, '2026-12-10 10:00:00', 0, 0)"),
         {order, seller});
}

// Item texts in row order; an empty list gives an empty QStringList.
QStringList listItems(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// What a user sees in the close window.
struct Seen {
    QString title;
    QStringList items;
    QString limp;
    QString redondeo;
    QString caja;
    QString tfecha;
    QString tusu;
    QString l4;
    QStringList captions;   // Label1, Label2, Label3, Label5, Label4, b_imprimir, b_salir
    bool printEnabled = false;
};

// Copies every text the tests compare from the open dialog; a dialog that is not a Cierre_Caja
// gives a default Seen, with empty texts and printEnabled false.
Seen look(QDialog &d)
{
    auto *w = qobject_cast<Cierre_Caja *>(&d);
    Seen s;
    if (!w)
        return s;
    s.title = w->windowTitle();
    s.items = listItems(w->List1);
    s.limp = w->limp->text();
    s.redondeo = w->lredondeo->text();
    s.caja = w->lcaja->text();
    s.tfecha = w->tfecha->text();
    s.tusu = w->tusu->text();
    s.l4 = w->l4->text();
    // Nine captions in this order, which is also the order of the expected lists in
    // listAndPermission: Label1, Label2, Label3, Label5, Label4, Label6, Label7, then the two
    // buttons.
    s.captions = {w->Label1->text(), w->Label2->text(), w->Label3->text(), w->Label5->text(),
                  w->Label4->text(), w->Label6->text(), w->Label7->text(), w->b_imprimir->text(),
                  w->b_salir->text()};
    s.printEnabled = w->b_imprimir->isEnabled();
    return s;
}

}  // namespace

class CierreCajaTest : public QObject {
    Q_OBJECT
private:
    // Owned by the test and rebuilt for each test function by init and start; cleanup deletes
    // them.
    Environment *env = nullptr;
    Responder *responder = nullptr;
    Central *central = nullptr;
    // Used as Central's usuario_id and as vendedor_id in every inserted sale, so the close finds
    // these sales.
    qint64 seller = 7;

    // The opening date 10/12/2026 and hour 08:05 set here are what l4 shows. chgusu is disabled
    // first so that listAndPermission and refusedClose can see the close enable it again.
    void start(qint16 lang, qint16 cCaja, const QString &profile)
    {
        central = new Central;
        central->usuario_id = QString::number(seller);
        central->usu_nom = QStringLiteral("Perez Ana");
        central->usu_fe = QDate(2026, 12, 10);
        central->usu_hs = QStringLiteral("08:05");
        central->perfil = profile;
        central->lang = lang;
        central->c_caja = cCaja;
        central->setItemEnabled(QStringLiteral("chgusu"), false);
    }

    // Runs the close and lets the handler act inside the open window.
    Seen runClose(const std::function<void(Cierre_Caja &)> &inside = {})
    {
        Seen seen;
        // The lambda captures seen and inside by reference; the checks on seen rely on mostrar
        // calling this handler before runClose returns. Returning 0 hands that result back in
        // place of running the dialog.
        responder->then([&](QDialog &d) {
            seen = look(d);
            if (inside)
                inside(*qobject_cast<Cierre_Caja *>(&d));
            return 0;
        });
        Cierre_Caja::mostrar(central);
        return seen;
    }

private slots:
    // Bebidas and Almacen are created first with a discount of 0, so closeToTheCent can expect
    // their rubro ids 1 and 2 in Totalizadora_Cierre.
    void init()
    {
        env = new Environment;
        env->freshDatabase();
        responder = new Responder;
        const int bebidas = addCategory(QStringLiteral("Bebidas"), 0);
        const int almacen = addCategory(QStringLiteral("Almacen"), 0);
        addProduct(7790001, QStringLiteral("Agua"), 1.5, bebidas, 100);
        addProduct(7790003, QStringLiteral("Arroz"), 3.1, almacen, 100);
    }
    // central is reset to null so the next start begins from nothing; responder and env are
    // deleted last.
    void cleanup()
    {
        delete central;
        central = nullptr;
        delete responder;
        delete env;
    }

    // What is listed, what the total shows and whether printing is offered,
    // by profile, c_caja and language.
    void listAndPermission_data()
    {
        QTest::addColumn<qint16>("lang");
        QTest::addColumn<qint16>("cCaja");
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QStringList>("detail");
        QTest::addColumn<QString>("limp");
        QTest::addColumn<bool>("printEnabled");

        // Worked example for the sale in listAndPermission: Bebidas 4 x 1,5 = 6 and Almacen 1 x
        // 3,1 = 3,1. Each category follows a " " separator, and the total is 6 + 3,1 = 9,1.
        const QStringList es = {" ", "Total de Productos Vendidos Bebidas : 4", "Total Facturado: $6",
                                " ", "Total de Productos Vendidos Almacen : 1", "Total Facturado: $3,1"};
        const QStringList en = {" ", "Total of Sold Products Bebidas : 4", "Total Income: $6",
                                " ", "Total of Sold Products Almacen : 1", "Total Income: $3,1"};
        // A seller (profile "2") with c_caja 0 sees only the two separators, no total and no print
        // button. The administrator profile "1" sees everything whatever c_caja is.
        const QStringList hidden = {" ", " "};
        QTest::newRow("seller, c_caja 1") << qint16(1) << qint16(1) << "2" << es << "9,1" << true;
        QTest::newRow("seller, c_caja 0") << qint16(1) << qint16(0) << "2" << hidden << "" << false;
        QTest::newRow("administrator, c_caja 0") << qint16(1) << qint16(0) << "1" << es << "9,1" << true;
        QTest::newRow("administrator, c_caja 1") << qint16(1) << qint16(1) << "1" << es << "9,1" << true;
        QTest::newRow("seller, c_caja 1, English") << qint16(2) << qint16(1) << "2" << en << "9,1" << true;
        QTest::newRow("seller, c_caja 0, English") << qint16(2) << qint16(0) << "2" << hidden << "" << false;
    }
    void listAndPermission()
    {
        QFETCH(qint16, lang);
        QFETCH(qint16, cCaja);
        QFETCH(QString, profile);
        QFETCH(QStringList, detail);
        QFETCH(QString, limp);
        QFETCH(bool, printEnabled);

        addSale(seller, 1, {{7790001, 4, 1.5}, {7790003, 1, 3.1}});
        start(lang, cCaja, profile);
        // Guards the later check: chgusu is off before the close and on after it.
        QVERIFY(!central->itemEnabled(QStringLiteral("chgusu")));
        const QDate today = QDate::currentDate();
        const Seen seen = runClose();

        QCOMPARE(responder->shown().size(), 1);
        QCOMPARE(responder->shown().first().kind, QStringLiteral("Cierre_Caja"));
        QCOMPARE(seen.title, QStringLiteral("Cierre de Caja de Empleados"));
        const bool es = lang == 1;
        QCOMPARE(seen.items.mid(0, 1), QStringList{(es ? "Reporte de Cierre de Caja: " : "Cash Box Close Report: ")
                                                   + QStringLiteral("Perez Ana")});
        // The date line uses today's date, not the sale date 2026-12-10, followed by a space and
        // the time.
        QVERIFY2(seen.items.value(1).startsWith((es ? "Fecha: " : "Date: ") + qvn::dateText(today) + " "),
                 qPrintable(seen.items.value(1)));
        QCOMPARE(seen.items.value(2), QString());
        QCOMPARE(seen.items.mid(3), detail);
        QCOMPARE(seen.limp, limp);
        // 9,10 needs no rounding to 5 cents, so the rounding shows 0; where the total is hidden,
        // the rounding is hidden too.
        QCOMPARE(seen.redondeo, limp.isEmpty() ? QString() : QStringLiteral("0"));
        QCOMPARE(seen.caja, limp);
        QCOMPARE(seen.printEnabled, printEnabled);
        QVERIFY(seen.tfecha.startsWith(qvn::dateText(today) + " "));
        // 19 characters pins the length of the whole date-and-time text, not only its date prefix.
        QCOMPARE(seen.tfecha.size(), 19);
        QCOMPARE(seen.tusu, QStringLiteral("Perez Ana"));
        QCOMPARE(seen.l4, es ? QStringLiteral("Apertura de Caja: 10/12/2026 Hora: 08:05")
                             : QStringLiteral("Cash Box Starts: 10/12/2026 Hour: 08:05"));
        const QStringList captions =
            es ? QStringList{"CIERRE DE CAJA (SOLO INGRESOS)", "Fecha: ", "Usuario: ", "D E T A L L E",
                             "TOTAL FACTURADO: ", "REDONDEO: ", "TOTAL EN CAJA: ", "Imprimir", "Salir"}
               : QStringList{"CASH BOX CLOSING (ONLY INCOMES)", "Date: ", "User: ", "D E T A I L S",
                             "TOTAL INCOMES: ", "ROUNDING: ", "CASH IN DRAWER: ", "Print", "Exit"};
        QCOMPARE(seen.captions, captions);

        // The close happened whatever the user may see.
        QVERIFY(central->itemEnabled(QStringLiteral("chgusu")));
        // These checks run for every row, hidden ones included. The open tables are emptied, both
        // lines move to Pedido_historico, and 9.1 is recorded for the seller and logged with tipo
        // 2.
        QCOMPARE(countRows(QStringLiteral("Pedido")), 0);
        QCOMPARE(countRows(QStringLiteral("ventas")), 0);
        QCOMPARE(countRows(QStringLiteral("Pedido_historico")), 2);
        QCOMPARE(value(QStringLiteral("SELECT Importe FROM Cierre_Caja_Historial WHERE vendedor_id = ?"), {seller})
                     .toDouble(),
                 9.1);
        QCOMPARE(value(QStringLiteral("SELECT monto FROM logs_vendedores WHERE tipo = 2")).toDouble(), 9.1);
    }

    // The printed close: a Spanish heading, then the detail and the total in
    // the interface language, as running text from the top left.
    void printedClose_data()
    {
        QTest::addColumn<qint16>("lang");
        QTest::addColumn<QStringList>("detail");
        // On paper and in the question, categories are separated by empty lines instead of " ",
        // and the three closing lines follow.
        QTest::newRow("Spanish") << qint16(1)
                                 << QStringList{"Total de Productos Vendidos Bebidas : 4", "Total Facturado: $6", "",
                                                "Total de Productos Vendidos Almacen : 1", "Total Facturado: $3,1", "",
                                                "TOTAL FACTURADO: 9,1", "REDONDEO: 0", "TOTAL EN CAJA: 9,1"};
        QTest::newRow("English") << qint16(2)
                                 << QStringList{"Total of Sold Products Bebidas : 4", "Total Income: $6", "",
                                                "Total of Sold Products Almacen : 1", "Total Income: $3,1", "",
                                                "TOTAL INCOMES: 9,1", "ROUNDING: 0", "CASH IN DRAWER: 9,1"};
    }
    void printedClose()
    {
        QFETCH(qint16, lang);
        QFETCH(QStringList, detail);
        addSale(seller, 1, {{7790001, 4, 1.5}, {7790003, 1, 3.1}});
        start(lang, 1, QStringLiteral("2"));
        RecordingPrinter printer;
        const QString today = qvn::dateText(QDate::currentDate());

        // Yes, No, Yes: three questions are asked, but only the two Yes answers print, which is
        // why documentsEnded is 2.
        runClose([&](Cierre_Caja &w) {
            responder->answer(qvn::MsgAnswer::Yes);
            QTest::mouseClick(w.b_imprimir, Qt::LeftButton);
            responder->answer(qvn::MsgAnswer::No);
            QTest::mouseClick(w.b_imprimir, Qt::LeftButton);
            responder->answer(qvn::MsgAnswer::Yes);
            QTest::mouseClick(w.b_imprimir, Qt::LeftButton);
        });

        const QList<Shown> questions = responder->shownOf(QStringLiteral("msgbox"));
        QCOMPARE(questions.size(), 3);
        const Shown &q = questions.first();
        // The title and the heading are checked against the same Spanish text in both rows, so the
        // English row shows they do not follow lang.
        QCOMPARE(q.title, QStringLiteral("¿ DESEA IMPRIMIR EL CIERRE DE CAJA ?"));
        QCOMPARE(q.icon, qvn::MsgIcon::Information);
        QCOMPARE(q.defaultButton, QStringLiteral("Yes"));
        QVERIFY(q.text.startsWith(QStringLiteral("CIERRE DE CAJA CON FECHA: ") + today + " "));
        // The question joins its lines with CRLF; the user line is followed by two empty lines
        // before the detail.
        QVERIFY(q.text.endsWith(QStringLiteral("\r\nUSUARIO: Perez Ana\r\n\r\n\r\n") + detail.join("\r\n")));

        QCOMPARE(printer.documentsEnded(), 2);
        for (int doc = 0; doc < 2; ++doc) {
            const QStringList lines = printer.texts(doc);
            QVERIFY(lines.value(0).startsWith(QStringLiteral("CIERRE DE CAJA CON FECHA: ") + today + " "));
            // Each printed document carries the same lines as the question, one item per line.
            QCOMPARE(lines.mid(1), QStringList({"USUARIO: Perez Ana", "", ""}) + detail);
        }
        const RecordingPrinter::Item first = printer.items().first();
        // The first item starts at the page's top-left corner.
        QCOMPARE(first.x, 0.0);
        QCOMPARE(first.y, 0.0);
        QVERIFY(responder->shownOf(QStringLiteral("error_box")).isEmpty());
    }

    // A seller without sales: a close of 0, still recorded and logged; the
    // print shows the heading and the total.
    void closeWithoutSales()
    {
        // No addSale here, so the close runs over no open sales.
        start(1, 1, QStringLiteral("2"));
        RecordingPrinter printer;
        const Seen seen = runClose([&](Cierre_Caja &w) {
            responder->answer(qvn::MsgAnswer::Yes);
            QTest::mouseClick(w.b_imprimir, Qt::LeftButton);
        });
        // Only the title, the date line and the blank line; no category rows.
        QCOMPARE(seen.items.size(), 3);
        QCOMPARE(seen.limp, QStringLiteral("0"));
        QCOMPARE(printer.texts().mid(1), (QStringList{"USUARIO: Perez Ana", "", "", "TOTAL FACTURADO: 0", "REDONDEO: 0",
                                                      "TOTAL EN CAJA: 0"}));
        // One string pins cierre_id, Importe in its stored text form, and cantidad together.
        QCOMPARE(value(QStringLiteral("SELECT cierre_id || '|' || %1 || '|' || cantidad FROM Cierre_Caja_Historial")
                           .arg(realText(QStringLiteral("Importe"))))
                     .toString(),
                 QStringLiteral("0|0.0|0"));
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM logs_vendedores WHERE tipo = 2 AND monto = 0")).toInt(), 1);
    }

    // A close over sales stored by the sale path, with category discounts
    // of 0, 10, 15 and 33 %, half-cent prices and returns: each category's
    // amount is the sum of its lines, TOTAL FACTURADO their sum and the sum
    // of the sales' stored totals, then the rounding of each sale up to 5
    // cents and what the customers paid; the same on screen, in the
    // question, on paper, in the tables and in the log.
    void closeToTheCent()
    {
        // Almacen gets 10 % here; the category rows created in init keep their ids.
        exec(QStringLiteral("UPDATE Rubros SET descuento = 10 WHERE descripcion = 'Almacen'"));
        const int limpieza = addCategory(QStringLiteral("Limpieza"), 15);
        const int yerbas = addCategory(QStringLiteral("Yerbas"), 33);
        addProduct(7790005, QStringLiteral("Lavandina"), 4.1, limpieza, 100);
        addProduct(7790006, QStringLiteral("Yerba"), 9.99, yerbas, 100);
        // Parses the list price with a decimal comma and stores it with the charged price that
        // qvn::chargedPrice derives from the category percent.
        const auto line = [](qint64 code, qint64 quantity, const char *list, int percent) {
            const qvn::Money price = qvn::Money::fromAmount(qvn::parseNumber(QString::fromLatin1(list)).value());
            return qvn::SaleLineValues{code, QStringLiteral("Producto"), quantity, price,
                                       qvn::chargedPrice(price, percent)};
        };
        const QString who = QString::number(seller);
        // 3 x 1,13 + 1,5 = 4,89, paid 4,9; -2 x 3,49 + 2 x 6,69 = 6,4, paid 6,4; 1,13, paid 1,15.
        QVERIFY(qvn::data::storeSale({line(7790003, 3, "1,25", 10), line(7790001, 1, "1,5", 0)}, who).ok());
        QVERIFY(qvn::data::storeSale({line(7790005, -2, "4,1", 15), line(7790006, 2, "9,99", 33)}, who).ok());
        QVERIFY(qvn::data::storeSale({line(7790003, 1, "1,25", 10)}, who).ok());
        start(1, 1, QStringLiteral("2"));
        RecordingPrinter printer;
        const Seen seen = runClose([&](Cierre_Caja &w) {
            responder->answer(qvn::MsgAnswer::Yes);
            QTest::mouseClick(w.b_imprimir, Qt::LeftButton);
        });
        // Worked sums: Almacen 3 x 1,13 + 1 x 1,13 = 4,52; Limpieza -2 x 3,49 = -6,98; Yerbas 2 x
        // 6,69 = 13,38. Then 1,5 + 4,52 - 6,98 + 13,38 = 12,42.
        QCOMPARE(seen.items.mid(3), (QStringList{" ", "Total de Productos Vendidos Bebidas : 1",
                                                 "Total Facturado: $1,5", " ",
                                                 "Total de Productos Vendidos Almacen : 4",
                                                 "Total Facturado: $4,52", " ",
                                                 "Total de Productos Vendidos Limpieza : -2",
                                                 "Total Facturado: $-6,98", " ",
                                                 "Total de Productos Vendidos Yerbas : 2",
                                                 "Total Facturado: $13,38"}));
        // Paid 4,9 + 6,4 + 1,15 = 12,45, and 12,45 - 12,42 gives the rounding of 0,03.
        QCOMPARE((QStringList{seen.limp, seen.redondeo, seen.caja}), (QStringList{"12,42", "0,03", "12,45"}));

        const QStringList closing = {"TOTAL FACTURADO: 12,42", "REDONDEO: 0,03", "TOTAL EN CAJA: 12,45"};
        QCOMPARE(printer.texts().mid(printer.texts().size() - 3), closing);
        const QList<Shown> question = responder->shownOf(QStringLiteral("msgbox"));
        QCOMPARE(question.size(), 1);
        QVERIFY2(question.first().text.endsWith(closing.join(QStringLiteral("\r\n"))), qPrintable(question.first().text));

        QCOMPARE(value(QStringLiteral("SELECT Importe FROM Cierre_Caja_Historial")).toDouble(), 12.42);
        QCOMPARE(value(QStringLiteral("SELECT monto FROM logs_vendedores WHERE tipo = 2")).toDouble(), 12.42);
        // Rounding the sum to 6 places drops float noise from adding the stored totals, so it
        // compares equal to 12.42.
        QCOMPARE(value(QStringLiteral("SELECT round(CAST(sum(Total_Factura) AS NUMERIC), 6) FROM ventas_historico")).toDouble(), 12.42);
        QStringList stored;
        // One row per category in insertion order. The ids of Limpieza and Yerbas are not fixed,
        // so they come from addCategory.
        QSqlQuery q = qvn::Statement::run(
            QStringLiteral("SELECT rubro_id, monto FROM Totalizadora_Cierre ORDER BY totalizadora_id"));
        while (q.next())
            stored << q.value(0).toString() + QLatin1Char('|') + qvn::numberText(q.value(1).toDouble());
        QCOMPARE(stored, (QStringList{"1|1,5", "2|4,52", QStringLiteral("%1|-6,98").arg(limpieza),
                                      QStringLiteral("%1|13,38").arg(yerbas)}));
    }

    // A close the database refuses: one error, then the window says that the
    // close did not happen and why, shows no total and offers nothing to
    // print; nothing moved.
    void refusedClose_data()
    {
        QTest::addColumn<qint16>("lang");
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<QString>("caption");
        QTest::newRow("seller, Spanish")
            << qint16(1) << "2"
            << QStringList{"EL CIERRE DE CAJA NO SE REALIZO.",
                           "No se guardo nada: las ventas siguen abiertas para el proximo cierre.", "", "Motivo: "}
            << "CIERRE NO REALIZADO";
        QTest::newRow("administrator, English")
            << qint16(2) << "1"
            << QStringList{"THE CASH BOX WAS NOT CLOSED.", "Nothing was stored: the sales stay open for the next close.",
                           "", "Reason: "}
            << "NOT CLOSED";
    }
    void refusedClose()
    {
        QFETCH(qint16, lang);
        QFETCH(QString, profile);
        QFETCH(QStringList, said);
        QFETCH(QString, caption);
        addSale(seller, 1, {{7790001, 4, 1.5}});
        // The trigger aborts the close's insert into ventas_historico, making it fail partway
        // through its writes.
        execTrigger(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON ventas_historico "
                            "BEGIN SELECT RAISE(ABORT, 'no space'); END"));
        start(lang, 1, profile);
        RecordingPrinter printer;
        Seen seen;
        QString total;
        // Handlers are taken in order: the first answers the error box, the second the close
        // window that follows it.
        responder->then([](QDialog &) { return 0; });   // the error
        responder->then([&](QDialog &d) {
            seen = look(d);
            auto &w = *qobject_cast<Cierre_Caja *>(&d);
            total = w.Label4->text();
            responder->answer(qvn::MsgAnswer::Yes);
            QTest::mouseClick(w.b_imprimir, Qt::LeftButton);
            return 0;
        });
        Cierre_Caja::mostrar(central);
        QCOMPARE(responder->shown().size(), 2);
        QCOMPARE(responder->shown().first().kind, QStringLiteral("error_box"));
        const QString error = responder->shown().first().text;
        QVERIFY(error.contains(QStringLiteral("no space")));
        QCOMPARE(responder->shown().at(1).kind, QStringLiteral("Cierre_Caja"));

        // The window's last detail line is the reason label followed by the exact error text that
        // was shown.
        said.last() += error;
        QCOMPARE(seen.items.mid(3), said);
        QCOMPARE(total, caption);
        QCOMPARE(seen.limp, QString());
        QVERIFY(!seen.printEnabled);
        QCOMPARE(printer.documentsEnded(), 0);
        QVERIFY(printer.items().isEmpty());

        // Nothing moved: the order and its header stay open, and no history, close or log row
        // exists.
        QCOMPARE(countRows(QStringLiteral("Pedido")), 1);
        QCOMPARE(countRows(QStringLiteral("ventas")), 1);
        QCOMPARE(countRows(QStringLiteral("Pedido_historico")), 0);
        QCOMPARE(countRows(QStringLiteral("Cierre_Caja_Historial")), 0);
        QCOMPARE(countRows(QStringLiteral("logs_vendedores")), 0);
        // chgusu is enabled again even though the close was refused.
        QVERIFY(central->itemEnabled(QStringLiteral("chgusu")));
    }

    // A printer that stops working is told, in the interface language.
    void printerFailure()
    {
        start(2, 1, QStringLiteral("2"));
        RecordingPrinter printer;
        printer.failAfter(1);
        runClose([&](Cierre_Caja &w) {
            responder->answer(qvn::MsgAnswer::Yes);
            QTest::mouseClick(w.b_imprimir, Qt::LeftButton);
        });
        const QList<Shown> errors = responder->shownOf(QStringLiteral("error_box"));
        QCOMPARE(errors.size(), 1);
        // The English prefix followed by the printer's own message as it stands.
        QCOMPARE(errors.first().text,
                 QStringLiteral("The cash box close could not be printed: La impresora no responde."));
    }

    // The window runs modally; Enter on "Salir" (which has the focus) or
    // Escape leaves it.
    void leaveByKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }
    void leaveByKeyboard()
    {
        QFETCH(int, key);
        start(1, 1, QStringLiteral("2"));
        QString focused;
        responder->then([&](QDialog &d) {
            // The zero-delay timer runs once d.exec has started its loop. Waiting for the window
            // to become active makes focusWidget the dialog's child; otherwise the key goes to the
            // dialog and focused stays empty.
            QTimer::singleShot(0, &d, [&d, &focused, key] {
                QWidget *target = QTest::qWaitForWindowActive(&d) ? QApplication::focusWidget() : nullptr;
                if (target)
                    focused = target->objectName();
                QTest::keyClick(target ? target : &d, Qt::Key(key));
            });
            // Unlike runClose, this handler really runs the dialog modally and returns its result.
            return d.exec();
        });
        Cierre_Caja::mostrar(central);
        QCOMPARE(focused, QStringLiteral("b_salir"));
        // Leaving the window leaves no instance behind.
        QCOMPARE(Cierre_Caja::instance(), nullptr);
    }

    // After "Imprimir" (printed or not), the next Enter leaves the close
    // instead of asking to print again.
    void enterAfterPrintLeaves_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("printed");
        QTest::newRow("printed") << int(qvn::MsgAnswer::Yes) << 1;
        QTest::newRow("not printed") << int(qvn::MsgAnswer::No) << 0;
    }
    void enterAfterPrintLeaves()
    {
        QFETCH(int, answer);
        QFETCH(int, printed);
        addSale(seller, 1, {{7790001, 4, 1.5}});
        start(1, 1, QStringLiteral("2"));
        RecordingPrinter printer;
        QString focused;
        bool stillOpen = false;
        responder->then([&](QDialog &d) {
            auto &w = *qobject_cast<Cierre_Caja *>(&d);
            // answer is copied into the timer lambda, and the rest is taken by reference. The
            // lambda runs only while exec, and with it this handler, is still on the stack.
            QTimer::singleShot(0, &d, [&, answer] {
                if (!QTest::qWaitForWindowActive(&d))
                    return;
                responder->answer(qvn::MsgAnswer(answer));
                QTest::mouseClick(w.b_imprimir, Qt::LeftButton);
                QWidget *target = QApplication::focusWidget();
                focused = target ? target->objectName() : QString();
                QTest::keyClick(target ? target : &d, Qt::Key_Return);
                stillOpen = d.isVisible();
                // Rejecting a window left open makes exec return, so the test fails on stillOpen
                // instead of hanging.
                if (stillOpen)
                    d.reject();
            });
            return d.exec();
        });
        Cierre_Caja::mostrar(central);
        QVERIFY(!stillOpen);
        // Enter after printing did not bring up a second print question.
        QCOMPARE(responder->shownOf(QStringLiteral("msgbox")).size(), 1);   // asked once
        QCOMPARE(printer.documentsEnded(), printed);
        QCOMPARE(focused, QStringLiteral("b_salir"));
        QCOMPARE(Cierre_Caja::instance(), nullptr);
    }
};

QTEST_MAIN(CierreCajaTest)
#include "cierre_caja_test.moc"
