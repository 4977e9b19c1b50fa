// The stock-tracking window: its code box, its two languages, the units it
// counts per product, day and seller, and the lines it prints.
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "data/session.h"
#include "platform/regional.h"
#include "reports/Informe_Seg_Stock.h"
#include "reports/report_grid.h"
#include "support/archive_sales.h"
#include "support/archive_window.h"
#include "support/fixture.h"
#include "support/report_capture.h"
#include "support/grid_text.h"
#include "support/report_window_driver.h"

using namespace qvn::test;

// Drives Informe_Seg_Stock through an ArchiveWindow fixture. A code typed into tcode shows its
// description in ldesc. The dates and the seller narrow the units counted in the grid and the
// lines printed. m.responder records every message shown.
class InformeSegStockTest : public QObject {
    Q_OBJECT
    ArchiveWindow<Informe_Seg_Stock> m;

    // The old text is selected and deleted first, so the box holds only the new code. Return is
    // optional, so a test can type without asking for the description.
    void typeCode(const QString &code, bool enter = true)
    {
        m.window->tcode->setFocus();
        m.window->tcode->selectAll();
        QTest::keyClick(m.window->tcode, Qt::Key_Delete);
        // The code is typed key by key, so the window's per-key check sees each character.
        QTest::keyClicks(m.window->tcode, code);
        if (enter)
            QTest::keyClick(m.window->tcode, Qt::Key_Return);
    }

    // The code goes in first and Return is pressed on it; then come the dates and the seller by
    // its position in cvend (0 is the all-users entry), then Requerir.
    void ask(const QString &from, const QString &to, int seller, const QString &code)
    {
        typeCode(code);
        typeDate(m.window->tfecha1, from);
        typeDate(m.window->tfecha2, to);
        QVERIFY(pick(m.window->cvend, m.window->cvend->itemText(seller)));
        QTest::mouseClick(m.window->b_requerir, Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        ArchiveWindow<Informe_Seg_Stock>::useErrorBox();
    }

    void init()
    {
        m.start();
    }

    void cleanup()
    {
        m.stop();
    }

    void captionsFollowTheLanguage_data()
    {
        QTest::addColumn<qint16>("lang");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("Spanish") << qint16(1)
                                 << QStringList{"INFORME DE SEGUIMIENTO DE STOCK", "Codigo: ", "Fecha Desde: ",
                                                "Fecha Hasta: ", "Vendedor: ", "Requerir", "Imprimir", "Salir",
                                                "Todos"};
        QTest::newRow("English") << qint16(2)
                                 << QStringList{"STOCK CONTINUING CONTROL", "BarCode: ", "Date Between: ", "Date to: ",
                                                "UserName: ", "Return", "Print", "Exit", "All Users"};
    }
    void captionsFollowTheLanguage()
    {
        QFETCH(qint16, lang);
        QFETCH(QStringList, texts);
        m.open(lang);
        const Informe_Seg_Stock &w = *m.window;
        QCOMPARE((QStringList{w.l5->text(), w.l1->text(), w.l2->text(), w.l3->text(), w.l4->text(),
                              w.b_requerir->text(), w.bImpresione->text(), w.b_salir->text(), w.cvend->itemText(0)}),
                 texts);
        QCOMPARE(w.windowTitle(), QStringLiteral("Informe de Seguimiento de Stock"));
        // The caption and the grid headings stay Spanish in both languages.
        QCOMPARE(gridHeadings(w.Grilla), (QStringList{"Codigo", "Cantidad", "Fecha Venta", "Vendedor"}));
        QCOMPARE(w.ldesc->text(), QString());
        // The grid takes no keyboard focus.
        QCOMPARE(w.Grilla->focusPolicy(), Qt::NoFocus);
    }

    // A letter is refused as it is typed: the message in the window's
    // language, then the box and the description are emptied.
    void refusesALetterAsItIsTyped_data()
    {
        QTest::addColumn<qint16>("lang");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("Spanish") << qint16(1) << "Error, Debe insertar un Numero." << "A T E N C I O N";
        // Both languages use a letter-spaced title and, as the test below checks, the critical
        // icon.
        QTest::newRow("English") << qint16(2) << "Error, You must enter e Number." << "A T T E N T I O N";
    }
    void refusesALetterAsItIsTyped()
    {
        QFETCH(qint16, lang);
        QFETCH(QString, text);
        QFETCH(QString, title);
        m.open(lang);
        typeCode(QString::number(kAgua));
        QCOMPARE(m.window->ldesc->text(), QStringLiteral("Agua"));
        // No Return is sent, so the refusal comes from the letter's keystroke, not from a request.
        typeCode(QStringLiteral("12a"), false);
        QCOMPARE(m.responder->shown().size(), 1);
        QCOMPARE(m.responder->shown().first().text, text);
        QCOMPARE(m.responder->shown().first().title, title);
        QCOMPARE(m.responder->shown().first().icon, qvn::MsgIcon::Critical);
        // After the message both the box and the description are empty, so the earlier Agua is
        // gone too.
        QCOMPARE(m.window->tcode->text(), QString());
        QCOMPARE(m.window->ldesc->text(), QString());
    }

    // Enter shows the description of a known code; an unknown code leaves
    // the last one; emptying the box empties it.
    void enterShowsTheDescription()
    {
        typeCode(QString::number(kArroz));
        QCOMPARE(m.window->ldesc->text(), QStringLiteral("Arroz"));
        // The extra 9 makes a code the archive does not know, so Return leaves Arroz in ldesc and
        // the typed text stays as it is.
        QTest::keyClicks(m.window->tcode, QStringLiteral("9"));
        QTest::keyClick(m.window->tcode, Qt::Key_Return);
        QCOMPARE(m.window->tcode->text(), QString::number(kArroz) + QLatin1Char('9'));
        QCOMPARE(m.window->ldesc->text(), QStringLiteral("Arroz"));
        // An empty box with Return clears the description without any message.
        typeCode(QString());
        QCOMPARE(m.window->ldesc->text(), QString());
        QCOMPARE(m.responder->shown().size(), 0);
    }

    // Units per product, calendar day and seller: 2 and 3 units of Agua by
    // Ana on 02/12 make one row of 5; the deleted product still counts;
    // open sales do not.
    void countsUnitsPerProductDayAndSeller_data()
    {
        QTest::addColumn<int>("seller");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("rows");
        // Each row is Codigo|Cantidad|Fecha Venta|Vendedor, sorted by code and then by date. The
        // grid gives calendar days without the sale times.
        QTest::newRow("everything") << 0 << QString()
                                    << QStringList{"7790001|4|01/12/2026|Ana Paz", "7790001|5|02/12/2026|Ana Paz",
                                                   "7790002|4|01/12/2026|Luis D'Angelo",
                                                   "7790002|1|02/12/2026|Ana Paz", "7790003|3|01/12/2026|Ana Paz",
                                                   "7790003|1|03/12/2026|Luis D'Angelo",
                                                   "7790009|1|02/12/2026|Ana Paz"};
        QTest::newRow("one code") << 0 << "7790001"
                                  << QStringList{"7790001|4|01/12/2026|Ana Paz", "7790001|5|02/12/2026|Ana Paz"};
        // Index 3 is Luis D'Angelo, so only his two rows remain.
        QTest::newRow("one seller") << 3 << QString()
                                    << QStringList{"7790002|4|01/12/2026|Luis D'Angelo",
                                                   "7790003|1|03/12/2026|Luis D'Angelo"};
        // A code no sale has gives an empty grid and no message.
        QTest::newRow("code nobody sold") << 0 << "123" << QStringList{};
    }
    void countsUnitsPerProductDayAndSeller()
    {
        QFETCH(int, seller);
        QFETCH(QString, code);
        QFETCH(QStringList, rows);
        ask("01/12/2026", "03/12/2026", seller, code);
        QCOMPARE(m.responder->shown().size(), 0);
        QCOMPARE(gridRows(m.window->Grilla), rows);
    }

    // A number that is no whole code, or an invalid date: one message, the
    // grid as it was, and no report.
    void badInputChangesNothing_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QStringList>("messages");
        const QString badDate = "Error al introducir una fecha. La fecha ingresada no es valida. Intentelo nuevamente.";
        // Builds the whole-number error text; only the step name differs between the Requerir and
        // Imprimir paths.
        auto notWhole = [](const char *label) {
            return QStringLiteral("Se Produjo un Error en el Modulo<ListadoProductos.%1>. Descripcion:El codigo debe "
                                  "ser un numero entero. Comunique este mensaje al Administrador")
                .arg(QLatin1String(label));
        };
        // 1,5 has no letter, so typing passes the per-key check and each button refuses it as not
        // a whole code.
        QTest::newRow("fraction") << "1,5" << "01/12/2026"
                                  << QStringList{notWhole("ActualizoGrilla"), notWhole("LlamoCrystal")};
        QTest::newRow("31/02") << "" << "31/02/2026" << QStringList{badDate, badDate};
    }
    void badInputChangesNothing()
    {
        QFETCH(QString, code);
        QFETCH(QString, from);
        QFETCH(QStringList, messages);
        // A first valid request over 01/12 gives three rows: 4 of 7790001 by Ana, 4 of 7790002 by
        // Luis and 3 of 7790003 by Ana.
        ask("01/12/2026", "01/12/2026", 0, QString());
        const QStringList before = gridRows(m.window->Grilla);
        QCOMPARE(before.size(), 3);
        typeCode(code);
        typeDate(m.window->tfecha1, from);
        QTest::mouseClick(m.window->b_requerir, Qt::LeftButton);
        QTest::mouseClick(m.window->bImpresione, Qt::LeftButton);
        QCOMPARE(m.responder->texts(), messages);
        QCOMPARE(gridRows(m.window->Grilla), before);
    }

    // The printed report lists every line, product by product, with the
    // login name, the description and the stock now, the units sold per
    // product and in all; deleted products are not on it.
    void printsEveryLine_data()
    {
        QTest::addColumn<qint16>("lang");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QStringList>("rows");
        // Unlike the grid, the report prints each sale line with its full timestamp (Agua's 2 and
        // 3 on 02/12 stay separate). The fifth cell holds units and the sixth the current stock.
        // Each product closes with a subtotal line and the report with the total 9 + 5 + 4 + 1 =
        // 19.
        const QString unidades = "Unidades vendidas";
        // Without a code the subtitle carries only the range.
        QTest::newRow("every product") << qint16(1) << QString() << "listado09.rpt"
            << "Del 01/12/2026 al 03/12/2026"
            << QStringList{"Producto: 7790001",
                           "7790001|Agua|01/12/2026 09:15:00|ana|4|30",
                           "7790001|Agua|02/12/2026 11:00:00|ana|2|30",
                           "7790001|Agua|02/12/2026 23:59:59|ana|3|30",
                           unidades + "||||9|",
                           "Producto: 7790002",
                           "7790002|Gaseosa|01/12/2026 10:00:00|luis|4|12",
                           "7790002|Gaseosa|02/12/2026 23:59:59|ana|1|12",
                           unidades + "||||5|",
                           "Producto: 7790003",
                           "7790003|Arroz|01/12/2026 09:15:00|ana|3|7",
                           "7790003|Arroz|03/12/2026|luis|1|7",
                           unidades + "||||4|",
                           "Producto: 7790009",   // deleted since: no stock
                           "7790009|Producto eliminado|02/12/2026 11:00:00|ana|1|",
                           unidades + "||||1|",
                           "TOTAL UNIDADES||||19|"};
        // With a code the subtitle adds the BarCode, and the English labels replace the Spanish
        // ones.
        QTest::newRow("one code, in English") << qint16(2) << "7790002" << "listeng09.rpt"
            << "From 01/12/2026 to 03/12/2026, BarCode: 7790002"
            << QStringList{"Product: 7790002",
                           "7790002|Gaseosa|01/12/2026 10:00:00|luis|4|12",
                           "7790002|Gaseosa|02/12/2026 23:59:59|ana|1|12",
                           "Units sold||||5|",
                           "TOTAL UNITS||||5|"};
        // The deleted product's description is translated too, and its stock cell stays empty.
        QTest::newRow("a deleted product, in English") << qint16(2) << "7790009" << "listeng09.rpt"
            << "From 01/12/2026 to 03/12/2026, BarCode: 7790009"
            << QStringList{"Product: 7790009",
                           "7790009|Deleted product|02/12/2026 11:00:00|ana|1|",
                           "Units sold||||1|",
                           "TOTAL UNITS||||1|"};
    }
    void printsEveryLine()
    {
        QFETCH(qint16, lang);
        QFETCH(QString, code);
        QFETCH(QString, file);
        QFETCH(QString, subtitle);
        QFETCH(QStringList, rows);
        m.open(lang);
        ReportCapture capture;
        typeCode(code);
        typeDate(m.window->tfecha1, "01/12/2026");
        typeDate(m.window->tfecha2, "03/12/2026");
        QTest::mouseClick(m.window->bImpresione, Qt::LeftButton);
        // The report is captured, so no message is expected.
        QCOMPARE(m.responder->shown().size(), 0);
        QCOMPARE(capture.count(), 1);
        const auto &doc = capture.last();
        QCOMPARE(doc.name, file);
        QCOMPARE(doc.subtitle, subtitle);
        QStringList printed;
        for (const auto &r : doc.rows)
            printed << r.cells.join(QLatin1Char('|'));
        QCOMPARE(printed, rows);
    }

    // On paper (a PDF file read back with a PDF text tool) the figures are
    // the same: 9, 5, 4 and 1 units of the four products (one deleted since),
    // 19 in all.
    void printsTheFiguresOnPaper()
    {
        QTemporaryDir folder;
        ReportsToPdf toPdf(folder.path());
        typeDate(m.window->tfecha1, "01/12/2026");
        typeDate(m.window->tfecha2, "03/12/2026");
        QTest::mouseClick(m.window->bImpresione, Qt::LeftButton);
        QCOMPARE(toPdf.files().size(), 1);
        // This test does not open the window in a language first; the Spanish labels below are
        // expected.
        QCOMPARE(m.responder->shown().size(), 1);   // where the file went
        QStringList lines;
        for (const QString &line : pdfText(toPdf.files().first()).split(QLatin1Char('\n')))
            lines << line.simplified();
        QVERIFY(lines.contains("INFORME DE SEGUIMIENTO DE STOCK"));
        QVERIFY(lines.contains("Del 01/12/2026 al 03/12/2026"));
        QVERIFY(lines.contains("7790003 Arroz 03/12/2026 luis 1 7"));
        // The four subtotal lines come in product order; only lines that are nothing but the label
        // and a number match.
        QCOMPARE(lines.filter(QRegularExpression("^Unidades vendidas \\d+$")),
                 (QStringList{"Unidades vendidas 9", "Unidades vendidas 5", "Unidades vendidas 4",
                              "Unidades vendidas 1"}));
        // The deleted product's line ends at its units because its empty stock cell leaves nothing
        // after the simplified text.
        QVERIFY(lines.contains("7790009 Producto eliminado 02/12/2026 11:00:00 ana 1"));
        QVERIFY2(lines.contains("TOTAL UNIDADES 19"), qPrintable(lines.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(InformeSegStockTest)
#include "informe_seg_stock_test.moc"
