/*
 * Tests the cash close for one seller against a fresh database. Cierre_Caja_Sub reads that
 * seller's open sales and builds a per-category detail, with text lines, totals and the rounding
 * to 5 cents. closeAndDescribe does the whole close: it records the close, stores the category
 * amounts, moves the sales to the archive tables and writes a log row. maxCierre gives the next
 * close number. init gives each test three products in two categories and collects every reported
 * error in `errors`, and addSale writes sale rows straight to the tables.
 */
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include "data/Funciones.h"
#include "data/boletas.h"
#include "data/cash_close.h"
#include "db/errors.h"
#include "widgets/cash_close_steps.h"
#include "platform/regional.h"
#include "support/fixture.h"
#include "support/stored_text.h"
#include "support/triggers.h"


using namespace qvn::test;

namespace {

// One sale line as addSale stores it: product code, units (negative for a return) and unit price.
struct Line {
    qint64 product;
    qint64 quantity;
    double price;   // unit price charged
};

// Stores an open sale the way the sale window leaves it: one header, its lines.
qint64 addSale(qint64 seller, qint64 order, const QList<Line> &lines)
{
    double total = 0;
    for (const Line &l : lines) {
        // importe gets the unit price, not the line total, and the same value goes into
        // precio_momento. The expected figures below (3 x 1,5 counted as 4,5) show the close
        // multiplies it by cantidad.
        exec(QStringLiteral("INSERT INTO Pedido (Pedido_ID, Producto_ID, Lote_ID, cantidad, importe, precio_momento, "
                            "desc_momento, precio_costo) VALUES (?, ?, 0, ?, ?, ?, 0, 1)"),
             {order, l.product, l.quantity, l.price, l.price});
        total += l.price * l.quantity;
    }
    // Every header gets the same fixed date, a cost of 0 and the summed price x quantity as its
    // total.
    exec(QStringLiteral("INSERT INTO ventas (pedido_id, vendedor_id, fecha_venta, Total_Factura, Total_Costo) "
                        "VALUES (?, ?, '2026-12-10 10:00:00', ?, 0)"),
         {order, seller, total});
    // The database assigns venta_id. It is found again through the order number, so each test must
    // give each sale its own order.
    return value(QStringLiteral("SELECT venta_id FROM ventas WHERE pedido_id = ?"), {order}).toLongLong();
}

// lang picks the language of the detail text and c_caja whether a seller may see the detail. The
// data rows pass "1" as the administrator profile, which sees the detail even with c_caja 0.
qvn::SessionState sellerSession(qint64 id, qint16 lang, qint16 cCaja, const QString &profile = QStringLiteral("2"))
{
    qvn::SessionState s;
    s.usuario_id = QString::number(id);
    s.perfil = profile;
    s.lang = lang;
    s.c_caja = cCaja;
    s.usu_nom = QStringLiteral("Perez Ana");
    return s;
}

}  // namespace

// Registers the line list with the meta-type system so that it, and the list of sales built from
// it, can be QTest data columns.
Q_DECLARE_METATYPE(QList<Line>)

class CashCloseTest : public QObject {
    Q_OBJECT
private:
    // Owns the test database; created in init and deleted in cleanup, so no test sees another's
    // rows.
    Environment *env = nullptr;
    // Filled by the error reporter installed in init; most tests require it to stay empty.
    QStringList errors;
    // Category ids returned by addCategory; the stored category totals are checked against them.
    int bebidas = 0;
    int almacen = 0;
    // Sellers are plain ids; only `seller` closes, and `other`'s sales must stay untouched.
    qint64 seller = 0;
    qint64 other = 0;

private slots:
    void init()
    {
        env = new Environment;
        env->freshDatabase();
        errors.clear();
        // The reporter is installed before the fixture rows are written, so errors during setup
        // are caught too.
        qvn::setErrorReporter([this](const QString &m) { errors << m; });
        bebidas = addCategory(QStringLiteral("Bebidas"), 0);
        almacen = addCategory(QStringLiteral("Almacen"), 10);
        addProduct(7790001, QStringLiteral("Agua"), 1.5, bebidas, 100);
        // The catalog price of Gaseosa (2,05) differs from the 1,3 charged in the sales below. The
        // detail therefore comes from the stored sale lines, not the catalog.
        addProduct(7790002, QStringLiteral("Gaseosa"), 2.05, bebidas, 100);
        addProduct(7790003, QStringLiteral("Arroz"), 3.1, almacen, 100);
        // Sellers are numbers here; the close reads no user row.
        seller = 5;
        other = 6;
    }
    void cleanup()
    {
        // The reporter is removed before the environment goes, so the lambda that captures this is
        // not called after the test ends.
        qvn::setErrorReporter({});
        delete env;
        env = nullptr;
    }

    // The detail counts only the closing seller's open sales, per category in
    // category order, and its lines follow the language.
    void detailLines_data()
    {
        QTest::addColumn<qint16>("lang");
        QTest::addColumn<qint16>("cCaja");
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QStringList>("items");
        // cuerpo is the detail as one CRLF-separated text and limp is the total as text.
        QTest::addColumn<QString>("cuerpo");
        QTest::addColumn<QString>("limp");

        // Each category gives three items: a blank separator, its units and its amount. Amounts
        // use a decimal comma in both languages.
        const QStringList es = {QStringLiteral(" "), QStringLiteral("Total de Productos Vendidos Bebidas : 5"),
                                QStringLiteral("Total Facturado: $7,1"), QStringLiteral(" "),
                                QStringLiteral("Total de Productos Vendidos Almacen : 1"),
                                QStringLiteral("Total Facturado: $3,1")};
        // The body has no blank separator items; each category's two lines are followed by an
        // empty line.
        const QString esBody = QStringLiteral("Total de Productos Vendidos Bebidas : 5\r\nTotal Facturado: $7,1\r\n\r\n"
                                              "Total de Productos Vendidos Almacen : 1\r\nTotal Facturado: $3,1\r\n\r\n");
        const QStringList en = {QStringLiteral(" "), QStringLiteral("Total of Sold Products Bebidas : 5"),
                                QStringLiteral("Total Income: $7,1"), QStringLiteral(" "),
                                QStringLiteral("Total of Sold Products Almacen : 1"),
                                QStringLiteral("Total Income: $3,1")};
        const QString enBody = QStringLiteral("Total of Sold Products Bebidas : 5\r\nTotal Income: $7,1\r\n\r\n"
                                              "Total of Sold Products Almacen : 1\r\nTotal Income: $3,1\r\n\r\n");
        // A seller with c_caja 0 gets only the blank separators, one per category, and an empty
        // body and total.
        const QStringList blanks = {QStringLiteral(" "), QStringLiteral(" ")};

        QTest::newRow("seller, c_caja 1, Spanish") << qint16(1) << qint16(1) << "2" << es << esBody << "10,2";
        QTest::newRow("seller, c_caja 1, English") << qint16(2) << qint16(1) << "2" << en << enBody << "10,2";
        // Language 0 falls back to English.
        QTest::newRow("seller, c_caja 1, language 0 is English") << qint16(0) << qint16(1) << "2" << en << enBody << "10,2";
        QTest::newRow("seller, c_caja 0") << qint16(1) << qint16(0) << "2" << blanks << QString() << QString();
        // Profile "1" sees the Spanish detail although c_caja is 0.
        QTest::newRow("administrator, c_caja 0") << qint16(1) << qint16(0) << "1" << es << esBody << "10,2";
        QTest::newRow("administrator, c_caja 1, English") << qint16(2) << qint16(1) << "1" << en << enBody << "10,2";
    }
    void detailLines()
    {
        QFETCH(qint16, lang);
        QFETCH(qint16, cCaja);
        QFETCH(QString, profile);
        QFETCH(QStringList, items);
        QFETCH(QString, cuerpo);
        QFETCH(QString, limp);

        // Bebidas: 3 x 1,5 + 2 x 1,3 (discounted) = 7,1; Almacen: 3,1. Total 10,2.
        addSale(seller, 1, {{7790001, 3, 1.5}, {7790003, 1, 3.1}});
        // Sold at 1,3, below Gaseosa's catalog price; 2 x 1,3 = 2,6 joins Agua's 4,5 under
        // Bebidas.
        addSale(seller, 2, {{7790002, 2, 1.3}});
        // Another seller's 50 units; counting them would make units 56 instead of 6.
        addSale(other, 3, {{7790001, 50, 1.5}});
        // A line with order 0 and no sales header must not be counted either.
        exec(QStringLiteral("INSERT INTO Pedido (Pedido_ID, Producto_ID, Lote_ID) VALUES (0, 7790001, 0)"));

        qvn::CashCloseDetail detail;
        QVERIFY(Cierre_Caja_Sub(seller, detail, sellerSession(seller, lang, cCaja, profile)));
        QCOMPARE(detail.items, items);
        QCOMPARE(detail.cuerpo, cuerpo);
        QCOMPARE(detail.limp, limp);
        // Units (3 + 1 + 2) and the money total are filled in every row, even where the text is
        // hidden.
        QCOMPARE(detail.units, qint64(6));
        QCOMPARE(detail.total, qvn::Money::fromCents(1020));
        QVERIFY(errors.isEmpty());
    }

    // Each line's amount is taken to the cent as it is read (a file written
    // before amounts were kept in cents holds 1,125-type amounts), half away
    // from zero; a category's amount is the exact sum of its lines, TOTAL
    // FACTURADO the sum of the categories, then the rounding of each sale up
    // to 5 cents and what the drawer holds. Stored and logged: TOTAL
    // FACTURADO.
    void totalToTheCent_data()
    {
        QTest::addColumn<QList<QList<Line>>>("sales");   // lines of 7790001 (Bebidas) and 7790003 (Almacen)
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QStringList>("figures");        // TOTAL FACTURADO, rounding, in the drawer
        using Sales = QList<QList<Line>>;
        QTest::newRow("a whole sale") << Sales{{{7790001, 1, 12}}} << QStringList{"12"} << QStringList{"12", "0", "12"};
        QTest::newRow("two categories, one sale")
            << Sales{{{7790001, 1, 2830.2}, {7790003, 1, 3000.25}}} << QStringList{"2830,2", "3000,25"}
            << QStringList{"5830,45", "0", "5830,45"};
        QTest::newRow("2,34 + 0,01") << Sales{{{7790001, 1, 2.34}, {7790003, 1, 0.01}}} << QStringList{"2,34", "0,01"}
                                     << QStringList{"2,35", "0", "2,35"};
        // 10,21 rounds up to the next 5 cents, 10,25, so the rounding is 0,04.
        QTest::newRow("a sale rounded up") << Sales{{{7790001, 1, 10.21}}} << QStringList{"10,21"}
                                           << QStringList{"10,21", "0,04", "10,25"};
        // Each old amount is rounded to the cent first, giving 1,05 + 2,05 = 3,1, which is already
        // a multiple of 5 cents.
        QTest::newRow("old rows: 1,045 and 2,045")
            << Sales{{{7790001, 1, 1.045}, {7790003, 1, 2.045}}} << QStringList{"1,05", "2,05"}
            << QStringList{"3,1", "0", "3,1"};
        // 1,01 + 1,02 = 2,03 as one sale, rounded up to 2,05.
        QTest::newRow("old rows: 1,005 + 1,015 below the half in binary")
            << Sales{{{7790001, 1, 1.005}, {7790003, 1, 1.015}}} << QStringList{"1,01", "1,02"}
            << QStringList{"2,03", "0,02", "2,05"};
        // Line amounts are units x price rounded: 2 x 1,125 = 2,25 and -0,655 -> -0,66 give
        // Bebidas 1,59; Almacen 1,125 -> 1,13. Rounding per sale gives 2,7, where rounding the
        // total 2,72 would give 2,75.
        QTest::newRow("old rows: 1,125, two of them, and a return of 0,655")
            << Sales{{{7790001, 2, 1.125}, {7790003, 1, 1.125}}, {{7790001, -1, 0.655}}}
            << QStringList{"1,59", "1,13"} << QStringList{"2,72", "-0,02", "2,7"};   // 3,38 -> 3,4; -0,66 -> -0,7
        // Two sales: -1,23 rounds away from zero to -1,25 and 6,66 rounds to 6,70, so the drawer
        // holds 5,45.
        QTest::newRow("returns rounded away from zero")
            << Sales{{{7790001, -1, 1.23}}, {{7790003, 2, 3.33}}} << QStringList{"-1,23", "6,66"}
            << QStringList{"5,43", "0,02", "5,45"};
    }
    void totalToTheCent()
    {
        QFETCH(QList<QList<Line>>, sales);
        QFETCH(QStringList, amounts);
        QFETCH(QStringList, figures);
        // Orders start at 1, one per sale, so each row's sales get distinct venta_ids.
        qint64 order = 0;
        for (const QList<Line> &lines : sales)
            addSale(seller, ++order, lines);
        qvn::CashCloseDetail detail;
        QVERIFY(Cierre_Caja_Sub(seller, detail, sellerSession(seller, 1, 1)));
        QStringList listed;
        // Items come in triples starting with the blank, so indexes 2, 5, 8 … are the amount
        // lines; the text after '$' is the amount.
        for (int i = 2; i < detail.items.size(); i += 3)
            listed << detail.items.at(i).section(QLatin1Char('$'), 1);
        QCOMPARE(listed, amounts);
        QCOMPARE((QStringList{detail.limp, detail.redondeo, detail.enCaja}), figures);
        // The drawer figure must equal the exact total plus the rounding, in Money as well as in
        // text.
        QCOMPARE(detail.total + detail.rounding, detail.inDrawer());

        // The close stores and logs TOTAL FACTURADO; each category's stored
        // amount is the one listed.
        const qvn::Result<qvn::CashClose> r = qvn::closeAndDescribe(sellerSession(seller, 1, 1));
        QVERIFY(r.ok());
        QCOMPARE((QStringList{r->detail.limp, r->detail.redondeo, r->detail.enCaja}), figures);
        // The Spanish TOTAL FACTURADO text is parsed back to the double expected in the stored and
        // logged rows.
        const double total = qvn::parseNumber(figures[0]).value();
        QCOMPARE(value(QStringLiteral("SELECT Importe FROM Cierre_Caja_Historial")).toDouble(), total);
        QCOMPARE(value(QStringLiteral("SELECT monto FROM logs_vendedores WHERE tipo = 2")).toDouble(), total);
        QStringList stored;
        // Stored amounts are formatted with the same number text, so they can be compared with the
        // listed ones.
        for (const QString &m : rowsOf(QStringLiteral("SELECT monto FROM Totalizadora_Cierre ORDER BY totalizadora_id")))
            stored << qvn::numberText(m.toDouble());
        QCOMPARE(stored, amounts);
    }

    // The rounding needs the detail too: a seller who may not see it sees
    // none of the three figures, and the close is recorded all the same.
    void figuresHiddenWithoutDetail()
    {
        addSale(seller, 1, {{7790001, 1, 10.21}});
        const qvn::Result<qvn::CashClose> r = qvn::closeAndDescribe(sellerSession(seller, 1, 0));
        QVERIFY(r.ok());
        // Without the detail, all three texts are empty, not only the total.
        QCOMPARE((QStringList{r->detail.limp, r->detail.redondeo, r->detail.enCaja}), (QStringList{"", "", ""}));
        // The rounding is still computed (10,21 -> 10,25), only not shown.
        QCOMPARE(r->detail.rounding, qvn::Money::fromCents(4));
        // The stored amount is the unrounded total, not the drawer figure.
        QCOMPARE(value(QStringLiteral("SELECT Importe FROM Cierre_Caja_Historial")).toDouble(), 10.21);
    }

    void noSales()
    {
        // Only the other seller has a sale, so the closing seller has nothing open.
        addSale(other, 1, {{7790001, 1, 1.5}});
        qvn::CashCloseDetail detail;
        QVERIFY(Cierre_Caja_Sub(seller, detail, sellerSession(seller, 1, 1)));
        QVERIFY(detail.items.isEmpty());
        QCOMPARE(detail.units, qint64(0));
        QCOMPARE(detail.total, qvn::Money());
        // With the detail visible and no categories, the total text is "0", not empty.
        QCOMPARE(detail.limp, QStringLiteral("0"));
        // The same detail is filled again; hiding the detail clears the total text left by the
        // first call.
        QVERIFY(Cierre_Caja_Sub(seller, detail, sellerSession(seller, 1, 0)));
        QCOMPARE(detail.limp, QString());
    }

    // A product deleted since the sale still counts, under no category; a
    // deleted category's lines count under its own group.
    void deletedProductAndCategory()
    {
        addSale(seller, 1, {{7790001, 2, 1.5}, {7790003, 1, 3.1}});
        // The product's 2 x 1,5 = 3 still counts, in a group with no category.
        exec(QStringLiteral("DELETE FROM Productos WHERE Producto_ID = 7790001"));
        // Almacen's 3,1 line also shows as "Sin Rubro", but as a separate group.
        exec(QStringLiteral("DELETE FROM Rubros WHERE rubro_id = ?"), {almacen});
        qvn::CashCloseDetail detail;
        QVERIFY(Cierre_Caja_Sub(seller, detail, sellerSession(seller, 1, 1)));
        // The two "Sin Rubro" groups stay apart; the deleted category's group comes first.
        QCOMPARE(detail.items, (QStringList{QStringLiteral(" "), QStringLiteral("Total de Productos Vendidos Sin Rubro : 1"),
                                            QStringLiteral("Total Facturado: $3,1"), QStringLiteral(" "),
                                            QStringLiteral("Total de Productos Vendidos Sin Rubro : 2"),
                                            QStringLiteral("Total Facturado: $3")}));
        // 610 cents = 3,00 + 3,10; nothing is lost with the deleted rows.
        QCOMPARE(detail.total, qvn::Money::fromCents(610));
        QVERIFY(errors.isEmpty());
    }

    void maxCierre_data()
    {
        QTest::addColumn<QVariantList>("existing");
        QTest::addColumn<qint64>("next");
        QTest::newRow("first close ever") << QVariantList{} << qint64(0);
        // An empty table gives 0, and a table whose highest close is 0 gives 1, so the two cases
        // are kept apart.
        QTest::newRow("after 0") << QVariantList{0} << qint64(1);
        // The next number follows the highest id, not the last one inserted.
        QTest::newRow("after 7") << QVariantList{3, 7, 5} << qint64(8);
        // 40000 is out of 16-bit range; the result must not wrap.
        QTest::newRow("beyond 16 bits") << QVariantList{40000} << qint64(40001);
    }
    void maxCierre()
    {
        QFETCH(QVariantList, existing);
        QFETCH(qint64, next);
        for (const QVariant &id : existing)
            exec(QStringLiteral("INSERT INTO Cierre_Caja_Historial (cierre_id, vendedor_id, Importe, cantidad, fecha) "
                                "VALUES (?, 1, 0, 0, '2026-12-01 10:00:00')"),
                 {id});
        // The global function is named explicitly because the test slot has the same name.
        QCOMPARE(::maxCierre(), next);
    }

    // The whole close: recorded, category totals stored, the seller's sales
    // moved with their numbers, the other seller's left open, logged.
    void closeArchivesTheSellersSales()
    {
        const qint64 t1 = addSale(seller, 1, {{7790001, 3, 1.5}, {7790003, 1, 3.1}});
        const qint64 t2 = addSale(seller, 2, {{7790002, 2, 1.3}});
        addSale(other, 3, {{7790001, 50, 1.5}});
        exec(QStringLiteral("INSERT INTO Pedido (Pedido_ID, Producto_ID, Lote_ID) VALUES (0, 7790001, 0)"));
        // An earlier close with id 4 (columns by position: id, seller, amount, units, date), so
        // this close must get 5.
        exec(QStringLiteral("INSERT INTO Cierre_Caja_Historial VALUES (4, 1, 5, 1, '2026-12-01 10:00:00')"));
        // The open rows are read before the close so their archived copies can be compared column
        // by column.
        const QStringList openLines = rowsOf(QStringLiteral("SELECT * FROM Pedido WHERE Pedido_ID IN (1, 2) ORDER BY rowid"));
        const QStringList openHeaders = rowsOf(QStringLiteral("SELECT * FROM ventas WHERE pedido_id IN (1, 2) ORDER BY venta_id"));

        // One second earlier, so a time stored to the whole second is not earlier than the lower
        // bound.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        const qvn::Result<qvn::CashClose> r = qvn::closeAndDescribe(sellerSession(seller, 1, 0));
        QVERIFY(r.ok());
        QVERIFY(errors.isEmpty());
        QCOMPARE(r->cierreId, qint64(5));
        QCOMPARE(r->detail.total, qvn::Money::fromCents(1020));
        QCOMPARE(r->detail.units, qint64(6));

        QCOMPARE(rowsOf(QStringLiteral("SELECT cierre_id, vendedor_id, Importe, cantidad FROM Cierre_Caja_Historial "
                                     "WHERE cierre_id = 5")),
                 QStringList{QStringLiteral("5|%1|10.2|6").arg(seller)});
        const QDateTime recorded = qvn::parseDbDateTime(
            value(QStringLiteral("SELECT fecha FROM Cierre_Caja_Historial WHERE cierre_id = 5")).toString());
        QVERIFY(recorded >= before && recorded <= QDateTime::currentDateTime());

        // monto is rounded to 6 places in SQL so that tiny binary remainders in the stored double
        // don't show in the text.
        QCOMPARE(rowsOf(QStringLiteral("SELECT vendedor_id, rubro_id, round(CAST(monto AS NUMERIC), 6) FROM Totalizadora_Cierre "
                                     "ORDER BY totalizadora_id")),
                 (QStringList{QStringLiteral("%1|%2|7.1").arg(seller).arg(bebidas),
                              QStringLiteral("%1|%2|3.1").arg(seller).arg(almacen)}));

        // The archive holds the same rows, in the same order and with the same ids, as the open
        // tables held.
        QCOMPARE(rowsOf(QStringLiteral("SELECT * FROM Pedido_historico ORDER BY rowid")), openLines);
        QCOMPARE(rowsOf(QStringLiteral("SELECT * FROM ventas_historico ORDER BY venta_id")), openHeaders);
        QCOMPARE(rowsOf(QStringLiteral("SELECT venta_id FROM ventas_historico ORDER BY venta_id")),
                 (QStringList{QString::number(t1), QString::number(t2)}));
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM ventas WHERE vendedor_id = ?"), {seller}).toInt(), 0);
        // Order 0 (no header) and the other seller's order 3 stay open.
        QCOMPARE(rowsOf(QStringLiteral("SELECT Pedido_ID FROM Pedido ORDER BY Pedido_ID")),
                 (QStringList{QStringLiteral("0"), QStringLiteral("3")}));
        QCOMPARE(countRows(QStringLiteral("ventas")), 1);

        // The log date is the start of today's day, type 2, with the total as monto.
        QCOMPARE(rowsOf(QStringLiteral("SELECT vendedor_id, fecha, tipo, monto FROM logs_vendedores")),
                 QStringList{QStringLiteral("%1|%2|2|10.2").arg(seller).arg(qvn::dbDayStart(QDate::currentDate()))});
        // The time of the log is kept separately as five characters.
        QCOMPARE(value(QStringLiteral("SELECT hora FROM logs_vendedores")).toString().size(), 5);

        // A second close finds nothing open: a close of 0, still recorded.
        const qvn::Result<qvn::CashClose> again = qvn::closeAndDescribe(sellerSession(seller, 1, 0));
        QVERIFY(again.ok());
        // The next close number still follows, although the close moves nothing.
        QCOMPARE(again->cierreId, qint64(6));
        QCOMPARE(again->detail.total, qvn::Money());
        QCOMPARE(rowsOf(QStringLiteral("SELECT Importe, cantidad FROM Cierre_Caja_Historial WHERE cierre_id = 6")),
                 QStringList{QStringLiteral("0|0")});
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM logs_vendedores WHERE tipo = 2")).toInt(), 2);
        // An empty close stores no category rows.
        QCOMPARE(countRows(QStringLiteral("Totalizadora_Cierre")), 2);
        // Nothing is archived a second time.
        QCOMPARE(countRows(QStringLiteral("Pedido_historico")), openLines.size());
    }

    // A ticket number is never given twice: not after a close moved the
    // sales to the archive, not after the highest ticket was cancelled (open
    // or archived), whichever way the close removed the open rows.
    void ticketNumbersNeverRepeat_data()
    {
        QTest::addColumn<int>("sellerSales");
        QTest::addColumn<int>("otherSales");
        QTest::addColumn<bool>("cancelArchived");   // else another seller's open ticket
        // The seller's twelve sales are archived by the close, and then the last of them is
        // cancelled.
        QTest::newRow("highest ticket archived, then cancelled") << 12 << 1 << true;
        // The highest ticket is another seller's sale, still open after the close, and is
        // cancelled there.
        QTest::newRow("another seller's open ticket cancelled, a few of them") << 12 << 1 << false;
        QTest::newRow("another seller's open ticket cancelled, many of them") << 2 << 12 << false;
    }
    void ticketNumbersNeverRepeat()
    {
        QFETCH(int, sellerSales);
        QFETCH(int, otherSales);
        QFETCH(bool, cancelArchived);
        qint64 order = 0;
        for (int i = 0; i < otherSales; ++i)
            addSale(other, ++order, {{7790001, 1, 1.5}});
        qint64 highest = 0;
        // venta_ids rise with each sale, so the last one added is the highest.
        for (int i = 0; i < sellerSales; ++i)
            highest = addSale(seller, ++order, {{7790002, 1, 2.05}});
        if (!cancelArchived)
            highest = addSale(other, ++order, {{7790001, 2, 1.5}});

        QVERIFY(qvn::closeAndDescribe(sellerSession(seller, 1, 1)).ok());
        QVERIFY(qvn::data::AnuloBoleta(double(highest), QStringLiteral("devuelto"), QString::number(seller)).ok());
        // The cancelled ticket is gone from both the open and the archive table, so a number taken
        // from the highest stored id would hand it out again.
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM ventas WHERE venta_id = ?"), {highest}).toInt(), 0);
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM ventas_historico WHERE venta_id = ?"), {highest}).toInt(), 0);

        const qint64 next = addSale(seller, ++order, {{7790003, 1, 3.1}});
        // The new sale must get the number after the cancelled one.
        QCOMPARE(next, highest + 1);
        QVERIFY(errors.isEmpty());
    }

    // A category's amount is the exact sum of its lines' cents, whatever
    // the order they are added in; the close leaves the connection's page
    // cache as it found it.
    void categoryAmountIsExactInCents()
    {
        // Read before the close, so a change the close makes to the connection's cache size would
        // be seen.
        const int cache = value(QStringLiteral("PRAGMA cache_size")).toInt();
        qint64 cents = 0;
        for (int order = 1; order <= 40; ++order) {
            // Quantities cycle through 1-3 and 1-2. For order 1 that is 2 x 10 + 2 x 70 = 160
            // cents. Neither 0,1 nor 0,7 is exact in binary, so summing 80 doubles would drift.
            const Line cheap{7790001, 1 + order % 3, 0.1};
            const Line dear{7790002, 1 + order % 2, 0.7};
            addSale(seller, order, {cheap, dear});
            cents += 10 * cheap.quantity + 70 * dear.quantity;
        }
        const qvn::Result<qvn::CashClose> r = qvn::closeAndDescribe(sellerSession(seller, 1, 1));
        QVERIFY(r.ok());
        // Both products are in Bebidas, so there is a single category.
        QCOMPARE(r->detail.categories.size(), 1);
        QCOMPARE(r->detail.categories.at(0).amount.cents(), cents);
        QCOMPARE(r->detail.total.cents(), cents);
        // Exact equality: the stored double must be the cents over 100 with no leftover error.
        QVERIFY(value(QStringLiteral("SELECT monto FROM Totalizadora_Cierre")).toDouble() == cents / 100.0);
        QCOMPARE(value(QStringLiteral("PRAGMA cache_size")).toInt(), cache);
    }

    // Counters are 64-bit: more than 32,767 units in one close.
    void largeCounts()
    {
        // 40000 units alone exceed a 16-bit counter; together the two lines make 70000.
        addSale(seller, 1, {{7790001, 40000, 0.5}, {7790003, 30000, 1}});
        const qvn::Result<qvn::CashClose> r = qvn::closeAndDescribe(sellerSession(seller, 1, 1));
        QVERIFY(r.ok());
        QCOMPARE(r->detail.units, qint64(70000));
        QCOMPARE(r->detail.items.at(1), QStringLiteral("Total de Productos Vendidos Bebidas : 40000"));
        QCOMPARE(value(QStringLiteral("SELECT cantidad FROM Cierre_Caja_Historial")).toLongLong(), qint64(70000));
    }

    // A database that refuses the archive halfway: one error, nothing lost,
    // nothing duplicated, and the next close archives everything once.
    void refusedArchiveChangesNothing_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::newRow("header copy refused")
            << "CREATE TRIGGER refuse BEFORE INSERT ON ventas_historico BEGIN SELECT RAISE(ABORT, 'disk full'); END";
        QTest::newRow("log refused")
            << "CREATE TRIGGER refuse BEFORE INSERT ON logs_vendedores BEGIN SELECT RAISE(ABORT, 'disk full'); END";
        QTest::newRow("header delete refused")
            << "CREATE TRIGGER refuse BEFORE DELETE ON ventas BEGIN SELECT RAISE(ABORT, 'disk full'); END";
    }
    void refusedArchiveChangesNothing()
    {
        QFETCH(QString, trigger);
        addSale(seller, 1, {{7790001, 3, 1.5}, {7790003, 1, 3.1}});
        addSale(seller, 2, {{7790002, 2, 1.3}});
        // Each row installs a trigger that aborts one step of the close.
        execTrigger(trigger);
        const QStringList tables = {QStringLiteral("Pedido"), QStringLiteral("ventas"), QStringLiteral("Pedido_historico"),
                                    QStringLiteral("ventas_historico"), QStringLiteral("Totalizadora_Cierre"),
                                    QStringLiteral("Cierre_Caja_Historial"), QStringLiteral("logs_vendedores")};
        // Every table is read in full before the close, so any partial write or deletion would
        // show.
        QStringList before;
        for (const QString &t : tables)
            before << rowsOf(QStringLiteral("SELECT * FROM ") + t).join(QLatin1Char(';'));

        const qvn::Result<qvn::CashClose> r = qvn::closeAndDescribe(sellerSession(seller, 1, 1));
        QVERIFY(!r.ok());
        // A single message, carrying the database's "disk full" reason after the fixed prefix.
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(QStringLiteral(
                     "Error ejecutando un SQL, comuniqueselo al Administrador del Sistema. Linea de Error: ")),
                 qPrintable(errors.first()));
        QVERIFY(errors.first().contains(QStringLiteral("disk full")));
        // All tables unchanged: the archive copies, deletions, close record and log are either all
        // written or none.
        for (int i = 0; i < tables.size(); ++i)
            QCOMPARE(rowsOf(QStringLiteral("SELECT * FROM ") + tables[i]).join(QLatin1Char(';')), before[i]);

        execTrigger(QStringLiteral("DROP TRIGGER refuse"));
        // With the trigger gone, the same open sales close normally.
        QVERIFY(qvn::closeAndDescribe(sellerSession(seller, 1, 1)).ok());
        QCOMPARE(countRows(QStringLiteral("Pedido")), 0);
        QCOMPARE(countRows(QStringLiteral("ventas")), 0);
        // The three lines and two headers are archived exactly once.
        QCOMPARE(countRows(QStringLiteral("Pedido_historico")), 3);
        QCOMPARE(countRows(QStringLiteral("ventas_historico")), 2);
        QCOMPARE(countRows(QStringLiteral("Cierre_Caja_Historial")), 1);
        // The failed close left no record behind, so the first real close takes number 0.
        QCOMPARE(value(QStringLiteral("SELECT cierre_id FROM Cierre_Caja_Historial")).toInt(), 0);
    }

    // The procedures' own messages.
    void failureMessages()
    {
        // With the table gone, maxCierre reports its own message and returns 0.
        exec(QStringLiteral("ALTER TABLE Cierre_Caja_Historial RENAME TO gone"));
        QCOMPARE(::maxCierre(), qint64(0));
        // Without Pedido the detail can't be read; the function reports and returns false.
        exec(QStringLiteral("ALTER TABLE Pedido RENAME TO gone3"));
        qvn::CashCloseDetail detail;
        QVERIFY(!Cierre_Caja_Sub(seller, detail, sellerSession(seller, 1, 1)));
        // Exactly the two messages, in call order, with no extra SQL error text.
        QCOMPARE(errors, (QStringList{qvn::functionErrorText(QStringLiteral("maxCierre")),
                                      qvn::functionErrorText(QStringLiteral("Cierre_Caja_Sub"))}));
        QCOMPARE(errors.first(), QStringLiteral("Error en la Funcion maxCierre. Comunique el mensaje al Administrador"));
    }
};

QTEST_MAIN(CashCloseTest)
#include "cash_close_test.moc"
