// The invoice window: searching a ticket (open or archived), the checks
// before printing, the buyer's data stored with the ticket in one go with
// the work table, and the invoice itself (company, buyer, lines, totals).
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>
#include <memory>

#include "data/Funciones.h"
#include "db/connection.h"
#include "db/errors.h"
#include "platform/flexgrid.h"
#include "sale/pago2_factura.h"
#include "widgets/boletas.h"
#include "widgets/error_box.h"
#include "support/fixture.h"
#include "support/grocery_shop.h"
#include "support/triggers.h"
#include "support/report_capture.h"
#include "support/report_window_driver.h"
#include "support/responder.h"
#include "support/ticket_rows.h"

using namespace qvn::test;

namespace {

// Expected when F2 is pressed before any ticket has been found, whatever name is typed.
const QString kPickFirst = QStringLiteral(
    "Seleccione una Boleta para imprimir luego llene los datos del cliente e intente imprimir.");
// Expected when the buyer's name is empty, two letters, or only blanks: the three "searched" rows
// of checksBeforePrinting_data.
const QString kShortName = QStringLiteral(
    "Debera ingresar un Nombre o Razon Social, no menor a 3 caracteres para poder generar la Factura. Intente "
    "nuevamente");

// Reads the temp_factura work table in insertion order. Each row comes back as
// "ticket|product|quantity|list price|price paid", so a test can check exactly which ticket the
// table holds and that no rows are left from another ticket.
QStringList tempFactura()
{
    QStringList out;
    QSqlQuery q = qvn::Statement::run(QStringLiteral(
        "SELECT venta_id, producto_id, cantidad, precio, precio_pagado FROM temp_factura ORDER BY rowid"));
    while (q.next())
        out << QStringLiteral("%1|%2|%3|%4|%5")
                   .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                        q.value(4).toString());
    return out;
}

// Returns the buyer stored in facturas for one ticket as "name|address|tax id|tax class", one line
// per row. A second row for the same ticket would show up as an extra line, so an exact comparison
// also proves there is a single row. Fields never written read as empty, as in "|||1".
QString buyerOf(qint64 ticket)
{
    QSqlQuery q = qvn::Statement::run(QStringLiteral("SELECT razon_social, domicilio, cuit, tipo_imp FROM facturas "
                                               "WHERE venta_id = ? ORDER BY rowid"),
                                {ticket});
    QStringList rows;
    while (q.next())
        rows << QStringLiteral("%1|%2|%3|%4").arg(q.value(0).toString(), q.value(1).toString(),
                                                  q.value(2).toString(), q.value(3).toString());
    return rows.join(QLatin1Char('\n'));
}

}  // namespace

// Each test starts a fresh shop with two tickets. Ticket 12 is open and its facturas row holds
// only tax class 1. Ticket 7 is archived and has a full buyer. The invoice window is then shown
// and active.
class Pago2FacturaTest : public QObject {
    Q_OBJECT

    GroceryShopRun m_shop;
    // Reset in cleanup before the shop is ended, so the window goes before the data it reads.
    std::unique_ptr<pago2_factura> m_window;
    // Seller id returned by the shop's start, used as the seller of every ticket added here.
    int m_ana = 0;

    // Searches the way a user does: focus the number box, type, then press Enter. Clearing first
    // keeps an earlier number from being prefixed to the new one.
    void search(const QString &typed)
    {
        m_window->t_nro->setFocus();
        m_window->t_nro->clear();
        QTest::keyClicks(m_window->t_nro, typed);
        QTest::keyClick(m_window->t_nro, Qt::Key_Return);
    }
    // Selecting all first makes the typed text replace what the box holds instead of being
    // appended to it.
    void type(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    // F2 goes to the given widget, because whether it prints depends on which box has it (see
    // f2DoesNothingInTheTaxBoxes).
    void f2(QWidget *where) { QTest::keyClick(where, Qt::Key_F2); }

private slots:
    // Lines are {product, quantity, price paid, list price, discount}. Ticket 12 pays 2×5 + 1×5 =
    // 15, against 2×5 + 6 = 16 without discount. Ticket 7 pays 3×6 = 18.
    void init()
    {
        m_ana = m_shop.start();
        exec(QStringLiteral("UPDATE datosEmpresa SET nombreEmpresa = ?, direccion = ?, cuit = ?"),
             {QStringLiteral("Almacen Don Jose"), QStringLiteral("Calle Falsa 123"), QStringLiteral("20-12345678-9")});
        addTicket(false, 12, 40, m_ana, QStringLiteral("2026-12-01 10:15:00"),
                  {{kBread, 2, 5, 5, 0}, {kMilk, 1, 5, 6, 1}});
        exec(QStringLiteral("INSERT INTO facturas (venta_id, tipo_imp, num_venta) VALUES (12, 1, '000012')"));
        addTicket(true, 7, 30, m_ana, QStringLiteral("2026-11-30 18:40:05"), {{kMilk, 3, 6, 6, 0}});
        exec(QStringLiteral("INSERT INTO facturas (venta_id, tipo_imp, num_venta, razon_social, domicilio, cuit) "
                            "VALUES (7, 2, '000007', 'Bar El Sol', 'Av. Libertad 10', '30-11111111-2')"));
        m_window = std::make_unique<pago2_factura>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    void cleanup()
    {
        m_window.reset();
        m_shop.end();
    }

    // A new window has a fixed title, four tax classes with Consumidor Final chosen, headings in
    // grid row 0, today's date filled in, and the focus in the number box.
    void opensReadyForANumber()
    {
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Impresion de Ticket"));
        QCOMPARE(m_window->c_iva->currentText(), QStringLiteral("Consumidor Final"));
        QCOMPARE(m_window->c_iva->count(), 4);
        QCOMPARE(m_window->Grilla->textMatrix(0, 1), QStringLiteral("DESCRIPCION"));
        QVERIFY(!m_window->fecha->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), m_window->t_nro);
    }

    // Stored times such as 2026-12-01 10:15:00 show as dd/MM/yyyy hh:mm:ss. The totals follow the
    // worked sums in init. Tax class 2 shows as Responsable Inscripto and 1 as Consumidor Final.
    void findsOpenAndArchivedTickets_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QStringList>("descriptions");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("totalSd");
        QTest::addColumn<QStringList>("buyer");   // name, address, tax class, number
        QTest::newRow("open, no buyer yet") << "12" << "01/12/2026 10:15:00" << QStringList{"Pan", "Leche"} << "15"
                                            << "16" << QStringList{"", "", "Consumidor Final", ""};
        QTest::newRow("archived, buyer stored")
            << "7" << "30/11/2026 18:40:05" << QStringList{"Leche"} << "18" << "18"
            << QStringList{"Bar El Sol", "Av. Libertad 10", "Responsable Inscripto", "30-11111111-2"};
    }
    // The grid holds the heading row, one row per line, and one more row. A ticket that is found
    // moves the focus to the buyer's name and shows no message.
    void findsOpenAndArchivedTickets()
    {
        QFETCH(QString, number);
        QFETCH(QString, date);
        QFETCH(QStringList, descriptions);
        QFETCH(QString, total);
        QFETCH(QString, totalSd);
        QFETCH(QStringList, buyer);
        search(number);
        QCOMPARE(m_window->fecha->text(), date);
        QCOMPARE(m_window->Grilla->rows(), int(descriptions.size()) + 2);
        for (int i = 0; i < descriptions.size(); ++i)
            QCOMPARE(m_window->Grilla->textMatrix(i + 1, 1), descriptions[i]);
        QCOMPARE(m_window->ttotal->text(), total);
        QCOMPARE(m_window->ttotal_sd->text(), totalSd);
        QCOMPARE((QStringList{m_window->t_razon_social->text(), m_window->t_domicilio->text(),
                              m_window->c_iva->currentText(), m_window->t_cuit->text()}),
                 buyer);
        QCOMPARE(QApplication::focusWidget(), m_window->t_razon_social);
        QVERIFY(m_shop.responder->shown().isEmpty());
    }

    // A ticket of an older file with amounts beyond the cent: every amount
    // shows to the cent and each total is the sum of the amounts shown.
    void olderTicketToTheCent()
    {
        // Amounts are stored with three decimals, and the third line returns one unit (quantity
        // -1).
        addTicket(false, 14, 42, m_ana, QStringLiteral("2026-12-01 12:00:00"),
                  {{kBread, 1, 1.125, 1.25, 0.125}, {kMilk, 3, 0.615, 0.684, 0.207}, {kBread, -1, 0.655, 0.655, 0}});
        search(QStringLiteral("14"));
        QStringList amounts;
        for (int r = 1; r <= 3; ++r)
            amounts << m_window->Grilla->textMatrix(r, 3) + QLatin1Char('|') + m_window->Grilla->textMatrix(r, 4)
                    + QLatin1Char('|') + m_window->Grilla->textMatrix(r, 5);
        QCOMPARE(amounts, (QStringList{"1,25|0,13|1,13", "0,68|0,21|1,85", "0,66|0|-0,66"}));
        QCOMPARE(m_window->ttotal->text(), QStringLiteral("2,32"));      // 1,13 + 1,85 - 0,66
        QCOMPARE(m_window->ttotal_sd->text(), QStringLiteral("2,66"));   // 2,32 + the discounts 0,13 + 0,21
    }

    // Text that is not a number (including empty) gives one message. A well-formed number with no
    // ticket behind it gives another.
    void badNumbersChangeNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("letters") << "abc" << "Ingrese un numero de boleta valido. Vuelva a Intentar";
        QTest::newRow("empty") << "" << "Ingrese un numero de boleta valido. Vuelva a Intentar";
        QTest::newRow("no such ticket") << "999" << "Error, la factura seleccionada no existe. Vuelva a Intentarlo";
    }
    void badNumbersChangeNothing()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        // Ticket 12 is loaded first, so the test can prove that a bad search leaves it as it was:
        // 4 grid rows, total 15, venta_id 12.
        search(QStringLiteral("12"));
        search(typed);
        QCOMPARE(m_shop.responder->texts(), QStringList{message});
        QCOMPARE(m_window->Grilla->rows(), 4);   // still ticket 12
        QCOMPARE(m_window->ttotal->text(), QStringLiteral("15"));
        QCOMPARE(m_window->boleta()->venta_id, 12);
    }

    // The ticket check comes first: with nothing shown, even a valid name gets kPickFirst. Blanks
    // count as a short name.
    void checksBeforePrinting_data()
    {
        QTest::addColumn<bool>("searched");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("no ticket shown") << false << "Juan Perez" << kPickFirst;
        QTest::newRow("empty name") << true << "" << kShortName;
        QTest::newRow("two letters") << true << "Al" << kShortName;
        QTest::newRow("blanks") << true << "   " << kShortName;
    }
    void checksBeforePrinting()
    {
        QFETCH(bool, searched);
        QFETCH(QString, name);
        QFETCH(QString, message);
        if (searched)
            search(QStringLiteral("12"));
        // A snapshot of the database taken before F2 proves that a refused print writes nothing
        // anywhere, and that temp_factura stays empty.
        const QStringList before = snapshot();
        ReportCapture capture;
        type(m_window->t_razon_social, name);
        f2(m_window->t_razon_social);
        QCOMPARE(m_shop.responder->texts(), QStringList{message});
        QCOMPARE(capture.count(), 0);
        QCOMPARE(snapshot(), before);
        QCOMPARE(countRows(QStringLiteral("temp_factura")), 0);
    }

    // F2 from the address box runs the whole path. It stores the buyer (Monotributista as class
    // 3), fills temp_factura with the ticket's lines, shows one preview notice, then builds one
    // report. The apostrophe in the name must survive both the store and the print.
    void storesTheBuyerAndPrintsTheInvoice()
    {
        search(QStringLiteral("12"));
        type(m_window->t_razon_social, QStringLiteral("Luis D'Angelo"));
        type(m_window->t_domicilio, QStringLiteral("San Martin 45"));
        QVERIFY(pick(m_window->c_iva, QStringLiteral("Monotributista")));
        type(m_window->t_cuit, QStringLiteral("20-22222222-3"));
        ReportCapture capture;
        f2(m_window->t_domicilio);
        QCOMPARE(buyerOf(12), QStringLiteral("Luis D'Angelo|San Martin 45|20-22222222-3|3"));
        QCOMPARE(tempFactura(), (QStringList{"12|7790001000012|2|5|5", "12|7790001000029|1|6|5"}));
        const auto boxes = m_shop.responder->shownOf(QStringLiteral("msgbox"));
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].title, QStringLiteral("VISTA PRELIMINAR"));
        QCOMPARE(boxes[0].text, QStringLiteral("Se accedera a la Previsualizacion de la factura"));
        QCOMPARE(boxes[0].icon, qvn::MsgIcon::Information);
        QCOMPARE(capture.count(), 1);
        const QString text = capture.lastText();
        QCOMPARE(capture.last().name, QStringLiteral("facado07.rpt"));
        // The invoice number is built from ticket 12 as 0001-00000012. The totals are 16,00
        // without discount, 1,00 off and 15,00 to pay.
        for (const char *expected : {"FACTURA", "Almacen Don Jose", "Calle Falsa 123", "CUIT: 20-12345678-9",
                                     "Factura Nro: 0001-00000012", "Fecha: 01/12/2026", "Razon Social: Luis D'Angelo",
                                     "Domicilio: San Martin 45", "I.V.A.: Monotributista", "CUIT: 20-22222222-3",
                                     "Total sin descuento: $ 16,00", "Descuento: $ 1,00", "TOTAL A PAGAR: $ 15,00"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        // The shop and the buyer come first, then the column headings and the lines.
        const int shop = int(text.indexOf(QStringLiteral("Almacen Don Jose")));
        // The column headings must come after both the shop's name and the buyer's tax id.
        const int headings = int(text.indexOf(QRegularExpression(QStringLiteral("Codigo +Descripcion +Cant\\."))));
        QVERIFY(shop >= 0 && headings > text.indexOf(QStringLiteral("CUIT: 20-22222222-3")) && headings > shop);
        // The report's file name must not leak into the printed text.
        QVERIFY(!text.contains(QStringLiteral("facado07.rpt")));
        // Line columns are code, description, quantity, list price, discount and total. Pan is 2×5
        // = 10,00, and Leche is 6,00 less 1,00 = 5,00.
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("7790001000012 +Pan +2 +5,00 +0,00 +10,00"))));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("7790001000029 +Leche +1 +6,00 +1,00 +5,00"))));
        // No wait cursor may be left behind once printing ends.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // F2 uses the ticket last found (7), not the number edited into the box afterwards. Ticket 7's
    // buyer is written again unchanged and ticket 12's row is untouched. The later print of 12
    // from the screen button leaves only ticket 12's lines in temp_factura.
    void actsOnTheTicketShownAndKeepsOnlyTheLastOne()
    {
        ReportCapture capture;
        search(QStringLiteral("7"));
        m_window->t_nro->setText(QStringLiteral("12"));   // edited after the search
        f2(m_window->t_nro);
        QCOMPARE(tempFactura(), QStringList{"7|7790001000029|3|6|6"});
        QCOMPARE(buyerOf(7), QStringLiteral("Bar El Sol|Av. Libertad 10|30-11111111-2|2"));   // written again
        QCOMPARE(buyerOf(12), QStringLiteral("|||1"));
        search(QStringLiteral("12"));
        type(m_window->t_razon_social, QStringLiteral("Ana"));
        QTest::mouseClick(m_window->b_pantalla, Qt::LeftButton);
        QCOMPARE(tempFactura(), (QStringList{"12|7790001000012|2|5|5", "12|7790001000029|1|6|5"}));
        QCOMPARE(capture.count(), 2);
    }

    void aLongDescriptionFitsItsColumn()
    {
        // The column must fit the whole text plus 8 pixels at the grid's font.
        const QString longest = QStringLiteral("Leche entera larga vida 1 litro en caja de carton");
        addProduct(7790009000017, longest, 1234.75, 1, 5);
        addTicket(false, 13, 41, m_ana, QStringLiteral("2026-12-01 11:00:00"), {{7790009000017, 1, 1234.75, 1234.75, 0}});
        search(QStringLiteral("13"));
        QCOMPARE(m_window->Grilla->textMatrix(1, 1), longest);
        QVERIFY2(m_window->Grilla->fontMetrics().horizontalAdvance(longest) + 8 <= m_window->Grilla->columnWidth(1),
                 qPrintable(QString::number(m_window->Grilla->columnWidth(1))));
    }

    // Even with a valid name and a ticket shown, F2 in the tax id box or the tax class box neither
    // prints nor asks anything.
    void f2DoesNothingInTheTaxBoxes()
    {
        search(QStringLiteral("12"));
        type(m_window->t_razon_social, QStringLiteral("Juan Perez"));
        ReportCapture capture;
        f2(m_window->t_cuit);
        f2(m_window->c_iva);
        QCOMPARE(capture.count(), 0);
        QVERIFY(m_shop.responder->shown().isEmpty());
    }

    // With no facturas row for the ticket, printing inserts one, with the number padded to six
    // digits ("000012").
    void aTicketWithoutInvoiceRowGetsOne()
    {
        exec(QStringLiteral("DELETE FROM facturas WHERE venta_id = 12"));
        search(QStringLiteral("12"));
        type(m_window->t_razon_social, QStringLiteral("Juan Perez"));
        ReportCapture capture;
        f2(m_window->t_razon_social);
        QCOMPARE(buyerOf(12), QStringLiteral("Juan Perez|||1"));
        QCOMPARE(value(QStringLiteral("SELECT num_venta FROM facturas WHERE venta_id = 12")).toString(),
                 QStringLiteral("000012"));
        QCOMPARE(capture.count(), 1);
    }

    void aFailedStoreStopsThePrintAndChangesNothing()
    {
        // temp_factura is filled with ticket 7 first, so the test can see that the failed refill
        // leaves it as it was. The trigger makes every insert there abort with 'bloqueada'. The
        // buyer's name must then be rolled back too, no preview notice may show, and one error box
        // must carry the reason.
        InsertoFacturaTemporal(7);
        search(QStringLiteral("12"));
        type(m_window->t_razon_social, QStringLiteral("Juan Perez"));
        // The work table cannot be refilled: the buyer's data must not stay either.
        execTrigger(QStringLiteral("CREATE TRIGGER no_temp BEFORE INSERT ON temp_factura BEGIN SELECT RAISE(ABORT, 'bloqueada'); END"));
        const QStringList before = snapshot();
        ReportCapture capture;
        f2(m_window->t_razon_social);
        QCOMPARE(capture.count(), 0);
        QCOMPARE(snapshot(), before);
        QCOMPARE(tempFactura(), QStringList{"7|7790001000029|3|6|6"});
        QCOMPARE(m_shop.responder->shownOf(QStringLiteral("msgbox")).size(), 0);
        const auto boxes = m_shop.responder->shownOf(QStringLiteral("error_box"));
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].text.contains(QStringLiteral("bloqueada")), qPrintable(boxes[0].text));
    }

    // The shop's data cannot be read as the invoice is made up: the reason
    // is shown, and no invoice without the shop's name is printed.
    void anInvoiceWhoseShopCannotBeReadIsNotPrinted()
    {
        search(QStringLiteral("12"));
        type(m_window->t_razon_social, QStringLiteral("Juan Perez"));
        // The rename makes reading the shop's data fail during F2. It is renamed back right after,
        // so the rest of the test and the cleanup find the table.
        exec(QStringLiteral("ALTER TABLE datosEmpresa RENAME TO datosEmpresa_aparte"));
        ReportCapture capture;
        f2(m_window->t_razon_social);
        exec(QStringLiteral("ALTER TABLE datosEmpresa_aparte RENAME TO datosEmpresa"));
        QCOMPARE(capture.count(), 0);
        const auto boxes = m_shop.responder->shownOf(QStringLiteral("error_box"));
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].text.contains(QStringLiteral("datosEmpresa"), Qt::CaseInsensitive), qPrintable(boxes[0].text));
    }

    void printsToAPdfFileThatReadsBack()
    {
        // Reports go to PDF files under the test root. The one file made is read back as text,
        // with ticket 7's stored buyer and no name typed.
        ReportsToPdf pdf(m_shop.env->root() + QStringLiteral("/pdf"));
        search(QStringLiteral("7"));
        f2(m_window->t_razon_social);
        QCOMPARE(pdf.files().size(), 1);
        const QString text = pdfText(pdf.files().first());
        QVERIFY2(text.contains(QStringLiteral("Factura Nro: 0001-00000007")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Razon Social: Bar El Sol")));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("7790001000029 +Leche +3 +6,00 +0,00 +18,00"))));
        QVERIFY(text.contains(QStringLiteral("TOTAL A PAGAR: $ 18,00")));
    }
};

QTEST_MAIN(Pago2FacturaTest)
#include "pago2_factura_test.moc"
