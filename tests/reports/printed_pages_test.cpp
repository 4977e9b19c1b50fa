// The printed pages of a report stay as they were: the sales detail of a
// shop's day (four pages, categories with subtotals, the total) is written
// to a PDF file and its text read back is compared, line by line, with the
// text stored in tests/data/sales_detail_printed.txt (the print date masked;
// the blanks between words are not compared, as the reader's spacing follows
// the exact widths of the letters).
//
// Every report and listing, printed over sales whose discounted prices fall
// on half cents, and read back from the PDF file: every amount has two
// decimals, and every subtotal and total is the sum of the amounts printed
// above it; the grids show no amount past the cent. The same over a file
// written before amounts were kept in cents (1,125 charged, 0,655 discount).
//
// To store the text again after a deliberate change of the pages:
//   QVN_WRITE_EXPECTED=1 ./printed_pages_test
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "data/Funciones.h"
#include "db/errors.h"
#include "data/general_sales_report.h"
#include "data/money.h"
#include "data/session.h"
#include "db/transaction.h"
#include "data/various_reports.h"
#include "platform/flexgrid.h"
#include "reports/Informe_Empleados.h"
#include "reports/Informe_Seg_Stock.h"
#include "reports/ListadoVentas.h"
#include "reports/Reporte_Ventas.h"
#include "reports/Reporte_Ventas_Bruto.h"
#include "reports/Totalizadoras_Grilla.h"
#include "reports/listado_productos.h"
#include "reports/report.h"
#include "sale/pago2_factura.h"
#include "support/fixture.h"
#include "support/grid_text.h"
#include "support/pdf_pages.h"
#include "support/report_capture.h"
#include "support/report_window_driver.h"
#include "support/responder.h"
#include "widgets/error_box.h"
#include "widgets/shown.h"

using namespace qvn::test;

namespace {

// Three categories, 45 products (some with long names), 60 tickets of the
// day by two sellers: about 180 lines.
void addShopDay()
{
    // Both sellers are added with the same third argument, 2; the ids returned are what the
    // tickets store as their seller.
    const int ana = addUser(QStringLiteral("ana"), QStringLiteral("a"), 2, QStringLiteral("Ana Paz"));
    const int luis = addUser(QStringLiteral("luis"), QStringLiteral("l"), 2, QStringLiteral("Luis D'Angelo"));
    const QList<int> categories = {addCategory(QStringLiteral("Almacen"), 0), addCategory(QStringLiteral("Bebidas"), 0),
                                   addCategory(QStringLiteral("Limpieza"), 0)};
    const QStringList names = {QStringLiteral("Pan"), QStringLiteral("Leche entera larga vida 1 litro"),
                               QStringLiteral("Agua D'Angelo"), QStringLiteral("Fideos"),
                               QStringLiteral("Jabon en polvo para lavarropas automatico 800 g")};
    // Product p gets code 7790001000000 + p, one of the five names with p appended so that no two
    // names repeat, list price 1,25 + 0,75 × p (p = 4 gives 4,25), category p % 3, and stock 40 -
    // p, which is negative from p = 41 on.
    for (int p = 0; p < 45; ++p)
        addProduct(7790001000000 + p, names[p % names.size()] + QStringLiteral(" %1").arg(p), 1.25 + p * 0.75,
                   categories[p % 3], 40 - p);
    // All rows of the day go in one transaction, committed at the end under QVERIFY.
    qvn::Transaction t;
    int order = 0;
    // 60 tickets of 3 lines each make the 180 rows the sales detail test expects; order always
    // equals ticket here.
    for (int ticket = 1; ticket <= 60; ++ticket) {
        ++order;
        double total = 0;
        for (int l = 0; l < 3; ++l) {
            // Spreads the lines over the 45 products: ticket 1 sells products 7, 18 and 29.
            const int p = (ticket * 7 + l * 11) % 45;
            // Quantities run from 1 to 4: ticket 1 has 2, 3 and 4.
            const double quantity = 1 + (ticket + l) % 4;
            // The third line of each ticket is charged 0,115 below the list price, so its amount
            // has three decimals, while desc_momento stays 0.
            const double charged = 1.25 + p * 0.75 - (l == 2 ? 0.115 : 0);
            exec(QStringLiteral("INSERT INTO Pedido_historico (Pedido_ID, Producto_ID, Lote_ID, cantidad, importe, "
                                "precio_momento, desc_momento, precio_costo) VALUES (?, ?, 0, ?, ?, ?, 0, 1)"),
                 {order, qint64(7790001000000 + p), quantity, charged, 1.25 + p * 0.75});
            // The total is the unrounded sum of quantity × charged, stored as Total_Factura.
            total += quantity * charged;
        }
        // Odd tickets go to the first seller; the hour is 8 + ticket / 10 and the minute ticket %
        // 60, so ticket 59 is at 13:59 and ticket 60 at 14:00, all on the same day.
        exec(QStringLiteral("INSERT INTO ventas_historico (venta_id, pedido_id, vendedor_id, fecha_venta, "
                            "Total_Factura, Total_Costo) VALUES (?, ?, ?, ?, ?, 0)"),
             {ticket, order, ticket % 2 ? ana : luis,
              QStringLiteral("2026-12-01 %1:%2:00").arg(8 + ticket / 10, 2, 10, QLatin1Char('0'))
                  .arg(ticket % 60, 2, 10, QLatin1Char('0')),
              total});
    }
    QVERIFY(t.commit());
}

// A week of half cents: four categories with 10, 15, 0 and 33 % off, whose
// discounted prices fall on half cents or just below one (1,25 less 10 % is
// 1,125; 0,615 is stored a hair below the half), sold by two sellers in
// quantities 1, 2, 3, -1 and -2, with cancellations, lots, closes and the
// log of those days (01/12/2026 and 02/12/2026). In an old file each amount
// is the raw product (1,125 charged, 3,375 a line, 0,375 its discount), as
// files written before amounts were kept in cents hold them; otherwise each
// is to the cent, as sales are stored now.
struct WeekProduct {
    // Bar code, also used as Producto_ID in every table filled below.
    qint64 code;
    const char *name;
    // Price before discount; the trailing comments of kWeekProducts give list × (100 - percent) /
    // 100.
    double list;
    // Discount of the product's category; it also picks the category the product is put in.
    int percent;
    double cost;
    int stock;
};

// Indexes into this list are what the tickets, the cancellations and the lots refer to; the fourth
// product starts with negative stock.
const QList<WeekProduct> kWeekProducts = {
    {7790100000011, "Leche chica", 1.25, 10, 0.8, 7},     // 1,125
    {7790100000028, "Galletitas", 4.35, 15, 2.1, 3},      // 3,6975
    {7790100000035, "Caramelo", 0.615, 0, 0.3, 11},       // 0,615, stored below the half
    {7790100000042, "Jabon", 2.115, 33, 1.05, -2},        // 1,41705
    {7790100000059, "Yerba", 6.45, 10, 3.3, 5},           // 5,805
    {7790100000066, "Alfajor", 0.625, 0, 0.3, 9},         // 0,625
};

void addHalfCentWeek(bool oldFile)
{
    // Categories are keyed by their percent, so each product lands in the category with its own
    // percent.
    QMap<int, int> categoryOf;   // percent -> category
    for (int percent : {10, 15, 0, 33})
        categoryOf[percent] = addCategory(QStringLiteral("Rubro %1").arg(percent), percent);
    for (const WeekProduct &p : kWeekProducts)
        addProduct(p.code, QString::fromLatin1(p.name), p.list, categoryOf[p.percent], p.stock, p.cost);
    const int ana = addUser(QStringLiteral("ana"), QStringLiteral("ana"), 2, QStringLiteral("Ana Paz"));
    const int luis = addUser(QStringLiteral("luis"), QStringLiteral("luis"), 2, QStringLiteral("Luis Gil"));

    // An amount as the file holds it.
    auto held = [oldFile](double exact) { return oldFile ? exact : qvn::Money::fromAmount(exact).toDouble(); };
    // The unit price charged: 1,25 with 10 % off is 1,25 × 90 / 100 = 1,125.
    auto charged = [&](const WeekProduct &p) { return held(p.list * (100 - p.percent) / 100.0); };

    // Tickets: (product, quantity) lines.
    const QList<QList<QPair<int, int>>> tickets = {
        {{0, 1}, {1, 2}, {2, 3}},  {{0, 3}, {3, 1}, {5, 1}},  {{4, -1}, {0, 1}, {5, 3}},
        {{2, 1}, {3, 2}, {1, -2}}, {{0, 1}, {4, 3}, {5, -1}}, {{2, -1}, {0, 2}, {3, 3}},
        {{0, -2}, {1, 1}, {5, 2}}, {{4, 2}, {2, 2}, {0, 1}},  {{3, -1}, {5, 1}, {0, 3}},
        {{1, 3}, {2, -2}, {0, 1}},
    };
    // closes sums line amounts per seller, category and day, logged sums ticket totals per seller
    // and day; both become rows after the tickets.
    QMap<QString, double> closes;   // "seller|category|day" -> amount
    QMap<QString, double> logged;   // "seller|day" -> amount
    qvn::Transaction t;
    for (int i = 0; i < tickets.size(); ++i) {
        // Even tickets go to the first seller, odd ones to the second.
        const int seller = i % 2 ? luis : ana;
        // With ten tickets, the first five fall on day 1 and the last five on day 2; their orders
        // are 500 to 509.
        const int day = i < tickets.size() / 2 ? 1 : 2;
        const int order = 500 + i;
        double total = 0, cost = 0;
        // Negative quantities are returns and give negative lines, discounts and costs.
        for (const auto &[index, quantity] : tickets[i]) {
            const WeekProduct &p = kWeekProducts[index];
            const double price = charged(p);
            // The line amount is held again, so in an old file 3 × 1,125 is stored as 3,375.
            const double line = held(quantity * price);
            // importe is the unit price charged, precio_momento the list price, and desc_momento
            // the discount of the whole line: 3 × (1,25 - 1,125) = 0,375 in an old file.
            exec(QStringLiteral("INSERT INTO Pedido_historico (Pedido_ID, Producto_ID, Lote_ID, cantidad, importe, "
                                "precio_momento, desc_momento, precio_costo) VALUES (?, ?, 0, ?, ?, ?, ?, ?)"),
                 {order, p.code, quantity, price, p.list, held(quantity * (p.list - price)), p.cost});
            total += line;
            // Cost is summed unrounded in both kinds of file.
            cost += quantity * p.cost;
            closes[QStringLiteral("%1|%2|%3").arg(seller).arg(categoryOf[p.percent]).arg(day)] += line;
        }
        // In a new file the ticket total is rounded once more, as the sum of rounded doubles can
        // land off the cent.
        if (!oldFile)
            total = qvn::Money::fromAmount(total).toDouble();
        logged[QStringLiteral("%1|%2").arg(seller).arg(day)] += total;
        // Sale ids run 1 to 10 and the hour is 9 + i, from 09:15 to 18:15.
        exec(QStringLiteral("INSERT INTO ventas_historico (venta_id, pedido_id, vendedor_id, fecha_venta, "
                            "Total_Factura, Total_Costo) VALUES (?, ?, ?, ?, ?, ?)"),
             {i + 1, order, seller, QStringLiteral("2026-12-0%1 %2:15:00").arg(day).arg(9 + i, 2, 10, QLatin1Char('0')), total, cost});
    }
    // One close row per key; the key is split back into seller, category and day, and the summed
    // amount is held again.
    for (auto it = closes.cbegin(); it != closes.cend(); ++it) {
        const QStringList k = it.key().split(QLatin1Char('|'));
        exec(QStringLiteral("INSERT INTO Totalizadora_Cierre (vendedor_id, rubro_id, monto, fecha_cierre) "
                            "VALUES (?, ?, ?, ?)"),
             {k[0].toInt(), k[1].toInt(), held(it.value()), QStringLiteral("2026-12-0%1 20:00:00").arg(k[2])});
    }
    // One log row per seller and day, with tipo 2 at 20:00.
    for (auto it = logged.cbegin(); it != logged.cend(); ++it) {
        const QStringList k = it.key().split(QLatin1Char('|'));
        exec(QStringLiteral("INSERT INTO logs_vendedores (vendedor_id, fecha, hora, tipo, monto) "
                            "VALUES (?, ?, '20:00', 2, ?)"),
             {k[0].toInt(), QStringLiteral("2026-12-0%1 00:00:00").arg(k[1]), held(it.value())});
    }
    // Cancelled lines (sold and cancelled on 01/12) and lots bought.
    const QList<QPair<int, int>> cancelled = {{0, 1}, {0, -1}, {5, 1}, {2, 3}, {3, -2}, {0, 3}, {5, 1}};
    // Cancellations alternate sellers and use sale ids 90 to 96, which no sale uses; the fifth
    // product is cancelled twice with the same quantity.
    for (int i = 0; i < cancelled.size(); ++i) {
        const WeekProduct &p = kWeekProducts[cancelled[i].first];
        const int quantity = cancelled[i].second;
        exec(QStringLiteral("INSERT INTO Anulados (producto_id, vendedor_id, fecha_venta, cantidad, monto, venta_id, "
                            "fecha_anulacion, motivo) VALUES (?, ?, '2026-12-01 08:00:00', ?, ?, ?, "
                            "'2026-12-01 08:30:00', 'error')"),
             {p.code, i % 2 ? luis : ana, quantity, held(quantity * charged(p)), 90 + i});
    }
    // Lot prices with three decimals, held like every other amount.
    const QList<double> lots = {10.125, 20.625, 0.615, 7.345};
    // Lot i + 1 belongs to product i; the purchase day alternates between day 1 and day 2 and is
    // put into the SQL text, not bound.
    for (int i = 0; i < lots.size(); ++i)
        exec(QStringLiteral("INSERT INTO Lote_Producto (lote_id, producto_id, precio_lote, cantidad_lote, "
                            "fecha_vencimiento, fecha_compra, Proveedor_id) VALUES (?, ?, ?, 10, "
                            "'2100-01-01 00:00:00', '2026-12-0%1 00:00:00', 0)").arg(1 + i % 2),
             {i + 1, kWeekProducts[i].code, held(lots[i])});
    QVERIFY(t.commit());
}

// A number with more than two decimals, anywhere in a text.
bool pastTheCent(const QString &text)
{
    // A digit, a decimal comma and three or more digits: 1,125 or 0,3750 match, 1,13 does not.
    static const QRegularExpression past(QStringLiteral("\\d,\\d{3,}"));
    return text.contains(past);
}

// Reads a printed report back: no amount past the cent, and each subtotal
// and total the sum of the amounts printed above it, column by column.
// The number of subtotal and total lines found.
QPair<int, int> checkPrintedSums(const QString &pdf, const qvn::reports::Layout &layout)
{
    // First the number of subtotal lines checked, then the number of total lines.
    QPair<int, int> found{0, 0};
    const QString text = pdfText(pdf);
    // QVERIFY returns from the function it is in, so it sits in a void lambda here; a failure
    // leaves the test failed and the caller checks QTest::currentTestFailed.
    [&] { QVERIFY2(!text.trimmed().isEmpty(), qPrintable(pdf)); }();
    [&] { QVERIFY2(!pastTheCent(text), qPrintable(text)); }();
    // Amounts are matched to a column by their right edge; an edge within 2 of a known one is the
    // same column, so 300,5 and 301,8 share column 0, and a new edge opens the next index.
    QList<double> columns;   // right edges
    auto column = [&columns](double right) {
        for (int i = 0; i < columns.size(); ++i)
            if (std::abs(columns[i] - right) < 2)
                return i;
        columns << right;
        return int(columns.size() - 1);
    };
    // Cents per column: group since the last subtotal, all since the first line.
    QMap<int, qint64> group, all;
    for (const PdfLine &line : pdfLines(pdf)) {
        // Lines without amounts are headings; lines with '$' are closing lines, left to
        // checkInvoiceTotals.
        if (line.amounts.isEmpty() || line.text.contains(QLatin1Char('$')))
            continue;
        // A line counts as total or subtotal only when the layout prints one and the line starts
        // with its label.
        const bool total = layout.grandTotal && line.text.startsWith(layout.totalLabel);
        const bool subtotal = layout.group && line.text.startsWith(layout.subtotalLabel);
        for (const auto &[right, cents] : line.amounts) {
            const int c = column(right);
            // Subtotal and total lines are compared, never added, so detail amounts of 112 and 338
            // cents need a subtotal of 450 and the total counts only detail lines.
            if (total)
                [&] { QVERIFY2(cents == all[c], qPrintable(line.text + QStringLiteral(" <> %1").arg(all[c]))); }();
            else if (subtotal)
                [&] { QVERIFY2(cents == group[c], qPrintable(line.text + QStringLiteral(" <> %1").arg(group[c]))); }();
            else {
                group[c] += cents;
                all[c] += cents;
            }
        }
        // The group restarts at zero after each subtotal line.
        if (subtotal) {
            group.clear();
            ++found.first;
        }
        if (total)
            ++found.second;
    }
    return found;
}

// The invoice's closing lines add up its printed lines: the discounts, the
// amounts charged, and without discount both.
void checkInvoiceTotals(const QString &pdf)
{
    // Detail sums in cents, against the closing lines keyed by their label.
    qint64 discount = 0, charged = 0;
    QMap<QString, qint64> closing;
    for (const PdfLine &line : pdfLines(pdf)) {
        // A closing line holds one amount and is keyed by the text before its colon.
        if (line.text.contains(QLatin1Char('$'))) {
            QVERIFY2(line.amounts.size() == 1, qPrintable(line.text));
            closing[line.text.section(QLatin1Char(':'), 0, 0)] = line.amounts.first().second;
        } else if (line.amounts.size() == 3) {   // unit price, discount, amount
            discount += line.amounts[1].second;
            charged += line.amounts[2].second;
        }
    }
    // A label not found reads as 0, so a missing closing line fails unless the sum is 0 too.
    QCOMPARE(closing.value(QStringLiteral("Descuento")), discount);
    QCOMPARE(closing.value(QStringLiteral("TOTAL A PAGAR")), charged);
    // The total without discount must be charged plus discount.
    QCOMPARE(closing.value(QStringLiteral("Total sin descuento")), charged + discount);
}

// What a report run shows: the PDF file printed, its report file, and the
// grid's cells and totals on screen.
struct ReportShown {
    // Report file printed; empty when the report is shown on screen only, which ends the test
    // after the screen check.
    QString report;
    // Path of the PDF written, or empty when none was.
    QString pdf;
    // Grid rows and total labels, checked for amounts past the cent.
    QStringList screen;
};

// The newest file written through pdf, or an empty string when none was.
QString lastPdf(const ReportsToPdf &pdf)
{
    const QStringList files = pdf.files();
    return files.isEmpty() ? QString() : files.last();
}

// W must have tfecha1 and tfecha2; the two days of the week go in as the range.
template <class W>
void typeWeek(W &window)
{
    typeDate(window.tfecha1, QStringLiteral("01/12/2026"));
    typeDate(window.tfecha2, QStringLiteral("02/12/2026"));
}

// Every report and listing of the program, run as its window runs it.
QMap<QString, std::function<void(const ReportsToPdf &, ReportShown &)>> everyReport()
{
    using Run = std::function<void(const ReportsToPdf &, ReportShown &)>;
    // The null pointer only carries the window type W; the report is asked for with b_requerir,
    // and printed by bPrint when W has that member, chosen at compile time, or else by
    // bImpresione.
    auto rangeWindow = []<class W>(W *, const QString &report) -> Run {
        return [report](const ReportsToPdf &pdf, ReportShown &shown) {
            W window;
            window.show();
            typeWeek(window);
            QTest::mouseClick(window.b_requerir, Qt::LeftButton);
            shown.screen = gridRows(window.Grilla);
            if constexpr (requires { window.bPrint; })
                QTest::mouseClick(window.bPrint, Qt::LeftButton);
            else
                QTest::mouseClick(window.bImpresione, Qt::LeftButton);
            shown.report = report;
            shown.pdf = lastPdf(pdf);
        };
    };
    // The pointer to member picks which button of Reporte_Ventas asks for the report; all three
    // date ranges are set first, each to the same two days.
    auto generalReport = [](QPushButton *Reporte_Ventas::*button, const QString &report) -> Run {
        return [button, report](const ReportsToPdf &pdf, ReportShown &shown) {
            Reporte_Ventas window;
            window.show();
            for (QLineEdit *box : {window.tfecha1, window.tfecha3, window.tfecha5})
                typeDate(box, QStringLiteral("01/12/2026"));
            for (QLineEdit *box : {window.tfecha2, window.tfecha4, window.tfecha6})
                typeDate(box, QStringLiteral("02/12/2026"));
            QTest::mouseClick(window.*button, Qt::LeftButton);
            shown.report = report;
            shown.pdf = lastPdf(pdf);
        };
    };
    // refill fills the work table first, then the report is run straight over sql; the PDF path
    // comes from the outcome, so the ReportsToPdf is not used.
    auto workTable = [](std::function<bool()> refill, const QString &report, const qvn::Statement &sql) -> Run {
        return [=](const ReportsToPdf &, ReportShown &shown) {
            QVERIFY(refill());
            const qvn::reports::Outcome out = qvn::reports::run(report, sql);
            QVERIFY2(out.ok, qPrintable(out.error));
            shown.report = report;
            shown.pdf = out.pdfPath;
        };
    };
    // The two days of the half cent week.
    const QDate first(2026, 12, 1), last(2026, 12, 2);
    return {
        {"sales list", rangeWindow(static_cast<ListadoVentas *>(nullptr), QStringLiteral("listado04.rpt"))},
        {"cash-close totals", rangeWindow(static_cast<Totalizadoras_Grilla *>(nullptr), QStringLiteral("listado03.rpt"))},
        {"employee activity", rangeWindow(static_cast<Informe_Empleados *>(nullptr), QStringLiteral("listado02.rpt"))},
        {"stock tracking", rangeWindow(static_cast<Informe_Seg_Stock *>(nullptr), QStringLiteral("listado09.rpt"))},
        {"profit by seller", [](const ReportsToPdf &, ReportShown &shown) {
             Reporte_Ventas_Bruto window;
             window.show();
             typeWeek(window);
             // Only the first seller's sales are asked for.
             QVERIFY(pick(window.cvend, QStringLiteral("Ana Paz")));
             QTest::mouseClick(window.b_requerir, Qt::LeftButton);
             QVERIFY(window.grilla->rowCount() > 0);
             // The totals are the sums of the amounts shown above them.
             qint64 charged = 0, profit = 0;
             for (int r = 0; r < window.grilla->rowCount(); ++r) {
                 // An unreadable cell adds -999999, so the comparison below fails instead of
                 // skipping it; column 2 is summed for the amount charged, column 4 for the
                 // profit.
                 charged += centsOf(window.grilla->text(r, 2)).value_or(-999999);
                 profit += centsOf(window.grilla->text(r, 4)).value_or(-999999);
             }
             QCOMPARE(window.lf->text(), qvn::Money::fromCents(charged).text());
             QCOMPARE(window.lg->text(), qvn::Money::fromCents(profit).text());
             // No report is set, so this run ends after the screen check.
             shown.screen = gridRows(window.grilla) << window.lf->text() << window.lg->text();
         }},
        {"product list", [](const ReportsToPdf &pdf, ReportShown &shown) {
             QMdiArea area;
             area.show();
             // The window is opened inside the MDI area and watched through a QPointer.
             QPointer<listado_productos> window = listado_productos::open(&area);
             shown.screen = gridRows(window->DataGrid1);
             QTest::mouseClick(window->bImpresione, Qt::LeftButton);
             shown.report = QStringLiteral("listado01.rpt");
             shown.pdf = lastPdf(pdf);
             window->close();
         }},
        {"sales detail", generalReport(&Reporte_Ventas::b_requerir, QStringLiteral("caja2.rpt"))},
        {"cancellations", generalReport(&Reporte_Ventas::b_requerir2, QStringLiteral("listado05.rpt"))},
        {"money in stock", generalReport(&Reporte_Ventas::breq_stock, QStringLiteral("listado10.rpt"))},
        {"final close", generalReport(&Reporte_Ventas::b_req_cierre_final, QStringLiteral("listado06.rpt"))},
        {"day's sales", workTable([] { return true; }, QStringLiteral("caja2.rpt"), qvn::daySalesSql(first, std::nullopt))},
        {"day's cancellations", workTable([first] { return qvn::shown(qvn::ejecutoConsulta_Anu(first, std::nullopt)); },
                                          QStringLiteral("anulaoo.rpt"), {})},
        {"day's closing totals", workTable([last] { return qvn::shown(qvn::refillDayClosingTotals(last)); },
                                           QStringLiteral("turnos.rpt"), {})},
        {"products of a range", workTable([=] { return qvn::shown(qvn::ejecutoConsulta3(first, last)); },
                                          QStringLiteral("cierre.rpt"), {})},
        {"invoice", [](const ReportsToPdf &pdf, ReportShown &shown) {
             pago2_factura window;
             window.show();
             // Looks up invoice 4, which needs more than three grid rows.
             QTest::keyClicks(window.t_nro, QStringLiteral("4"));
             QTest::mouseClick(window.bbusca, Qt::LeftButton);
             QVERIFY(window.Grilla->rows() > 3);
             // The totals are the sums of the amounts shown above them.
             qint64 discount = 0, charged = 0;
             // Row 0 is skipped; rows with an empty first cell are shown but not summed, and cells
             // 4 and 5 hold discount and amount charged.
             for (int r = 1; r < window.Grilla->rows(); ++r) {
                 QStringList cells;
                 for (int c = 0; c < window.Grilla->cols(); ++c)
                     cells << window.Grilla->textMatrix(r, c);
                 shown.screen << cells.join(QLatin1Char('|'));
                 if (cells[0].isEmpty())
                     continue;
                 discount += centsOf(cells[4]).value_or(-999999);
                 charged += centsOf(cells[5]).value_or(-999999);
             }
             shown.screen << window.ttotal->text() << window.ttotal_sd->text();
             QCOMPARE(window.ttotal->text(), qvn::Money::fromCents(charged).text());
             // The total without discount is charged plus discount, to the cent.
             QCOMPARE(window.ttotal_sd->text(), qvn::Money::fromCents(charged + discount).text());
             QTest::keyClicks(window.t_razon_social, QStringLiteral("Kiosco Sol"));
             QTest::mouseClick(window.b_pantalla, Qt::LeftButton);
             // The window names its report file; for facado07.rpt the closing lines are checked
             // too.
             shown.report = window.reportFile;
             shown.pdf = lastPdf(pdf);
         }},
    };
}

QStringList masked(const QString &text)
{
    // The print date and time change on every run, so they are masked before comparing.
    static const QRegularExpression printed(QStringLiteral("Fecha: \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d"));
    QString t = text;
    t.replace(printed, QStringLiteral("Fecha: dd/mm/aaaa hh:mm"));
    QStringList lines = t.split(QLatin1Char('\n'));
    // Trailing blanks are dropped so that line ends do not count.
    for (QString &l : lines)
        while (l.endsWith(QLatin1Char(' ')))
            l.chop(1);
    return lines;
}

}  // namespace

class PrintedPagesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Every error reported by qvn goes to error_box::mostrar.
        qvn::setErrorReporter([](const QString &m) { error_box::mostrar(m); });
    }

    void theSalesDetailPrintsTheSamePagesAsBefore()
    {
        Environment env;
        env.freshDatabase();
        Responder responder;
        addShopDay();
        ReportsToPdf pdf(env.root() + QStringLiteral("/pdf"));
        // The same day at both ends and no seller, over the 180 lines of addShopDay.
        const qvn::Statement sql = qvn::salesDetailSql(QDate(2026, 12, 1), QDate(2026, 12, 1), std::nullopt);
        const qvn::reports::Outcome out =
            qvn::reports::run(QStringLiteral("caja2.rpt"), sql, QStringLiteral("Del 01/12/2026 al 01/12/2026"));
        QVERIFY2(out.ok, qPrintable(out.error));
        QCOMPARE(out.rows, 180);
        const QStringList printed = masked(pdfText(out.pdfPath));
        QVERIFY(printed.size() > 100);

        const QString expectedPath = QFINDTESTDATA("../data") + QStringLiteral("/sales_detail_printed.txt");
        QFile file(expectedPath);
        // With QVN_WRITE_EXPECTED set, the printed text is written over the stored file first, so
        // it is then compared with itself.
        if (qEnvironmentVariableIsSet("QVN_WRITE_EXPECTED")) {
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(printed.join(QLatin1Char('\n')).toUtf8());
            file.close();
        }
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(expectedPath));
        const QStringList expected = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        // Shared lines are compared first, so the first differing line is reported before any
        // difference in length; simplified() makes the blanks between words not count.
        for (int i = 0; i < std::min(expected.size(), printed.size()); ++i)
            QCOMPARE(printed[i].simplified(), expected[i].simplified());
        QCOMPARE(printed.size(), expected.size());
    }

    void everyReportAddsUpToTheCent_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<bool>("oldFile");
        // Each report gets two rows: sales to the cent and an old file.
        for (const QString &name : everyReport().keys()) {
            QTest::newRow(qPrintable(name)) << name << false;
            QTest::newRow(qPrintable(name + QStringLiteral(", old file"))) << name << true;
        }
    }
    void everyReportAddsUpToTheCent()
    {
        QFETCH(QString, report);
        QFETCH(bool, oldFile);
        // Reading the PDF text back needs poppler-utils.
        if (!popplerInstalled())
            QSKIP("poppler-utils is not installed");
        Environment env;
        env.freshDatabase();
        Responder responder;
        qvn::session().lang = 1;
        addHalfCentWeek(oldFile);
        ReportsToPdf pdf(env.root() + QStringLiteral("/pdf"));
        ReportShown shown;
        everyReport().value(report)(pdf, shown);
        // Failures inside the run lambdas return only from them, so the test stops here.
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(!pastTheCent(shown.screen.join(QLatin1Char('\n'))), qPrintable(shown.screen.join(QLatin1Char('\n'))));
        if (shown.report.isEmpty())
            return;   // shown on screen only
        // When no PDF was written, the texts shown to the user explain why.
        QVERIFY2(!shown.pdf.isEmpty(), qPrintable(responder.texts().join(QLatin1Char('\n'))));
        // The layout of the printed report, found by its file name, must exist.
        const auto layout = qvn::reports::findLayout(shown.report);
        QVERIFY(layout);
        const auto [subtotals, totals] = checkPrintedSums(shown.pdf, *layout);
        if (QTest::currentTestFailed())
            return;
        // Where amounts are summed, the subtotals and the total were found.
        if (std::any_of(layout->columns.cbegin(), layout->columns.cend(), [](const qvn::reports::Column &c) {
                return c.summed && c.format == qvn::reports::Format::Money;
            })) {
            if (layout->group)
                QVERIFY(subtotals > 1);
            if (layout->grandTotal)
                QCOMPARE(totals, 1);
        }
        if (shown.report == QLatin1String("facado07.rpt"))
            checkInvoiceTotals(shown.pdf);
    }
};

QTEST_MAIN(PrintedPagesTest)
#include "printed_pages_test.moc"
