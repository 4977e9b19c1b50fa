// A product deleted after its sales: every report, listing, the intake
// history, the invoice, the ticket recall and the cancellation keep its lines
// (code, "Producto eliminado", category "Sin Rubro"), and the totals of the
// period are the same before and after the deletion. A product whose
// category is gone stays in the product list and the money held in stock,
// under "Sin Rubro".
//
//   01/12/2026  ticket 1 (archived)  Agua 2 x 2     Yerba 1 x 4
//   02/12/2026  ticket 2 (archived)  Yerba 2 x 4,5
//   02/12/2026  ticket 3 (open)      Agua 1 x 2     Yerba 3 x 4
//   a cancelled Yerba (1, 4) sold on 01/12, cancelled on 02/12; a lot of
//   Yerba bought on 01/12 and one of Agua on 02/12.
#include <QLabel>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <functional>

#include "data/Funciones.h"
#include "data/analysis_reports.h"
#include "widgets/boletas.h"
#include "data/general_sales_report.h"
#include "data/merchandise.h"
#include "data/session.h"
#include "data/various_reports.h"
#include "platform/regional.h"
#include "reports/listado_productos.h"
#include "reports/report.h"
#include "reports/report_grid.h"
#include "support/archive_sales.h"
#include "support/fixture.h"
#include "support/stored_text.h"
#include "support/grid_text.h"
#include "support/report_capture.h"
#include "widgets/shown.h"

namespace qvn::reports::layouts {
// Declared here so that the printed invoice source can call it and read the query behind the
// layout's lines.
Layout facado07();
}

using namespace qvn::test;

namespace {

// The deleted product's code as text, the form in which every row shows it; it is looked for in
// the code column after the deletion.
const QString kYerbaText = QString::number(kYerba);

// All dates in the fixture fall in December 2026; day(1) and day(2) bound every period the sources
// query.
QDate day(int d) { return QDate(2026, 12, d); }

// Every row's cells as text.
using Rows = QList<QStringList>;


// Where a source shows what: the code, the product's description, the
// category (-1: not shown) and the figure its total adds up.
struct Source {
    // Reads the source anew on each call, so one Source gives both the rows before the deletion
    // and the rows after it.
    std::function<Rows()> read;
    // Column indexes into each row; -1 skips the check for that column.
    int code;
    int description;
    int category;
    // The column that total() sums; its sum must print the same before and after the deletion.
    int amount;
};

// The keys are literals that do not depend on shop, so the data function can call this before init
// has filled shop.
QMap<QString, Source> sources(const ArchiveShop &shop)
{
    return {
        {"sales detail (period)", {[] { return cellsOf(qvn::salesDetailSql(day(1), day(2), std::nullopt)); }, 2, 3, 6, 8}},
        {"sales detail (one day)", {[] { return cellsOf(qvn::daySalesSql(day(1), std::nullopt)); }, 2, 3, 6, 8}},
        {"cancellations (period)", {[] { return cellsOf(qvn::cancellationsSql(day(1), day(2), std::nullopt)); }, -1, 5, -1, 2}},
        {"final close", {[] {
             // A failed run yields a single row reading failed, so a failure after the deletion
             // surfaces as a changed row count or total.
             if (!qvn::shown(qvn::CalculoCierreFinal(day(1), day(2))))
                 return Rows{{QStringLiteral("failed")}};
             Rows sold;
             // Keeps only the rows whose first column is 3; the next source takes every other row.
             for (const QStringList &r : cellsOf(qvn::finalCloseSql()))
                 if (r[0] == QLatin1String("3"))
                     sold << r;
             return sold;
         }, -1, -1, 1, 5}},
        {"final close purchases and cancellations", {[] {
             qvn::shown(qvn::CalculoCierreFinal(day(1), day(2)));
             Rows other;
             for (const QStringList &r : cellsOf(qvn::finalCloseSql()))
                 if (r[0] != QLatin1String("3"))
                     other << QStringList{r[0], r[2].isEmpty() ? r[4] : r[2]};
             return other;
         }, -1, -1, -1, 1}},
        {"profit by seller", {[ana = shop.ana] {
             // Captures the seller id by value when the map is built, so the lambda holds no
             // reference to shop.
             return cellsOf(qvn::profitBySeller(day(1), day(2), ana, qvn::ProfitOrder::Producto));
         }, -1, 1, -1, 2}},
        {"stock tracking grid", {[] { return cellsOf(qvn::stockTrackingSummary(day(1), day(2), std::nullopt, std::nullopt)); }, 0, -1, -1, 1}},
        {"stock tracking printed", {[] { return cellsOf(qvn::stockTrackingLines(day(1), day(2), std::nullopt, std::nullopt)); }, 3, 4, -1, 2}},
        {"day's cancellations printed", {[] {
             if (!qvn::shown(qvn::ejecutoConsulta_Anu(day(1), std::nullopt)))
                 return Rows{{QStringLiteral("failed")}};
             return cellsOf(qvn::dayCancellationsReportSql());
         }, 0, 1, -1, 3}},
        {"products sold in a range printed", {[] {
             if (!qvn::shown(qvn::ejecutoConsulta3(day(1), day(2))))
                 return Rows{{QStringLiteral("failed")}};
             return cellsOf(qvn::rangeProductTotalsReportSql());
         }, 0, 1, -1, 2}},
        {"intake history", {[] { return cellsOf(qvn::lotGrid(qvn::LotOrder::PurchaseDate)); }, 5, 0, -1, 2}},
        {"ticket recall (F12)", {[] {
             Rows out;
             // Ticket 3 is the open one; a failed read gives no rows. The amount is quantity times
             // price, e.g. Yerba 3 x 4 = 12.
             for (const LineaBoletaVenta &l : LeoBoletaVenta(3).value_or(QList<LineaBoletaVenta>{}))
                 out << QStringList{QString::number(l.producto_id), l.descrip, QString::number(l.cantidad * l.importe.toDouble())};
             return out;
         }, 0, 1, -1, 2}},
        {"cancellation window", {[] {
             Rows out;
             // An absent ticket leaves the list empty, which the check before the deletion
             // rejects.
             if (const auto b = LeoBoletaAnulacion(3))
                 for (const auto &l : b->lineas)
                     out << QStringList{QString::number(l.producto_id), l.descripcion, QString::number(l.total.toDouble())};
             return out;
         }, 0, 1, -1, 2}},
        {"invoice window", {[] {
             Rows out;
             if (const auto f = LeoFactura(1))
                 for (const auto &l : f->lineas)
                     out << QStringList{QString::number(l.producto_id), l.descripcion,
                                        QString::number(l.monto.toDouble())};
             return out;
         }, 0, 1, -1, 2}},
        {"printed invoice", {[] {
             // The layout's query is only read once InsertoFacturaTemporal(1) succeeds; otherwise
             // the single failed row is returned.
             if (!InsertoFacturaTemporal(1))
                 return Rows{{QStringLiteral("failed")}};
             return cellsOf(qvn::reports::layouts::facado07().source);
         }, 4, 8, -1, 9}},
    };
}

double total(const Rows &rows, int column)
{
    double sum = 0;
    for (const QStringList &r : rows)
        sum += r.value(column).toDouble();
    return sum;
}

// True when any row holds exactly text in that column; a row too short for the column reads as
// empty.
bool has(const Rows &rows, int column, const QString &text)
{
    return std::any_of(rows.cbegin(), rows.cend(), [&](const QStringList &r) { return r.value(column) == text; });
}

}  // namespace

class DeletedProductTest : public QObject {
    Q_OBJECT
    Environment *env = nullptr;
    // Category and seller ids created by init, read by sources() and the tests.
    ArchiveShop shop;

private slots:
    // Runs before every test, so each one starts from a fresh database with the same sales,
    // cancellation and lots.
    void init()
    {
        env = new Environment;
        env->freshDatabase();
        // The language whose deleted-product text is Producto eliminado; recalledInEnglish
        // switches to 2.
        qvn::session().lang = 1;
        shop.bebidas = addCategory(QStringLiteral("Bebidas"), 0);
        shop.almacen = addCategory(QStringLiteral("Almacen"), 0);
        addProduct(kAgua, QStringLiteral("Agua"), 2, shop.bebidas, 30, 0.5);
        addProduct(kYerba, QStringLiteral("Yerba"), 4.5, shop.almacen, 10, 2);
        shop.ana = addUser(QStringLiteral("ana"), QStringLiteral("ana"), 2, QStringLiteral("Ana Paz"));
        // Line group 10 belongs to ticket 1, 20 to ticket 2 and 30 to ticket 3; each sale's total
        // matches its lines, e.g. ticket 1's 8 is 2 x 2 + 1 x 4.
        addArchivedLine(true, 10, kAgua, 2, 2, 0.5);
        addArchivedLine(true, 10, kYerba, 1, 4, 2);
        addArchivedSale(true, 1, 10, shop.ana, QStringLiteral("2026-12-01 09:15:00"), 8, 3);
        addArchivedLine(true, 20, kYerba, 2, 4.5, 2);
        addArchivedSale(true, 2, 20, shop.ana, QStringLiteral("2026-12-02 10:00:00"), 9, 4);
        addArchivedLine(false, 30, kAgua, 1, 2, 0.5);
        addArchivedLine(false, 30, kYerba, 3, 4, 2);
        addArchivedSale(false, 3, 30, shop.ana, QStringLiteral("2026-12-02 12:00:00"), 14, 6.5);
        exec(QStringLiteral("INSERT INTO Anulados (producto_id, vendedor_id, fecha_venta, cantidad, monto, venta_id, "
                            "fecha_anulacion, motivo) VALUES (?, ?, '2026-12-01 09:30:00', 1, 4, 9, "
                            "'2026-12-02 08:00:00', 'error')"),
             {kYerba, shop.ana});
        // Yerba lot 1, 10 units at 40, and Agua lot 2, 30 units at 15; the bound ids follow the
        // order of the placeholders.
        exec(QStringLiteral("INSERT INTO Lote_Producto (lote_id, producto_id, precio_lote, cantidad_lote, "
                            "fecha_vencimiento, fecha_compra, Proveedor_id) VALUES "
                            "(1, ?, 40, 10, '2100-01-01 00:00:00', '2026-12-01 00:00:00', 0), "
                            "(2, ?, 15, 30, '2100-01-01 00:00:00', '2026-12-02 00:00:00', 0)"),
             {kYerba, kAgua});
    }
    void cleanup()
    {
        // Each test gets its own Environment from init; the previous one is deleted here.
        delete env;
        env = nullptr;
    }

    void everySourceKeepsTheLinesAndTheTotals_data()
    {
        QTest::addColumn<QString>("name");
        // QMap keys come out sorted, so the data rows run in name order.
        for (const QString &name : sources(shop).keys())
            QTest::newRow(qPrintable(name)) << name;
    }
    void everySourceKeepsTheLinesAndTheTotals()
    {
        QFETCH(QString, name);
        // Looked up again by name from a fresh map; the name is the only value carried through the
        // test data.
        const Source source = sources(shop).value(name);
        const Rows before = source.read();
        // Without rows, every check after the deletion would pass trivially.
        QVERIFY(!before.isEmpty());
        if (source.description >= 0)
            QVERIFY(has(before, source.description, QStringLiteral("Yerba")));

        // The deletion must report 1 before the same source is read again.
        QCOMPARE(qvn::BorroProducto(kYerba).value, 1);
        const Rows after = source.read();

        // No line may vanish or double, and the summed figure is compared as numberText strings
        // rather than as raw doubles.
        QCOMPARE(after.size(), before.size());
        QCOMPARE(qvn::numberText(total(after, source.amount)), qvn::numberText(total(before, source.amount)));
        // Each column a source shows must now carry the kept code, the replacement description and
        // Sin Rubro.
        if (source.code >= 0)
            QVERIFY2(has(after, source.code, kYerbaText), qPrintable(name));
        if (source.description >= 0)
            QVERIFY2(has(after, source.description, QStringLiteral("Producto eliminado")), qPrintable(name));
        if (source.category >= 0)
            QVERIFY2(has(after, source.category, QStringLiteral("Sin Rubro")), qPrintable(name));
    }

    // A product whose category was deleted (with another tool: the program
    // deletes no category that has products) is still listed, under "Sin
    // Rubro", in the product list and in the money held in stock, whose
    // total stays what it was.
    void aProductWithoutItsCategoryIsListedUnderSinRubro()
    {
        // Column 5 is the figure whose total must not change, column 4 the category.
        const Rows before = cellsOf(qvn::idleStockSql(std::nullopt));
        // Removed with plain SQL, as another tool would do it, since the program refuses to delete
        // a category that has products.
        exec(QStringLiteral("DELETE FROM Rubros WHERE rubro_id = ?"), {shop.almacen});
        const Rows after = cellsOf(qvn::idleStockSql(std::nullopt));
        QCOMPARE(after.size(), before.size());
        QCOMPARE(qvn::numberText(total(after, 5)), qvn::numberText(total(before, 5)));
        // The query gives unformatted numbers: price 4.5, stock 10.
        QCOMPARE(after.last().mid(0, 3), (QStringList{QStringLiteral("Yerba"), QStringLiteral("4.5"), QStringLiteral("10")}));
        QCOMPARE(after.last().value(4), QStringLiteral("Sin Rubro"));

        ReportCapture capture;
        QVERIFY(qvn::reports::run(QStringLiteral("listado10.rpt"), qvn::idleStockSql(std::nullopt)).ok);
        const QString stock = capture.lastText();
        QVERIFY2(stock.contains(QStringLiteral("Rubro: Sin Rubro")), qPrintable(stock));
        // 40 units is 30 + 10, and 105,00 is Agua 30 x 2 + Yerba 10 x 4,5 = 60 + 45.
        QVERIFY2(stock.contains(QRegularExpression(QStringLiteral("TOTAL EN MERCADERIA\\s+40\\s+105,00"))),
                 qPrintable(stock));

        QMdiArea area;
        area.show();
        QPointer<listado_productos> list = listado_productos::open(&area);
        // open returns null when the window could not be made.
        QVERIFY(list);
        // The grid shows regional numbers, 4,5, unlike the raw 4.5 of the query.
        QCOMPARE(gridRows(list->DataGrid1),
                 (QStringList{QStringLiteral("7790001|Agua|2|30|Bebidas"),
                              QStringLiteral("7790009|Yerba|4,5|10|Sin Rubro")}));
        QCOMPARE(list->ltotal->text(), QStringLiteral("2"));
        QTest::mouseClick(list->bImpresione, Qt::LeftButton);
        // The printout from the button must also list Yerba under Sin Rubro, at 4,50.
        QVERIFY2(capture.lastText().contains(QRegularExpression(QStringLiteral("Yerba\\s+Sin Rubro\\s+4,50"))),
                 qPrintable(capture.lastText()));
        list->close();
    }

    // The sale window speaks English: the recalled line says so.
    void recalledInEnglish()
    {
        // Set before the deletion; language 2 makes the recalled description Deleted product.
        qvn::session().lang = 2;
        QCOMPARE(qvn::BorroProducto(kYerba).value, 1);
        const auto lines = LeoBoletaVenta(3);
        QVERIFY(lines);
        QCOMPARE(lines->size(), 2);
        // Yerba is the second line of ticket 3, and its code outlives the deletion.
        QCOMPARE(lines->at(1).producto_id, kYerba);
        QCOMPARE(lines->at(1).descrip, QStringLiteral("Deleted product"));
    }

    // The cancellation lists every line it cancels: the total shown is the
    // one logged, and each line lands in Anulados.
    void cancellationShowsWhatItLogs()
    {
        QCOMPARE(qvn::BorroProducto(kYerba).value, 1);
        const auto shown = LeoBoletaAnulacion(3);
        QVERIFY(shown);
        QCOMPARE(shown->lineas.size(), 2);
        // 1400 cents is Agua 1 x 2 + Yerba 3 x 4, the deleted product's line included.
        QCOMPARE(shown->total, qvn::Money::fromCents(1400));
        const ResultadoAnulacion r = AnuloBoleta(3, QStringLiteral("error"));
        QCOMPARE(r.estado, ResultadoAnulacion::Anulada);
        QCOMPARE(r.lineas, 2);
        // The total cancelled must be the total the window showed.
        QCOMPARE(r.total, shown->total);
        // The seller log row of type 3 carries the same 14.
        QCOMPARE(value(QStringLiteral("SELECT monto FROM logs_vendedores WHERE tipo = 3")).toDouble(), 14.0);
        // Both lines land in Anulados under sale 3; the row init added has venta_id 9 and is not
        // counted.
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Anulados WHERE venta_id = 3")).toInt(), 2);
    }
};

// QTEST_MAIN rather than the GUI-less form, since one test opens a QMdiArea and clicks a button.
QTEST_MAIN(DeletedProductTest)
#include "deleted_product_test.moc"
