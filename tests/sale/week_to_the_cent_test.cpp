// A week of a shop, to the cent, run through the real windows: two sellers
// sell every day in the sale window (categories at 10 %, 15 % and 0 %,
// prices whose discount falls on half a cent or just below one, returns
// sold with a negative quantity from the quantity dialog), one ticket is
// cancelled in the cancellation window, one day is sold in one-total mode,
// and each seller closes the box every evening by closing the sale window.
// What each customer paid is read from the payment window.
//
// Then, to the cent: each close's TOTAL EN CAJA is what its customers paid
// (the drawer), its TOTAL FACTURADO the sum of its sales' stored totals
// and of its category lines, and REDONDEO the difference, on screen, in the
// table, in the log and on the printed slip; the week's closes add up to
// the totals of the sales list, the close totals, the sales detail, the
// final close and profit by seller, on screen and on paper; every printed
// total is the sum of the rows printed above it; and a one-total ticket
// adds up with a calculator: its lines, the discount and the rounding make
// the amount to pay.
//
// The program stamps sales and closes with the current moment: after each
// close the test moves what it stamped to that day of the week.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "db/errors.h"
#include "data/money.h"
#include "data/session.h"
#include "reports/ListadoVentas.h"
#include "reports/Reporte_Ventas.h"
#include "reports/Reporte_Ventas_Bruto.h"
#include "reports/Totalizadoras_Grilla.h"
#include "sale/Anulao_motivo.h"
#include "sale/Cierre_Caja.h"
#include "sale/anulao.h"
#include "sale/dravel.h"
#include "sale/dravel_cant.h"
#include "sale/pago.h"
#include "support/fixture.h"
#include "support/grid_text.h"
#include "support/pdf_pages.h"
#include "support/recording_printer.h"
#include "support/report_capture.h"
#include "support/report_window_driver.h"
#include "support/responder.h"
#include "support/sale_window.h"
#include "widgets/error_box.h"

using namespace qvn::test;
using qvn::Money;

namespace {

// The products, with the price each charges worked out by hand: the list
// price less the category's discount, to the cent, half away from zero.
struct Product {
    qint64 code;
    const char *name;
    double list;
    int percent;
    qint64 chargedCents;
};

const QList<Product> kProducts = {
    {7790300000013, "Galletitas", 1.25, 10, 113},      // 1,125
    {7790300000020, "Fideos", 4.10, 15, 349},          // 3,485, stored just below the half
    {7790300000037, "Queso", 185.57, 15, 15773},       // 157,7345
    {7790300000044, "Yerba", 6.45, 10, 581},           // 5,805
    {7790300000051, "Vino", 7.35, 15, 625},            // 6,2475
    {7790300000068, "Caramelo", 0.615, 0, 62},         // 0,615, stored just below the half
    {7790300000075, "Pan", 1.99, 0, 199},
};

// The week: Monday 01/03/2021 to Sunday 07/03/2021.
constexpr int kDays = 7;
constexpr int kSalesPerDay = 3;
constexpr int kOneTotalDay = 4;          // Friday: the ticket shows one total
constexpr int kCancellationDay = 2;      // Wednesday: the second seller cancels a ticket
QDate dayOf(int day)
{
    return QDate(2021, 3, 1).addDays(day);
}
QString dayText(int day)
{
    return dayOf(day).toString(QStringLiteral("dd/MM/yyyy"));
}

struct Line {
    int product;
    int quantity;
};

// Three different products a sale, in quantities 1, 2, 3 and returns of
// 1 and 2, varied by day, seller and sale.
QList<Line> saleLines(int day, int seller, int sale)
{
    static const int quantities[] = {1, 2, 1, 3, -1, 1, 2, -2};
    QList<Line> lines;
    for (int j = 0; j < 3; ++j)
        lines << Line{(day * 3 + seller * 5 + sale * 2 + j * 3) % int(kProducts.size()),
                      quantities[(day * 2 + seller + sale * 3 + j) % 8]};
    return lines;
}

// A sale's total by the rule, from the prices worked out by hand.
Money expectedTotal(const QList<Line> &lines)
{
    Money total;
    for (const Line &l : lines)
        total += Money::fromCents(kProducts[l.product].chargedCents) * l.quantity;
    return total;
}

// The amount a text shows, or a figure no sum reaches (the comparison that
// follows then fails and shows the text).
Money moneyOf(const QString &text)
{
    return Money::fromCents(centsOf(text).value_or(-99999999));
}

// What one close showed and stored, and what its customers paid.
struct Close {
    int day = 0;
    QString seller;
    Money paid;                    // the drawer: the amounts to pay, less the ticket given back
    Money expected;                // the sales' totals by the rule
    QList<qint64> tickets;         // the sales it closed
    QString facturado, redondeo, enCaja;
    Money categories;              // the sum of the category lines listed
    QStringList slip;              // the printed close
};

// A printed report's total in one column (the total line's amount at
// `fromRight`, 0 for its last), and the sum of the rows printed above it in
// that column, subtotal lines left out.
struct PrintedColumn {
    std::optional<Money> total;
    Money rows;
    QString text;   // the pages, for a failure message
};

PrintedColumn printedColumn(const QString &pdf, const QString &totalLabel, const QString &subtotalLabel,
                            int fromRight)
{
    PrintedColumn out;
    out.text = pdfText(pdf);
    const QList<PdfLine> lines = pdfLines(pdf);
    double right = -1;
    for (const PdfLine &line : lines)
        if (line.text.startsWith(totalLabel) && line.amounts.size() > fromRight) {
            const auto &[edge, cents] = line.amounts[line.amounts.size() - 1 - fromRight];
            right = edge;
            out.total = Money::fromCents(cents);
        }
    for (const PdfLine &line : lines) {
        if (line.text.startsWith(totalLabel) || (!subtotalLabel.isEmpty() && line.text.startsWith(subtotalLabel)))
            continue;
        for (const auto &[edge, cents] : line.amounts)
            if (std::abs(edge - right) < 2)
                out.rows += Money::fromCents(cents);
    }
    return out;
}

// The sum of a grid's column, by its heading, as shown.
Money gridSum(const QTableView *grid, const QString &heading, QStringList *shown)
{
    const int column = gridHeadings(grid).indexOf(heading);
    Money sum = Money::fromCents(column < 0 ? -99999999 : 0);
    for (const QString &row : gridRows(grid)) {
        const QString cell = row.split(QLatin1Char('|')).value(column);
        *shown << cell;
        sum += moneyOf(cell);
    }
    return sum;
}

QString lastFile(const ReportsToPdf &pdf)
{
    const QStringList files = pdf.files();
    return files.isEmpty() ? QString() : files.last();
}

}  // namespace

class WeekToTheCentTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<Environment> env;
    std::unique_ptr<Responder> responder;
    std::unique_ptr<RecordingPrinter> printer;
    QList<std::pair<int, QString>> sellers;   // number, full name
    QList<Close> closes;
    Money cancelledTotal;
    QList<QStringList> oneTotalTickets;       // the printed tickets of the one-total day
    QList<Money> oneTotalPaid;                // and what each of them asked to pay
    QStringList cancellationShown;            // the cancellation window: user, amounts, total

    void startSeller(int seller, bool oneTotal)
    {
        qvn::SessionState &s = qvn::session();
        s = qvn::SessionState();
        s.lang = 1;
        s.cant_por = 5;
        s.conf_desc = 1;
        s.imp_ticket = 1;
        s.imp_ticket_def = 1;
        s.imp_desc = oneTotal ? 0 : 1;
        s.c_caja = 1;
        s.perfil = QStringLiteral("2");
        s.usuario_id = QString::number(sellers[seller].first);
        s.usu_nom = sellers[seller].second;
    }

    // Scans the lines (a quantity other than 1 typed in the quantity
    // dialog, F4) and closes the sale with Enter on the empty code box; the
    // payment window is left with Enter and the ticket printed. The ticket
    // number and the amount to pay the payment window showed.
    std::pair<qint64, Money> sell(dravel *w, const QList<Line> &lines, bool oneTotal)
    {
        for (const Line &l : lines) {
            if (l.quantity != 1) {
                responder->then([q = l.quantity](QDialog &d) {
                    auto *c = qobject_cast<dravel_cant *>(&d);
                    if (!c)
                        return int(QDialog::Rejected);
                    c->tcan->setText(QString::number(q));
                    c->bcan->click();
                    return c->result();
                });
                QTest::keyClick(w->tcodigo, Qt::Key_F4);
                [&] { QCOMPARE(w->tcant->text(), QString::number(l.quantity)); }();
            }
            scan(w, QString::number(kProducts[l.product].code));
        }
        QString ticket, toPay;
        responder->then([&](QDialog &d) {
            auto *p = qobject_cast<pago *>(&d);
            if (!p)
                return int(QDialog::Rejected);
            ticket = p->venta->text();
            // With one total the amount to pay is the only total shown.
            toPay = oneTotal ? p->ttotal_sd->text() : p->ttotal->text();
            p->show();
            QTest::keyClick(p->bvolver, Qt::Key_Return);
            return p->result();
        });
        const int printed = printer->documentsEnded();
        QTest::keyClick(w->tcodigo, Qt::Key_Return);
        if (oneTotal && printer->documentsEnded() == printed + 1) {
            oneTotalTickets << printer->paper(printed);
            oneTotalPaid << moneyOf(toPay);
        }
        return {ticket.toLongLong(), moneyOf(toPay)};
    }

    // Cancels a stored ticket in the cancellation window, with a reason.
    void cancel(qint64 ticket)
    {
        anulao window;
        window.show();
        QTest::keyClicks(window.tNro, QString::number(ticket));
        QTest::keyClick(window.tNro, Qt::Key_Return);
        cancellationShown << window.usuario->text();
        for (int i = 0; i < window.l3->count(); ++i)
            cancellationShown << window.l3->item(i)->text();
        cancellationShown << window.ttotal->text();
        responder->answer(qvn::MsgAnswer::Yes);
        responder->then([](QDialog &d) {
            auto *m = qobject_cast<Anulao_motivo *>(&d);
            if (!m)
                return int(QDialog::Rejected);
            m->tmotivo->setText(QStringLiteral("cliente arrepentido"));
            m->banulao->click();
            return m->result();
        });
        QTest::mouseClick(window.anulaoButton, Qt::LeftButton);
    }

    // Closes the sale window: the cash close shows, its detail is read and
    // printed, and "Salir" leaves it.
    void closeBox(dravel *w, Close &close)
    {
        responder->then([&close, this](QDialog &d) {
            auto *c = qobject_cast<Cierre_Caja *>(&d);
            if (!c)
                return int(QDialog::Rejected);
            close.facturado = c->limp->text();
            close.redondeo = c->lredondeo->text();
            close.enCaja = c->lcaja->text();
            for (int i = 0; i < c->List1->count(); ++i) {
                const QString item = c->List1->item(i)->text();
                if (item.startsWith(QStringLiteral("Total Facturado: $")))
                    close.categories += moneyOf(item.mid(18));
            }
            const int printed = printer->documentsEnded();
            c->b_imprimir->click();   // the print question: Yes
            close.slip = printer->paper(printed);
            c->b_salir->click();
            return c->result();
        });
        w->close();
    }

    // The texts of the error dialogs shown so far.
    QStringList shownOfErrors() const
    {
        QStringList out;
        for (const Shown &s : responder->shownOf(QStringLiteral("error_box")))
            out << s.text;
        return out;
    }

    // What the program stamped with the current moment since the last
    // call moves to the day of the week.
    static void stampDay(int day)
    {
        static const QList<QPair<const char *, const char *>> stamped = {
            {"ventas_historico", "fecha_venta"}, {"Totalizadora_Cierre", "fecha_cierre"},
            {"Cierre_Caja_Historial", "fecha"},  {"logs_vendedores", "fecha"},
            {"Anulados", "fecha_venta"},         {"Anulados", "fecha_anulacion"},
        };
        for (const auto &[table, column] : stamped)
            exec(QStringLiteral("UPDATE %1 SET %2 = ? || substr(%2, 11) WHERE %2 NOT LIKE '2021-03-%'")
                     .arg(QLatin1String(table), QLatin1String(column)),
                 {dayOf(day).toString(Qt::ISODate)});
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<Environment>();
        env->freshDatabase();
        responder = std::make_unique<Responder>();
        printer = std::make_unique<RecordingPrinter>();
        qvn::setErrorReporter([](const QString &m) { error_box::mostrar(m); });
        QMap<int, int> categoryOf;
        categoryOf[10] = addCategory(QStringLiteral("Almacen"), 10);
        categoryOf[15] = addCategory(QStringLiteral("Bebidas"), 15);
        categoryOf[0] = addCategory(QStringLiteral("Panaderia"), 0);
        for (const Product &p : kProducts)
            addProduct(p.code, QString::fromLatin1(p.name), p.list, categoryOf[p.percent], 500, p.list / 2);
        sellers = {{addUser(QStringLiteral("ana"), QStringLiteral("ana26"), 2, QStringLiteral("Ana Paz")),
                    QStringLiteral("Ana Paz")},
                   {addUser(QStringLiteral("luis"), QStringLiteral("luis26"), 2, QStringLiteral("Luis Gil")),
                    QStringLiteral("Luis Gil")}};

        for (int day = 0; day < kDays; ++day) {
            const bool oneTotal = day == kOneTotalDay;
            for (int seller = 0; seller < sellers.size(); ++seller) {
                startSeller(seller, oneTotal);
                QMdiArea *area = nullptr;
                dravel *w = openSaleWindow(area);
                std::unique_ptr<QMdiArea> owned(area);
                QVERIFY(w);
                Close close;
                close.day = day;
                close.seller = sellers[seller].second;
                QMap<qint64, Money> paidFor;
                for (int sale = 0; sale < kSalesPerDay; ++sale) {
                    const QList<Line> lines = saleLines(day, seller, sale);
                    QVERIFY(!expectedTotal(lines).isZero());
                    const auto [ticket, paid] = sell(w, lines, oneTotal);
                    QVERIFY2(ticket > 0, qPrintable(responder->texts().join(QLatin1Char('\n'))));
                    QCOMPARE(paid, expectedTotal(lines).roundedUpToFiveCents());
                    close.tickets << ticket;
                    close.paid += paid;
                    close.expected += expectedTotal(lines);
                    paidFor[ticket] = paid;
                }
                if (day == kCancellationDay && seller == 1) {
                    // The customer of the second ticket gets the money back.
                    const qint64 ticket = close.tickets.takeAt(1);
                    cancelledTotal = Money::fromAmount(
                        value(QStringLiteral("SELECT Total_Factura FROM ventas WHERE venta_id = ?"), {ticket}).toDouble());
                    close.expected -= cancelledTotal;
                    cancel(ticket);
                    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM ventas WHERE venta_id = ?"), {ticket}).toInt(), 0);
                    close.paid -= paidFor[ticket];
                }
                closeBox(w, close);
                QVERIFY2(!close.enCaja.isEmpty(), qPrintable(responder->texts().join(QLatin1Char('\n'))));
                closes << close;
                stampDay(day);
            }
        }
        QCOMPARE(closes.size(), kDays * 2);
        QCOMPARE(countRows(QStringLiteral("ventas")), 0);
        QCOMPARE(shownOfErrors(), QStringList());
    }

    void cleanupTestCase()
    {
        qvn::setErrorReporter({});
        printer.reset();
        responder.reset();
        env.reset();
    }

    // Each close: TOTAL EN CAJA is the drawer, TOTAL FACTURADO the sum of the
    // closed sales' stored totals and of the category lines, REDONDEO the
    // difference; the table, the log and the printed slip say the same.
    void everyCloseHoldsTheDrawer()
    {
        for (int i = 0; i < closes.size(); ++i) {
            const Close &c = closes[i];
            const QString which = QStringLiteral("%1, %2").arg(dayText(c.day), c.seller);
            Money stored;
            for (qint64 ticket : c.tickets)
                stored += Money::fromAmount(
                    value(QStringLiteral("SELECT Total_Factura FROM ventas_historico WHERE venta_id = ?"), {ticket})
                        .toDouble());
            const Money facturado = moneyOf(c.facturado);
            QVERIFY2(moneyOf(c.enCaja) == c.paid,
                     qPrintable(which + QStringLiteral(": en caja %1, paid %2").arg(c.enCaja, c.paid.text())));
            QVERIFY2(facturado == stored,
                     qPrintable(which + QStringLiteral(": facturado %1, stored %2").arg(c.facturado, stored.text())));
            QVERIFY2(facturado == c.expected, qPrintable(which + QStringLiteral(": facturado %1, by the rule %2")
                                                                     .arg(c.facturado, c.expected.text())));
            QVERIFY2(c.categories == facturado, qPrintable(which + QStringLiteral(": category lines %1")
                                                                       .arg(c.categories.text())));
            QVERIFY2(moneyOf(c.redondeo) == c.paid - facturado, qPrintable(which + QStringLiteral(": redondeo ")
                                                                               + c.redondeo));
            QCOMPARE(Money::fromAmount(value(QStringLiteral("SELECT Importe FROM Cierre_Caja_Historial "
                                                            "WHERE cierre_id = ?"), {i}).toDouble()),
                     facturado);
            QCOMPARE(Money::fromAmount(value(QStringLiteral("SELECT monto FROM logs_vendedores WHERE tipo = 2 "
                                                            "ORDER BY rowid LIMIT 1 OFFSET ?"), {i}).toDouble()),
                     facturado);
            for (const QString &line : {QStringLiteral("TOTAL FACTURADO: ") + c.facturado,
                                        QStringLiteral("REDONDEO: ") + c.redondeo,
                                        QStringLiteral("TOTAL EN CAJA: ") + c.enCaja})
                QVERIFY2(c.slip.contains(line), qPrintable(which + QStringLiteral(": ") + c.slip.join(QLatin1Char('\n'))));
        }
    }

    // The cancelled ticket shows its seller and its amounts to the cent,
    // which add up to its total, and gives back what was paid: that total
    // rounded up to 5 cents.
    void theCancellationShowsItsAmounts()
    {
        QVERIFY(cancellationShown.size() > 2);
        QCOMPARE(cancellationShown.first(), sellers[1].second);
        Money lines;
        for (const QString &amount : cancellationShown.mid(1, cancellationShown.size() - 2))
            lines += moneyOf(amount);
        QCOMPARE(moneyOf(cancellationShown.last()), cancelledTotal.roundedUpToFiveCents());
        QCOMPARE(lines, cancelledTotal);
    }

    // A one-total ticket: its lines, the discount and the rounding make the
    // amount to pay, which the payment window asked.
    void theOneTotalTicketAddsUp()
    {
        QCOMPARE(oneTotalTickets.size(), kSalesPerDay * 2);
        bool someDiscount = false;
        for (int t = 0; t < oneTotalTickets.size(); ++t) {
            const QStringList &paper = oneTotalTickets[t];
            const QString text = paper.join(QLatin1Char('\n'));
            Money sum;
            std::optional<Money> toPay;
            int lines = 0;
            for (const QString &line : paper) {
                const QStringList items = line.split(QLatin1Char('|'));
                if (items.size() == 3 && centsOf(items[0])) {
                    sum += moneyOf(items[2]);
                    ++lines;
                } else if (line.startsWith(QStringLiteral("Descuento: "))) {
                    sum += moneyOf(line.mid(11));
                    someDiscount = true;
                } else if (line.startsWith(QStringLiteral("Redondeo: "))) {
                    sum += moneyOf(line.mid(10));
                } else if (line.startsWith(QStringLiteral("Total a pagar: "))) {
                    toPay = moneyOf(line.mid(15));
                }
            }
            QVERIFY2(lines == 3, qPrintable(text));
            QVERIFY2(toPay, qPrintable(text));
            QVERIFY2(sum == *toPay, qPrintable(text));
            QVERIFY2(*toPay == oneTotalPaid[t], qPrintable(text));
        }
        QVERIFY(someDiscount);
    }

    // The week's closes add up to every report's total, on screen and on
    // paper; every printed total is the sum of the rows printed above it.
    void everyReportAgreesWithTheCloses()
    {
        if (!popplerInstalled())
            QSKIP("poppler-utils is not installed");
        Money week, drawer;
        for (const Close &c : std::as_const(closes)) {
            week += moneyOf(c.facturado);
            drawer += moneyOf(c.enCaja);
        }
        Money expected;
        for (const Close &c : std::as_const(closes))
            expected += c.expected;
        QCOMPARE(week, expected);
        qvn::session().lang = 1;
        ReportsToPdf pdf(env->root() + QStringLiteral("/pdf"));
        const QString first = dayText(0), last = dayText(kDays - 1);

        auto checkPrinted = [&](const QString &report, const QString &totalLabel, const QString &subtotalLabel,
                                int fromRight, Money expectedTotal) {
            const QString file = lastFile(pdf);
            QVERIFY2(!file.isEmpty(), qPrintable(report));
            const PrintedColumn printed = printedColumn(file, totalLabel, subtotalLabel, fromRight);
            QVERIFY2(printed.total, qPrintable(report + QLatin1Char('\n') + printed.text));
            QVERIFY2(*printed.total == expectedTotal,
                     qPrintable(report + QStringLiteral(": %1 <> %2").arg(printed.total->text(), expectedTotal.text())));
            QVERIFY2(printed.rows == *printed.total,
                     qPrintable(report + QStringLiteral(": rows %1 <> total %2").arg(printed.rows.text(),
                                                                                     printed.total->text())));
        };

        {   // The sales list.
            ListadoVentas window;
            window.show();
            typeDate(window.tfecha1, first);
            typeDate(window.tfecha2, last);
            QTest::mouseClick(window.b_requerir, Qt::LeftButton);
            QStringList shown;
            QCOMPARE(gridSum(window.Grilla, QStringLiteral("Total Facturado"), &shown), week);
            QCOMPARE(shown.size(), kDays * 2 * kSalesPerDay - 1);
            QTest::mouseClick(window.bPrint, Qt::LeftButton);
            checkPrinted(QStringLiteral("sales list"), QStringLiteral("TOTAL"), {}, 1, week);
        }
        {   // The close totals.
            Totalizadoras_Grilla window;
            window.show();
            typeDate(window.tfecha1, first);
            typeDate(window.tfecha2, last);
            QTest::mouseClick(window.b_requerir, Qt::LeftButton);
            QStringList shown;
            QCOMPARE(gridSum(window.Grilla, QStringLiteral("Total Facturado"), &shown), week);
            QTest::mouseClick(window.bPrint, Qt::LeftButton);
            checkPrinted(QStringLiteral("close totals"), QStringLiteral("TOTAL"), {}, 0, week);
        }
        {   // The general report: sales by category, and the final close.
            Reporte_Ventas window;
            window.show();
            for (QLineEdit *box : {window.tfecha1, window.tfecha3, window.tfecha5})
                typeDate(box, first);
            for (QLineEdit *box : {window.tfecha2, window.tfecha4, window.tfecha6})
                typeDate(box, last);
            QTest::mouseClick(window.b_requerir, Qt::LeftButton);
            checkPrinted(QStringLiteral("sales detail"), QStringLiteral("TOTAL VENDIDO"),
                         QStringLiteral("Total del Rubro"), 0, week);
            const int files = pdf.files().size();
            QTest::mouseClick(window.b_req_cierre_final, Qt::LeftButton);
            QCOMPARE(pdf.files().size(), files + 1);
            checkPrinted(QStringLiteral("final close"), QStringLiteral("TOTALES"), {}, 0, week);
            checkPrinted(QStringLiteral("final close, cancellations"), QStringLiteral("TOTALES"), {}, 1,
                         cancelledTotal);
        }
        {   // Profit by seller, one seller at a time.
            Money billed;
            for (const auto &[number, name] : std::as_const(sellers)) {
                Reporte_Ventas_Bruto window;
                window.show();
                typeDate(window.tfecha1, first);
                typeDate(window.tfecha2, last);
                QVERIFY(pick(window.cvend, name));
                QTest::mouseClick(window.b_requerir, Qt::LeftButton);
                QStringList shown;
                QCOMPARE(gridSum(window.grilla, QStringLiteral("Total Facturado"), &shown), moneyOf(window.lf->text()));
                billed += moneyOf(window.lf->text());
            }
            QCOMPARE(billed, week);
        }
        QCOMPARE(shownOfErrors(), QStringList());
        // What the customers paid over the week is what the closes said the
        // drawers held.
        Money paid;
        for (const Close &c : std::as_const(closes))
            paid += c.paid;
        QCOMPARE(drawer, paid);
    }
};

QTEST_MAIN(WeekToTheCentTest)
#include "week_to_the_cent_test.moc"
