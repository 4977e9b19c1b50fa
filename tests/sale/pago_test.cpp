// The payment window: what it shows, the ticket question, the printed
// ticket, and that the sale window is emptied once however it closes.
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "db/errors.h"
#include "data/session.h"
#include "data/venta.h"
#include "platform/flexgrid.h"
#include "platform/regional.h"
#include "sale/pago.h"
#include "widgets/error_box.h"
#include "support/recording_printer.h"
#include "support/responder.h"

namespace {

// Lines as the sale holds them: code, description, quantity, list price and
// price charged.
QList<qvn::SaleLineValues> saleOf(const QList<QStringList> &texts)
{
    // Builds sale lines from text. The amounts are written with a decimal comma here, as in
    // "1,99", and are turned into Money.
    QList<qvn::SaleLineValues> out;
    for (const QStringList &t : texts)
        out << qvn::SaleLineValues{t[0].toLongLong(), t[1], t[2].toLongLong(),
                                   qvn::Money::fromAmount(qvn::parseNumber(t[3]).value()),
                                   qvn::Money::fromAmount(qvn::parseNumber(t[4]).value())};
    return out;
}

// 3 units, 22 without discount, 2 of discount, 20 to pay.
const QList<qvn::SaleLineValues> kSale = saleOf({
    {"7790001", "Cola", "2", "10", "9"},
    {"7790002", "Chicle", "1", "1,99", "1,99"},
});

// The printed items as "x<TAB>y<TAB>text", the date replaced by <fecha>.
QStringList printed(const qvn::test::RecordingPrinter &printer, const QString &date, int document = 0)
{
    // Keeps only the items of one document, each as "x<TAB>y<TAB>text". The sale's date is
    // replaced so the expected files do not depend on the day the test runs.
    QStringList out;
    for (const auto &i : printer.items())
        if (i.document == document)
            out << QStringLiteral("%1\t%2\t%3").arg(i.x).arg(i.y).arg(QString(i.text).replace(date, QStringLiteral("<fecha>")));
    return out;
}

// Reads an expected ticket from test data and drops the empty line left by a final newline. A
// missing file gives the single line "missing <name>", so the comparison fails and names the file.
QStringList expected(const QString &name)
{
    QFile f(QFINDTESTDATA(QStringLiteral("../data/tickets/") + name));
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("missing ") + name};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

}  // namespace

// Each test starts in Spanish, asking about the ticket with Yes as default, showing the discount,
// with "Perez Ana" as the user.
class PagoTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_responder = std::make_unique<qvn::test::Responder>();
        // Errors are sent to error_box so the responder records them as "error_box" windows.
        // Cleanup removes this before the responder goes.
        qvn::setErrorReporter([](const QString &m) { error_box::mostrar(m); });
        qvn::SessionState &s = qvn::session();
        s.lang = 1;
        s.imp_ticket = 1;
        s.imp_ticket_def = 1;
        s.imp_desc = 1;
        s.usu_nom = QStringLiteral("Perez Ana");
        // The callback counters are reset so each test counts only its own calls.
        m_closed = 0;
        m_lastTicket.clear();
    }
    void cleanup()
    {
        qvn::setErrorReporter({});
        m_responder.reset();
    }

    // Language 0 (unset) gets the same English texts as 2.
    void captions_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QStringList>("captions");   // Label12, Label8, Label18, bvolver, imprimir
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("spanish") << 1
            << QStringList{"Venta Nro: ", "DETALLE DE VENTA", "Total a Pagar Sin Descuento", "Cerrar Venta (Enter)", "Imprimir (F1)"}
            << QStringList{"COD", "DESCRIPCION", "CANT.", "PRE. U.", "DESC.", "TOTAL"};
        QTest::newRow("english") << 2
            << QStringList{"Ticket Number: ", "SALE DETAIL", "Total To Pay Without Discount", "Finish Sell (Enter)", "Print (F1)"}
            << QStringList{"CODE", "DESCRIPTION", "QUANT.", "PRICE.", "DISC.", "TOTAL"};
        QTest::newRow("unset") << 0
            << QStringList{"Ticket Number: ", "SALE DETAIL", "Total To Pay Without Discount", "Finish Sell (Enter)", "Print (F1)"}
            << QStringList{"CODE", "DESCRIPTION", "QUANT.", "PRICE.", "DISC.", "TOTAL"};
    }
    // Checks the five captions named in the data column and the six grid headings, after a sale is
    // loaded.
    void captions()
    {
        QFETCH(int, lang);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, titles);
        qvn::session().lang = static_cast<qint16>(lang);
        pago p;
        p.cargarVenta(7, kSale);
        QCOMPARE((QStringList{p.Label12->text(), p.Label8->text(), p.Label18->text(), p.bvolver->text(),
                              p.imprimir->text()}),
                 captions);
        QStringList shown;
        for (int c = 0; c < 6; ++c)
            shown << p.grilla->textMatrix(0, c);
        QCOMPARE(shown, titles);
        QCOMPARE(p.windowTitle(), QStringLiteral("Impresion de Ticket"));
    }

    // Every title and amount of the grid shows whole: no column is narrower
    // than its title or its widest cell at the grid's font.
    void gridShowsWholeTexts_data()
    {
        QTest::addColumn<int>("lang");
        QTest::newRow("spanish") << 1;
        QTest::newRow("english") << 2;
    }
    // The rows give the widest amounts: 20000 units at 1234,56, and a negative quantity. Each
    // column must be at least its heading plus 8 pixels and each cell plus 6.
    void gridShowsWholeTexts()
    {
        QFETCH(int, lang);
        qvn::session().lang = static_cast<qint16>(lang);
        pago p;
        p.cargarVenta(7,
                      saleOf({{"7790001000012", "Cola", "20000", "1234,56", "1111,1"},
                            {"7790002", "Chicle", "-1", "1,99", "1,99"}}));
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        const QFontMetrics header(p.grilla->horizontalHeader()->font());
        const QFontMetrics cells(p.grilla->font());
        for (int c = 0; c < 6; ++c) {
            const int width = p.grilla->columnWidth(c);
            QVERIFY2(width >= header.horizontalAdvance(p.grilla->textMatrix(0, c)) + 8,
                     qPrintable(p.grilla->textMatrix(0, c)));
            for (int r = 1; r < p.grilla->rows(); ++r)
                QVERIFY2(width >= cells.horizontalAdvance(p.grilla->textMatrix(r, c)) + 6,
                         qPrintable(p.grilla->textMatrix(r, c)));
        }
        // Every column fits in the grid, and the window keeps its size (a
        // fixed border: the user cannot narrow it over the columns).
        QVERIFY(!p.grilla->horizontalScrollBar()->isVisible());
        QCOMPARE(p.minimumSize(), p.maximumSize());
    }

    // kSale lists at 2×10 + 1,99 = 21,99 and charges 2×9 + 1,99 = 19,99. With two totals these
    // show as 22 and 20.
    void showsTheStoredSale_data()
    {
        QTest::addColumn<int>("impDesc");
        QTest::addColumn<bool>("twoTotals");
        QTest::addColumn<QString>("shownTotal");   // ttotal_sd
        QTest::addColumn<QString>("shownCaption");   // Label18
        QTest::addColumn<QString>("totalLines");
        QTest::newRow("two totals") << 1 << true << "22" << "Total a Pagar Sin Descuento"
            << "Total a pagar SIN Descuento: 22\r\nTotal a pagar CON Descuento: 20";
        // One total: the lines (21,99), the discount and the rounding up to
        // 5 cents add up to the amount to pay.
        QTest::newRow("one total") << 0 << false << "20" << "Total a Pagar"
                                   << "Descuento: -2\r\nRedondeo: 0,01\r\nTotal a pagar: 20\r\n";
    }
    // Loading the sale reports its ticket number through onLastTicket. ttotal and Label6 show only
    // with two totals. The product count adds units (2 + 1), not lines, and the focus waits on the
    // close button.
    void showsTheStoredSale()
    {
        QFETCH(int, impDesc);
        QFETCH(bool, twoTotals);
        QFETCH(QString, shownTotal);
        QFETCH(QString, shownCaption);
        QFETCH(QString, totalLines);
        qvn::session().imp_desc = static_cast<qint16>(impDesc);
        pago p;
        p.onLastTicket = [this](const QString &t) { m_lastTicket = t; };
        p.cargarVenta(7, kSale);
        p.show();

        QCOMPARE(p.venta->text(), QStringLiteral("7"));
        QCOMPARE(m_lastTicket, QStringLiteral("7"));
        QCOMPARE(p.ttotal_sd->text(), shownTotal);
        QCOMPARE(p.Label18->text(), shownCaption);
        QCOMPARE(p.ttotal->isVisible(), twoTotals);
        QCOMPARE(p.Label6->isVisible(), twoTotals);
        QCOMPARE(p.ttotal->text(), twoTotals ? QStringLiteral("20") : QString());
        QCOMPARE(p.label_user->text(), QStringLiteral("Perez Ana"));
        QVERIFY(!p.fecha->isEnabled());
        QCOMPARE(p.grilla->rows(), 3);
        QCOMPARE(p.grilla->textMatrix(2, 3), QStringLiteral("1,99"));
        QCOMPARE(p.totale_cartone, QStringLiteral("Cantidad de Productos: 3"));
        QCOMPARE(p.focusWidget(), p.bvolver);

        // The ticket as the question shows it.
        m_responder->answer(qvn::MsgAnswer::No);
        QTest::keyClick(p.bvolver, Qt::Key_Return);
        const auto questions = m_responder->shownOf(QStringLiteral("msgbox"));
        QCOMPARE(questions.size(), 1);
        QCOMPARE(questions[0].title, QStringLiteral("¿ DESEA IMPRIMIR EL TICKET ?"));
        QCOMPARE(questions[0].icon, qvn::MsgIcon::Information);
        // The question's text is the whole ticket: a title, 34 dashes, the date and number, a
        // column heading, 46 dashes, each line as quantity, description and list total (2×10 =
        // 20), 45 dashes, the unit count and the total lines.
        const QString ticket = QStringLiteral("LISTADO CON DETALLE \r\n") + QString(34, QLatin1Char('-'))
            + QStringLiteral("\r\nFecha Venta: ") + p.fecha->text() + QStringLiteral("\r\nTICKET NUMERO: 7\r\n\r\n")
            + QStringLiteral("Cant        Detalle                   Precio\r\n") + QString(46, QLatin1Char('-'))
            + QStringLiteral("\r\n\r\n2 Cola 20\r\n1 Chicle 1,99\r\n\r\n\r\n") + QString(45, QLatin1Char('-'))
            + QStringLiteral("\r\nCantidad de Productos: 3\r\n") + totalLines;
        QCOMPARE(questions[0].text, ticket);
    }

    // The close button: the question per the settings, its default button,
    // printing on Yes, and the sale window emptied once.
    void closeButton_data()
    {
        QTest::addColumn<int>("impTicket");
        QTest::addColumn<int>("impTicketDef");
        QTest::addColumn<QString>("defaultButton");   // empty: no question
        QTest::addColumn<int>("documents");           // printed when Enter takes the default
        QTest::newRow("ask, yes by default") << 1 << 1 << "Yes" << 1;
        QTest::newRow("ask, no by default") << 1 << 2 << "No" << 0;
        QTest::newRow("ask, other default") << 1 << 0 << "Yes" << 1;
        QTest::newRow("never ask") << 0 << 2 << "" << 0;
    }
    // imp_ticket 0 never asks. imp_ticket_def 2 makes No the default, and any other value makes
    // Yes the default. Enter takes the default. In every case the sale closes once and the window
    // is hidden with Accepted.
    void closeButton()
    {
        QFETCH(int, impTicket);
        QFETCH(int, impTicketDef);
        QFETCH(QString, defaultButton);
        QFETCH(int, documents);
        qvn::session().imp_ticket = static_cast<qint16>(impTicket);
        qvn::session().imp_ticket_def = static_cast<qint16>(impTicketDef);
        qvn::test::RecordingPrinter printer;
        pago p;
        p.onSaleClosed = [this] { ++m_closed; };
        p.cargarVenta(7, kSale);
        p.show();
        QTest::keyClick(p.bvolver, Qt::Key_Return);

        const auto questions = m_responder->shownOf(QStringLiteral("msgbox"));
        QCOMPARE(questions.size(), defaultButton.isEmpty() ? 0 : 1);
        if (!defaultButton.isEmpty())
            QCOMPARE(questions[0].defaultButton, defaultButton);
        QCOMPARE(printer.documentsEnded(), documents);
        QCOMPARE(m_closed, 1);
        QVERIFY(!p.isVisible());
        QCOMPARE(p.result(), int(QDialog::Accepted));
    }

    void printedTicket_data()
    {
        QTest::addColumn<int>("impDesc");
        QTest::addColumn<QString>("file");
        QTest::newRow("with discount") << 1 << "two_totals.txt";
        QTest::newRow("without discount") << 0 << "one_total.txt";
    }
    // Compares every printed item, with its position, against the expected file, and checks the
    // one document is named "ticket".
    void printedTicket()
    {
        QFETCH(int, impDesc);
        QFETCH(QString, file);
        qvn::session().imp_desc = static_cast<qint16>(impDesc);
        qvn::test::RecordingPrinter printer;
        pago p;
        p.cargarVenta(7, kSale);
        p.show();
        QTest::keyClick(p.bvolver, Qt::Key_Return);   // Yes is the default
        QCOMPARE(printer.documentsEnded(), 1);
        QCOMPARE(printer.documentNames(), QStringList{QStringLiteral("ticket")});
        QCOMPARE(printed(printer, p.fecha->text()), expected(file));
    }

    // F1 asks with Yes as default whatever the settings say, prints on each
    // Yes and leaves the window open; the close button then asks again.
    void reprint()
    {
        // The settings say never ask and No by default, yet F1 asks with Yes. It is sent once to
        // the button and once to the window, and each Yes prints an identical one-total ticket.
        qvn::session().imp_ticket = 0;
        qvn::session().imp_ticket_def = 2;
        qvn::session().imp_desc = 0;
        qvn::test::RecordingPrinter printer;
        pago p;
        p.onSaleClosed = [this] { ++m_closed; };
        p.cargarVenta(7, kSale);
        p.show();
        QTest::keyClick(p.bvolver, Qt::Key_F1);
        QTest::keyClick(&p, Qt::Key_F1);
        QCOMPARE(printer.documentsEnded(), 2);
        QCOMPARE(printer.texts(1), printer.texts(0));
        QVERIFY(printer.texts(0).contains(QStringLiteral("Total a pagar: 20")));
        for (const auto &q : m_responder->shownOf(QStringLiteral("msgbox")))
            QCOMPARE(q.defaultButton, QStringLiteral("Yes"));
        QVERIFY(p.isVisible());
        QCOMPARE(m_closed, 0);

        // With the question switched on, the close button asks with No as default (imp_ticket_def
        // 2): a third question, no new print, one close.
        qvn::session().imp_ticket = 1;
        QTest::keyClick(p.bvolver, Qt::Key_Return);   // No by default now
        QCOMPARE(m_responder->shownOf(QStringLiteral("msgbox")).size(), 3);
        QCOMPARE(printer.documentsEnded(), 2);
        QCOMPARE(m_closed, 1);
    }

    // Closed by its close box: nothing printed, the sale window is emptied
    // all the same, once. Escape closes nothing.
    void closeBoxEmptiesTheSale()
    {
        // Escape on the close button changes nothing. The count is checked after cerrarVenta,
        // which closes the sale once with no question and no print.
        qvn::test::RecordingPrinter printer;
        pago p;
        p.onSaleClosed = [this] { ++m_closed; };
        p.cargarVenta(7, kSale);
        p.show();
        QTest::keyClick(p.bvolver, Qt::Key_Escape);
        QVERIFY(p.isVisible());
        QCOMPARE(m_closed, 0);
        p.close();
        QVERIFY(!p.isVisible());
        p.cerrarVenta();
        QCOMPARE(m_closed, 1);
        QVERIFY(m_responder->shown().isEmpty());
        QCOMPARE(printer.documentsEnded(), 0);
    }

    // A printer that fails: one error, the window stays open and the sale
    // window keeps its lines until the window is closed.
    void failingPrinter()
    {
        qvn::test::RecordingPrinter printer;
        // The printer is set to fail partway through. Exactly one error box names the module and
        // the printer's reason, and the sale stays open.
        printer.failAfter(3);
        pago p;
        p.onSaleClosed = [this] { ++m_closed; };
        p.cargarVenta(7, kSale);
        p.show();
        QTest::keyClick(p.bvolver, Qt::Key_Return);
        const auto errors = m_responder->shownOf(QStringLiteral("error_box"));
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors[0].text,
                 QStringLiteral("Se Produjo un Error en el Modulo<Ventas.bvolver_Click>. Descripcion:La impresora no "
                                "responde. Comunique este mensaje al Administrador"));
        QVERIFY(p.isVisible());
        QCOMPARE(m_closed, 0);

        // After the failure, answering No closes the sale without printing.
        m_responder->answer(qvn::MsgAnswer::No);
        QTest::keyClick(p.bvolver, Qt::Key_Return);
        QCOMPARE(m_closed, 1);
    }

    // Descriptions print cut at 27 characters; a sale longer than the page
    // goes on on the next page, and one longer than 300 lines prints whole.
    void longSale()
    {
        // There are 320 lines at 2,00 with 36-character descriptions. The grid keeps the whole
        // text, while the print cuts each to its first 27 characters. Every item must fit above
        // the page's bottom, and all 320 lines must print.
        QList<qvn::SaleLineValues> lines;
        for (int i = 1; i <= 320; ++i)
            lines << qvn::SaleLineValues{1000 + i, QStringLiteral("Descripcion muy larga del producto %1").arg(i), 1,
                                         qvn::Money::fromCents(200), qvn::Money::fromCents(200)};
        qvn::test::RecordingPrinter printer;
        pago p;
        p.cargarVenta(7, lines);
        QCOMPARE(p.grilla->textMatrix(1, 1), QStringLiteral("Descripcion muy larga del producto 1"));
        p.show();
        QTest::keyClick(p.bvolver, Qt::Key_Return);
        const QStringList texts = printer.texts();
        QVERIFY(texts.contains(QStringLiteral("Descripcion muy larga del p")));
        QVERIFY(!texts.contains(QStringLiteral("Descripcion muy larga del producto 1")));
        QCOMPARE(texts.filter(QStringLiteral("Descripcion muy larga del p")).size(), 320);
        QVERIFY(printer.pagesStarted() > 0);
        for (const auto &i : printer.items())
            QVERIFY(i.y + printer.textHeight() <= printer.pageHeight());
        QVERIFY(texts.contains(QStringLiteral("Cantidad de Productos: 320")));
    }

private:
    // The responder is recreated in each init, so its list of shown windows starts empty per test.
    // m_closed counts onSaleClosed calls, and m_lastTicket holds what onLastTicket received.
    std::unique_ptr<qvn::test::Responder> m_responder;
    int m_closed = 0;
    QString m_lastTicket;
};

QTEST_MAIN(PagoTest)
#include "pago_test.moc"
