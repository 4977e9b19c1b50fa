// The report layer: values written as the shop reads them, groups and
// totals, pages with their headings and numbers, the PDF file read back with
// pdftotext, a missing report told to the user with the pointer restored,
// and the grid that keeps its rows when a refresh fails.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QFileInfo>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QWheelEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include "db/statement.h"
#include "db/errors.h"
#include "db/transaction.h"
#include "platform/regional.h"
#include "platform/registry.h"
#include "reports/report.h"
#include "reports/report_grid.h"
#include "reports/report_preview.h"
#include "reports/report_window.h"
#include "widgets/choices.h"
#include "widgets/error_box.h"
#include "support/file_mode.h"
#include "support/fixture.h"
#include "support/other_till.h"
#include "support/pdf_pages.h"
#include "support/report_capture.h"
#include "support/responder.h"

using namespace qvn::test;
using namespace qvn::reports;

namespace {

// Three printed columns take fields 1 to 3 of each row, and field 0 is used only to group the
// rows: a heading "Rubro: " plus that field opens each group. The last flag is set on Cantidad and
// Importe, the two columns whose sums appear on the Subtotal and TOTAL lines in the grouped tests.
Layout groupedLayout()
{
    Layout l;
    l.title = QStringLiteral("VENTAS POR RUBRO");
    l.columns = {
        {1, QStringLiteral("Producto"), Format::Text, 20, Align::Left, false},
        {2, QStringLiteral("Cantidad"), Format::Integer, 9, Align::Right, true},
        {3, QStringLiteral("Importe"), Format::Money, 12, Align::Right, true},
    };
    l.group = Grouping{0, QStringLiteral("Rubro: "), Format::Text};
    l.grandTotal = true;
    return l;
}

// Code, a description of 20 characters and a price.
Layout productLayout()
{
    Layout l;
    l.title = QStringLiteral("PRODUCTOS");
    // Field indices 0, 1 and 2 match the three values of each row these tests build: code,
    // description, price.
    l.columns = {
        {0, QStringLiteral("Codigo"), Format::Text, 15, Align::Left, false},
        {1, QStringLiteral("Descripcion"), Format::Text, 20, Align::Left, false},
        {2, QStringLiteral("Precio"), Format::Money, 10, Align::Right, false},
    };
    return l;
}

// Each row has five fields: a sale number, a date on days 1 to 9 (from 1 + i % 9), 0.1, 0.2 and
// one of three seller names. With 300 rows the two amounts add up to 30,00 and 60,00, which the
// paging test expects on the last page.
Rows manyRows(int n)
{
    Rows rows;
    for (int i = 1; i <= n; ++i)
        rows << QVariantList{i, QStringLiteral("2026-12-0%1 10:00:00").arg(1 + i % 9), 0.1, 0.2,
                             QStringLiteral("Vendedor %1").arg(i % 3)};
    return rows;
}


// Products in three categories, ordered by category then code: the stock
// tracking layout groups them by its fourth field (a heading and a subtotal
// per category) over many pages.
void fillGroupedRows()
{
    // Builds 700 products from a recursive count: codes 7790000000001 to 7790000000700 and
    // descriptions "Producto x". The fourth value, 1 + x % 3, spreads them over categories 1 to 3.
    // That is enough rows for the preview tests to demand at least ten pages.
    exec(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 700) "
                        "INSERT INTO Productos SELECT 7790000000000 + x, 'Producto ' || x, 1 + x % 9, 1 + x % 3, "
                        "x % 13, NULL, 0, 0 FROM c"));
}

// The select list is date, user, quantity, category, description, price and code. Counting from
// zero, indices 3 and 6 are Rubro_ID and Producto_ID, the same order the SQL gives. The preview
// tests run both with and without this key order and expect the same pages.
Query groupedRows(bool byKey)
{
    Query q{QStringLiteral("SELECT '2026-12-01 10:00:00', 'ana', cant, Rubro_ID, descripcion, precio, Producto_ID "
                           "FROM Productos ORDER BY Rubro_ID, Producto_ID"),
            {}};
    if (byKey)
        q.orderedBy({{3}, {6}});
    return q;
}

// The preview's sheet as drawn now.
QImage sheetOf(const ReportPreview &preview)
{
    const auto *sheet = preview.findChild<QLabel *>(QStringLiteral("hoja"));
    // Gives a null image when there is no sheet label, so two missing sheets compare equal.
    return sheet ? sheet->pixmap().toImage() : QImage();
}

// Runs the stock tracking report into the preview and hands it to `look`.
Outcome inPreview(Responder &responder, const Query &q, const std::function<void(ReportPreview &)> &look)
{
    // The dialog is sized to 900 by 700 before it is shown, so every run lays out the sheet in the
    // same room and page images stay comparable.
    responder.then([&look](QDialog &d) {
        d.resize(900, 700);
        d.show();
        // A dialog that never becomes visible is rejected without calling `look`, so callers must
        // check what `look` recorded as well as the outcome.
        if (!QTest::qWaitForWindowExposed(&d))
            return int(QDialog::Rejected);
        if (auto *preview = qobject_cast<ReportPreview *>(&d))
            look(*preview);
        // Passes on the dialog's own result, so a `look` that accepts the dialog is reported as
        // accepted.
        return d.result() == QDialog::Accepted ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    return run(QStringLiteral("listado09.rpt"), q);
}

}  // namespace

class ReportLayerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Routes error messages to the error box, so the failure tests can find exactly one
        // "error_box" among what the responder saw.
        qvn::setErrorReporter([](const QString &m) { error_box::mostrar(m); });
    }

    void valuesAreWrittenAsTheShopReadsThem_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("text");
        // Money always gets two decimals with a comma. 0.1 + 0.2 is 0.30000000000000004 in binary
        // and prints as 0,30; -0.001 rounds to zero and loses its sign.
        QTest::newRow("money") << QVariant(1234.5) << int(Format::Money) << "1234,50";
        QTest::newRow("money tenths sum") << QVariant(0.1 + 0.2) << int(Format::Money) << "0,30";
        QTest::newRow("money minus zero") << QVariant(-0.001) << int(Format::Money) << "0,00";
        // Number writes every significant digit without an exponent. 6 + (3.3 - 4.5) carries float
        // noise and still prints as 4,8.
        QTest::newRow("number no exponent") << QVariant(1234567.5) << int(Format::Number) << "1234567,5";
        QTest::newRow("number noise") << QVariant(6 + (3 * 1.1 - 3 * 1.5)) << int(Format::Number) << "4,8";
        QTest::newRow("integer") << QVariant(3.0) << int(Format::Integer) << "3";
        QTest::newRow("long code") << QVariant(qint64(7790001000012)) << int(Format::Text) << "7790001000012";
        QTest::newRow("date and time") << QVariant("2026-12-05 23:59:59") << int(Format::DateTime)
                                       << "05/12/2026 23:59:59";
        // A time of exactly 00:00:00 is dropped, and a day given alone is read the same way under
        // DateTime.
        QTest::newRow("midnight: date only") << QVariant("2026-12-05 00:00:00") << int(Format::DateTime)
                                             << "05/12/2026";
        QTest::newRow("date") << QVariant("2026-03-05 18:00:00") << int(Format::Date) << "05/03/2026";
        QTest::newRow("day without time") << QVariant("2026-03-05") << int(Format::Date) << "05/03/2026";
        QTest::newRow("null") << QVariant() << int(Format::Money) << "";
        QTest::newRow("money negative") << QVariant(-12.5) << int(Format::Money) << "-12,50";
        // Half cents go away from zero even when the double is stored just below the half: 2.345,
        // 0.615 and -1.125 give 2,35, 0,62 and -1,13. Amount rounds to the cent but drops trailing
        // zeros.
        QTest::newRow("money half cent away from zero") << QVariant(2.345) << int(Format::Money) << "2,35";
        QTest::newRow("money negative half cent") << QVariant(-1.125) << int(Format::Money) << "-1,13";
        QTest::newRow("money stored below the half") << QVariant(0.615) << int(Format::Money) << "0,62";
        QTest::newRow("amount to the cent") << QVariant(9464.115) << int(Format::Amount) << "9464,12";
        QTest::newRow("amount general text") << QVariant(12.5) << int(Format::Amount) << "12,5";
        QTest::newRow("amount whole") << QVariant(-3.0) << int(Format::Amount) << "-3";
        QTest::newRow("money large") << QVariant(123456789.99) << int(Format::Money) << "123456789,99";
        // Text is passed through unchanged even under Money. So is a date that does not exist,
        // such as 31 February.
        QTest::newRow("money text") << QVariant("12,5") << int(Format::Money) << "12,5";
        QTest::newRow("integer negative") << QVariant(-7.0) << int(Format::Integer) << "-7";
        // Integer gives 2 for 2.5, unlike the away-from-zero rounding of Money's half cents.
        QTest::newRow("integer rounded") << QVariant(2.5) << int(Format::Integer) << "2";
        QTest::newRow("no such day") << QVariant("2026-02-31 10:00:00") << int(Format::DateTime)
                                     << "2026-02-31 10:00:00";
        QTest::newRow("day only, date and time") << QVariant("2026-03-05") << int(Format::DateTime) << "05/03/2026";
    }
    void valuesAreWrittenAsTheShopReadsThem()
    {
        QFETCH(QVariant, value);
        QFETCH(int, format);
        QFETCH(QString, text);
        // The int column is cast back to Format, because QTest data here carries the enum as an
        // int.
        QCOMPARE(formatValue(value, Format(format)), text);
    }

    void groupsHaveSubtotalsAndTheReportATotal()
    {
        const Rows rows = {
            {QStringLiteral("Almacen"), QStringLiteral("Pan"), 2, 10.0},
            {QStringLiteral("Almacen"), QStringLiteral("Leche"), 1, 6.0},
            {QStringLiteral("Bebidas"), QStringLiteral("Agua D'Angelo"), 3, 4.5},
        };
        // Worked totals: Almacen has 2 + 1 = 3 items and 10 + 6 = 16,00, Bebidas has 3 and 4,50,
        // and the grand total is 6 and 20,50. The apostrophe in D'Angelo checks that quotes pass
        // through.
        const Document doc = *compose(QStringLiteral("prueba.rpt"), groupedLayout(), rows);
        const QString text = plainText(doc);
        const QStringList lines = text.split(QLatin1Char('\n'));
        // Requiring the heading past the first line checks that the title comes before the first
        // group. Each following line is compared after simplified(), because the columns are
        // padded with spaces.
        const int almacen = int(lines.indexOf(QStringLiteral("Rubro: Almacen")));
        QVERIFY2(almacen > 0, qPrintable(text));
        QCOMPARE(lines[almacen + 1].simplified(), QStringLiteral("Pan 2 10,00"));
        QCOMPARE(lines[almacen + 2].simplified(), QStringLiteral("Leche 1 6,00"));
        QCOMPARE(lines[almacen + 3].simplified(), QStringLiteral("Subtotal 3 16,00"));
        QCOMPARE(lines[almacen + 4], QStringLiteral("Rubro: Bebidas"));
        QCOMPARE(lines[almacen + 5].simplified(), QStringLiteral("Agua D'Angelo 3 4,50"));
        QCOMPARE(lines[almacen + 6].simplified(), QStringLiteral("Subtotal 3 4,50"));
        QCOMPARE(lines[almacen + 7].simplified(), QStringLiteral("TOTAL 6 20,50"));
    }

    // Quantities sold by weight are fractions: the printed subtotals and
    // total and the grid's sum add them as they are, never as whole units.
    void fractionalQuantitiesAddUp()
    {
        Layout l = groupedLayout();
        // Switching Cantidad to Number lets fractions print: Fiambres 0.5 + 0.25 = 0,75 and 4 + 3
        // = 7,00; Verduras 0.125 + 3 × 0.1 = 0,425 and 0.5 + 3 × 0.2 = 1,10. The total is 1,175
        // and 8,10.
        l.columns[1].format = Format::Number;
        const Rows rows = {
            {QStringLiteral("Fiambres"), QStringLiteral("Queso"), 0.5, 4.0},
            {QStringLiteral("Fiambres"), QStringLiteral("Jamon"), 0.25, 3.0},
            {QStringLiteral("Verduras"), QStringLiteral("Papa"), 0.125, 0.5},
            {QStringLiteral("Verduras"), QStringLiteral("Cebolla"), 0.1, 0.2},
            {QStringLiteral("Verduras"), QStringLiteral("Cebolla"), 0.1, 0.2},
            {QStringLiteral("Verduras"), QStringLiteral("Cebolla"), 0.1, 0.2},
        };
        const QStringList lines = plainText(*compose(QStringLiteral("prueba.rpt"), l, rows)).split(QLatin1Char('\n'));
        QStringList sums;
        for (const QString &line : lines)
            if (line.simplified().startsWith(QLatin1String("Subtotal")) || line.simplified().startsWith(QLatin1String("TOTAL")))
                sums << line.simplified();
        QCOMPARE(sums, (QStringList{"Subtotal 0,75 7,00", "Subtotal 0,425 1,10", "TOTAL 1,175 8,10"}));

        Environment env;
        env.freshDatabase();
        QStringList selects;
        QVariantList quantities;
        for (const auto &r : rows) {
            // One SELECT per row joined with UNION ALL keeps the three equal Cebolla quantities as
            // three rows; UNION alone would merge them. The CAST makes each bound value a double.
            selects << QStringLiteral("SELECT CAST(? AS DOUBLE PRECISION) AS cantidad");
            quantities << r[2];
        }
        ReportGrid grid(QStringLiteral("Grilla"));
        grid.setColumns({{QStringLiteral("cantidad"), QStringLiteral("Cantidad"), Format::Number, 80, Align::Right}});
        QString why;
        QVERIFY2(grid.refresh(Query{selects.join(QStringLiteral(" UNION ALL ")), quantities}, &why), qPrintable(why));
        QCOMPARE(grid.rowCount(), 6);
        // The grid's sum must give the same 1,175 as the printed total.
        QCOMPARE(qvn::numberText(grid.sum(QStringLiteral("cantidad"))), QStringLiteral("1,175"));
    }

    void everyPageHasTitleHeadingsAndItsNumber()
    {
        // Uses the shipped layout for the sales listing and passes the date range as the subtitle
        // printed under the title.
        const Layout layout = *findLayout(QStringLiteral("listado04.rpt"));
        const Document doc = *compose(QStringLiteral("listado04.rpt"), layout, manyRows(300), QStringLiteral("Del 01/12/2026 al 09/12/2026"));
        const int pages = pageCount(doc);
        QVERIFY(pages >= 4);
        // Pages are separated by form feeds in the plain text, so splitting on '\f' must give
        // exactly pageCount pieces.
        const QStringList paper = plainText(doc).split(QLatin1Char('\f'));
        QCOMPARE(paper.size(), pages);
        int dataLines = 0;
        for (int p = 0; p < pages; ++p) {
            // Empty lines are skipped, so the indices count only printed lines. Index 3 is not
            // checked, and the column heading is expected at index 4.
            const QStringList lines = paper[p].split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            QCOMPARE(lines.first(), QStringLiteral("LISTADO DE VENTAS"));
            QVERIFY(lines[1].startsWith(QStringLiteral("Fecha: ")));
            QCOMPARE(lines[2], QStringLiteral("Del 01/12/2026 al 09/12/2026"));
            QCOMPARE(lines[4].simplified(), QStringLiteral("Venta Nro Fecha Venta Vendedor Total Facturado $ Costos"));
            QCOMPARE(lines.last(), QStringLiteral("Pagina %1 de %2").arg(p + 1).arg(pages));
            // The heading also contains "Vendedor ", so the "0,10" amount is what separates data
            // rows from the heading. Exactly 300 such rows means no row is lost or repeated across
            // page breaks.
            for (const QString &l : lines)
                if (l.contains(QStringLiteral("Vendedor ")) && l.contains(QStringLiteral("0,10")))
                    ++dataLines;
        }
        QCOMPARE(dataLines, 300);
        const QString last = paper.last();
        QVERIFY2(last.contains(QRegularExpression(QStringLiteral("TOTAL +30,00 +60,00"))), qPrintable(last));
        QVERIFY(last.contains(QStringLiteral("Cantidad de registros: 300")));
    }

    // A report written as PDF is for its owner's eyes only, under the usual
    // umask: the file 0600, the folders made for it 0700.
    void aReportPdfIsTheOwnersOnly()
    {
        // With umask 022, files would normally come out 0644 and folders 0755. Expecting 0600 and
        // 0700 shows the report code sets these modes itself.
        Umask mask(022);
        Environment env;
        env.freshDatabase();
        Responder responder;
        const QString folder = env.root() + QStringLiteral("/informes/diarios");
        // Setting PrintTo sends the report to a PDF file, as the destination test confirms. The
        // folder two levels down does not exist yet, so both levels must be created.
        QVERIFY(qvn::registry::writeString(QString::fromLatin1(qvn::kSettingsKey), QStringLiteral("PrintTo"), folder));
        const Outcome out = run(QStringLiteral("listado04.rpt"),
                                Query{QStringLiteral("SELECT 1, '2026-12-01 10:00:00', 5.5, 2, 'Ana'"), {}});
        QVERIFY2(out.ok, qPrintable(out.error));
        QVERIFY(out.pdfPath.startsWith(folder));
        QCOMPARE(modeOf(out.pdfPath), QStringLiteral("0600"));
        QCOMPARE(modeOf(folder), QStringLiteral("0700"));
        QCOMPARE(modeOf(env.root() + QStringLiteral("/informes")), QStringLiteral("0700"));
    }

    void aReportRunOnTheDatabaseGoesToAPdfFile()
    {
        Environment env;
        env.freshDatabase();
        Responder responder;
        const int category = addCategory(QStringLiteral("Almacen"), 0);
        addProduct(7790001000012, QStringLiteral("Pan"), 5, category, 10);
        addProduct(7790001000029, QStringLiteral("Leche D'Angelo"), 1234.5, category, 3);
        // Collects the PDFs written while it lives, so files() must list exactly the one this run
        // produced.
        ReportsToPdf pdf(env.root() + QStringLiteral("/pdf"));
        Query q;
        q.add(QStringLiteral("SELECT Productos.Producto_id, Productos.Descripcion, Productos.Precio, "
                             "Productos.Rubro_id, Productos.Cant, Rubros.Rubro_id, Rubros.Descripcion as RD "
                             "FROM Rubros INNER JOIN Productos ON Rubros.Rubro_id = Productos.Rubro_id "
                             "WHERE Rubros.Rubro_id = ? ORDER BY Productos.descripcion"),
              {category});
        // The layout name is given in capitals, and the file name must start with it followed by a
        // dash.
        const Outcome out = run(QStringLiteral("LISTADO01.rpt"), q);
        QVERIFY2(out.ok, qPrintable(out.error));
        QCOMPARE(out.rows, 2);
        QCOMPARE(pdf.files(), QStringList{out.pdfPath});
        QVERIFY(QFileInfo(out.pdfPath).fileName().startsWith(QStringLiteral("LISTADO01-")));
        const QString text = pdfText(out.pdfPath);
        QVERIFY2(text.contains(QStringLiteral("LISTADO DE PRODUCTOS")), qPrintable(text));
        // pdftotext spaces the columns apart, so the regexes accept any number of spaces between
        // fields. The category name comes from the join.
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("Codigo +Descripcion +Rubro +Precio +Stock"))));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("7790001000029 +Leche D'Angelo +Almacen +1234,50 +3"))));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("7790001000012 +Pan +Almacen +5,00 +10"))));
        QVERIFY(text.contains(QStringLiteral("Pagina 1 de 1")));
        // The single message box names where the file went: its text ends with the PDF's file
        // name.
        QCOMPARE(responder.shownOf(QStringLiteral("msgbox")).size(), 1);   // where the file went
        QVERIFY(responder.shown().first().text.endsWith(QFileInfo(out.pdfPath).fileName()));
        // Setting QVN_KEEP_PDF to a path keeps a copy of the generated PDF for inspection.
        if (qEnvironmentVariableIsSet("QVN_KEEP_PDF"))
            QFile::copy(out.pdfPath, QString::fromLocal8Bit(qgetenv("QVN_KEEP_PDF")));
    }

    void aLongTextIsPrintedWholeNotCut()
    {
        Environment env;
        Responder responder;
        const Layout l = productLayout();
        const QString longest = QStringLiteral("Leche entera larga vida 1 litro en caja de carton reciclable");
        // The description is far wider than its 20-character column. The whole text must still
        // appear in the PDF, read back and simplified.
        const Document doc = *compose(QStringLiteral("prueba.rpt"), l, Rows{{7790001000029LL, longest, 1234.75}});
        const QString path = env.root() + QStringLiteral("/largo.pdf");
        QVERIFY(writePdf(doc, path));
        const QString text = pdfText(path).simplified();
        QVERIFY2(text.contains(longest), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("1234,75")));
    }

    // Too long even at the smallest size: the text is wrapped within its
    // row, which grows; every word is printed and the next row follows it.
    void aTextTooLongEvenWhenSmallIsWrappedWithinItsRow()
    {
        Environment env;
        Responder responder;
        const Layout l = productLayout();
        const QString longest = QStringLiteral(
            "Yerba mate elaborada con palo suave tradicional paquete de un kilogramo edicion especial de "
            "invierno con bombilla de regalo y receta de mate cocido al dorso del envase familiar");
        const Document doc = *compose(QStringLiteral("prueba.rpt"), l,
                                     Rows{{7790001000029LL, longest, 1234.75}, {7790001000012LL, QStringLiteral("Pan"), 5}});
        const QString path = env.root() + QStringLiteral("/envuelto.pdf");
        QVERIFY(writePdf(doc, path));
        const QStringList lines = pdfText(path).split(QLatin1Char('\n'));
        // Records the last text line holding each product code. A gap of more than one line
        // between them shows that the first row grew to several lines.
        int first = -1, next = -1;
        for (int i = 0; i < lines.size(); ++i) {
            if (lines[i].contains(QStringLiteral("7790001000029")))
                first = i;
            if (lines[i].contains(QStringLiteral("7790001000012")))
                next = i;
        }
        QVERIFY2(first >= 0 && next > first + 1, qPrintable(lines.join(QLatin1Char('\n'))));
        QString description;
        // Joins the lines from the first row up to the next one, taking out the code and price, so
        // that only the description's words remain. They must read exactly as the original text.
        for (int i = first; i < next; ++i)
            description += QLatin1Char(' ') + QString(lines[i]).remove(QStringLiteral("7790001000029"))
                                                  .remove(QStringLiteral("1234,75"));
        QCOMPARE(description.simplified(), longest);
        QVERIFY(lines[next].contains(QRegularExpression(QStringLiteral("7790001000012 +Pan +5,00"))));
        // The page breaks count the taller row: the plain text says the same pages.
        QCOMPARE(pageCount(doc), 1);
    }

    // A report run on the database is read as it is drawn: the PDF file, the
    // preview and the composed document all have the same pages, with the
    // page numbers, the group subtotals and the total.
    void aReportReadAsItIsDrawnHasTheSamePagesEverywhere()
    {
        Environment env;
        env.freshDatabase();
        Responder responder;
        const int ana = addUser(QStringLiteral("ana"), QStringLiteral("a"), 2, QStringLiteral("Ana Paz"));
        // One transaction around the 300 inserts. Days run from 1 + i / 60, so 1 to 6, and minutes
        // are i % 60 padded to two digits.
        exec(QStringLiteral("BEGIN"));
        for (int i = 1; i <= 300; ++i)
            exec(QStringLiteral("INSERT INTO ventas_historico (venta_id, vendedor_id, fecha_venta, Total_Factura, "
                                "Total_Costo) VALUES (?, ?, ?, ?, 0.2)"),
                 {i, ana, QStringLiteral("2026-12-0%1 10:%2:00").arg(1 + i / 60).arg(i % 60, 2, 10, QLatin1Char('0')),
                  0.1 * (i % 7)});
        exec(QStringLiteral("COMMIT"));
        const Query q{QStringLiteral("SELECT venta_id, fecha_venta, total_factura, total_costo, nomyape FROM "
                                     "ventas_historico INNER JOIN usuarios ON ventas_historico.vendedor_id = "
                                     "usuarios.vendedor_id ORDER BY fecha_venta, venta_id"),
                      {}};
        // The rows are read once here to compose the reference document, so it is built from the
        // same query the runs below use.
        const auto all = q.readAll();
        QVERIFY(all);
        const Document doc = *compose(QStringLiteral("listado04.rpt"), *findLayout(QStringLiteral("listado04.rpt")), all->rows);
        const int pages = pageCount(doc);
        QVERIFY(pages >= 5);

        Outcome out;
        {
            ReportsToPdf pdf(env.root() + QStringLiteral("/pdf"));
            out = run(QStringLiteral("listado04.rpt"), q);
        }
        QVERIFY2(out.ok, qPrintable(out.error));
        QCOMPARE(out.rows, 300);
        // Any date and time is replaced by "fecha", because the print date on each page differs
        // between the composed document and the run. Rule lines of === and --- are dropped before
        // comparing pages.
        static const QRegularExpression date(QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d"));
        auto words = [](QString page) {
            page.replace(date, QStringLiteral("fecha"));
            QStringList lines;
            for (const QString &l : page.split(QLatin1Char('\n'))) {
                const QString w = l.simplified();
                if (!w.isEmpty() && !w.startsWith(QStringLiteral("===")) && !w.startsWith(QStringLiteral("---")))
                    lines << w;
            }
            return lines;
        };
        QStringList printed = pdfText(out.pdfPath).split(QLatin1Char('\f'));
        // pdftotext can end its output with a form feed, which leaves an empty last piece. That
        // piece is removed before the page counts are compared.
        if (printed.last().trimmed().isEmpty())
            printed.removeLast();
        const QStringList composed = plainText(doc).split(QLatin1Char('\f'));
        QCOMPARE(printed.size(), pages);
        for (int p = 0; p < pages; ++p)
            QCOMPARE(words(printed[p]), words(composed[p]));
        QVERIFY(printed.last().contains(QStringLiteral("Pagina %1 de %1").arg(pages)));

        // The preview gets the same pages: it counts them, and its last page
        // holds the total and the row count, as the last page of the file.
        QString first, last;
        // Reads the page label on the first page, then after End, which must jump to the last
        // page. Rejecting the dialog only closes it; the run still reports ok.
        responder.then([&first, &last](QDialog &d) {
            d.show();
            if (!QTest::qWaitForWindowExposed(&d))
                return int(QDialog::Rejected);
            auto *number = d.findChild<QLabel *>(QStringLiteral("lpagina"));
            if (!number)
                return int(QDialog::Rejected);
            first = number->text();
            QTest::keyClick(&d, Qt::Key_End);
            last = number->text();
            return int(QDialog::Rejected);
        });
        const Outcome shown = run(QStringLiteral("listado04.rpt"), q);
        QVERIFY2(shown.ok, qPrintable(shown.error));
        QCOMPARE(first, QStringLiteral("Pagina 1 de %1").arg(pages));
        QCOMPARE(last, QStringLiteral("Pagina %1 de %1").arg(pages));
        QCOMPARE(shown.rows, 300);
    }

    void reportsGoToThePreviewUnlessASettingSaysOtherwise()
    {
        Environment env;
        env.freshDatabase();
        Responder responder;
        // With no settings written, reports go to the preview.
        QCOMPARE(destination(), Destination::Preview);
        bool painted = false;
        // Waiting for the dialog to be exposed confirms the preview painted its pages on show,
        // which happens before it is rejected.
        responder.then([&painted](QDialog &d) {
            d.show();   // the preview draws the pages when it is shown
            painted = QTest::qWaitForWindowExposed(&d);
            return int(QDialog::Rejected);
        });
        const Outcome out = run(QStringLiteral("listado04.rpt"),
                                Query{QStringLiteral("SELECT 1, '2026-12-01 10:00:00', 5.5, 2, 'Ana'"), {}});
        QVERIFY2(out.ok, qPrintable(out.error));
        QVERIFY(painted);
        QCOMPARE(responder.shown().size(), 1);
        QCOMPARE(responder.shown()[0].kind, QStringLiteral("vista_previa"));
        QCOMPARE(responder.shown()[0].title, QStringLiteral("Vista Preliminar - LISTADO DE VENTAS"));

        const QString key = QString::fromLatin1(qvn::kSettingsKey);
        // ReportDestination set to "printer" selects the printer. Once PrintTo is also written,
        // PDF wins over the printer setting.
        qvn::registry::writeString(key, QStringLiteral("ReportDestination"), QStringLiteral("printer"));
        QCOMPARE(destination(), Destination::Printer);
        qvn::registry::writeString(key, QStringLiteral("PrintTo"), env.root());
        QCOMPARE(destination(), Destination::Pdf);
    }

    // The preview speaks the report's language (an English report is the
    // one run with the interface in English), its title too.
    void previewTitleInTheReportsLanguage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("button");
        QTest::newRow("Spanish") << "listado02.rpt" << "Vista Preliminar - INFORME DE EMPLEADOS" << "Imprimir";
        QTest::newRow("English") << "listeng02.rpt" << "Print Preview - EMPLOYEE'S REPORT" << "Print";
    }
    void previewTitleInTheReportsLanguage()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(QString, button);
        Environment env;
        env.freshDatabase();
        Responder responder;
        QString printCaption;
        // The dialog is never shown here: only the button caption is read. The title comes from
        // what the responder recorded.
        responder.then([&printCaption](QDialog &d) {
            if (auto *print = d.findChild<QPushButton *>(QStringLiteral("bimprimir")))
                printCaption = print->text();
            return int(QDialog::Rejected);
        });
        // One query serves both layouts, and its five values are enough for either to run.
        const Outcome out = run(name, Query{QStringLiteral("SELECT '2026-12-01', '10:00', 5.5, 'Ana Paz', 'Cierre'"), {}});
        QVERIFY2(out.ok, qPrintable(out.error));
        QCOMPARE(responder.shown().size(), 1);
        QCOMPARE(responder.shown()[0].title, title);
        QCOMPARE(printCaption, button);
    }

    void failuresAreToldToTheWindowWithItsLabel_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing layout")
            << "listado99.rpt" << "SELECT 1"
            << "Se Produjo un Error en el Modulo<ListadoProductos.LlamoCrystal>. Descripcion:No se encuentra el "
               "informe 'listado99.rpt'. Comunique este mensaje al Administrador";
        QTest::newRow("bad sql") << "listado04.rpt" << "SELECT nada FROM ninguna"
                                 << "Se Produjo un Error en el Modulo<ListadoProductos.LlamoCrystal>. Descripcion:";
    }
    void failuresAreToldToTheWindowWithItsLabel()
    {
        QFETCH(QString, name);
        QFETCH(QString, sql);
        QFETCH(QString, message);
        Environment env;
        env.freshDatabase();
        Responder responder;
        ReportCapture capture;
        // The last argument is the label the message quotes between angle brackets. printReport
        // must return false for both a missing layout and bad SQL.
        QVERIFY(!printReport(name, Query{sql, {}}, QStringLiteral("ListadoProductos.LlamoCrystal")));
        // No override cursor may remain after a failure, so a busy pointer set during the run must
        // be restored.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QCOMPARE(capture.count(), 0);
        const auto boxes = responder.shownOf(QStringLiteral("error_box"));
        QCOMPARE(boxes.size(), 1);
        // Only the message prefix is compared. After "Descripcion:" the bad SQL case carries the
        // database's own error text.
        QVERIFY2(boxes[0].text.startsWith(message), qPrintable(boxes[0].text));
    }

    void dateBoxesAndDayRanges()
    {
        QWidget w;
        QLineEdit *box = dateBox(QStringLiteral("tfecha1"), &w);
        QCOMPARE(box->objectName(), QStringLiteral("tfecha1"));
        // A new box starts at today's date.
        QCOMPARE(dateOf(box), QDate::currentDate());
        box->clear();
        // Digits typed alone get the slashes put in, but 31/02/2005 is not a real day, so dateOf
        // gives no value. An empty box gives none either.
        QTest::keyClicks(box, QStringLiteral("31022005"));
        QCOMPARE(box->text(), QStringLiteral("31/02/2005"));
        QVERIFY(!dateOf(box));
        box->clear();
        QVERIFY(!dateOf(box));
        QTest::keyClicks(box, QStringLiteral("05032005"));
        QCOMPARE(dateOf(box), QDate(2005, 3, 5));
        // A one-day range covers that whole day, from 00:00:00 to 23:59:59 inclusive, as text
        // ready to compare with stored timestamps.
        const DayRange r = dayRange(QDate(2005, 3, 5), QDate(2005, 3, 5));
        QCOMPARE(r.first, QStringLiteral("2005-03-05 00:00:00"));
        QCOMPARE(r.last, QStringLiteral("2005-03-05 23:59:59"));
    }

    void sellersTravelAsIds()
    {
        Environment env;
        env.freshDatabase();
        const int luis = addUser(QStringLiteral("luis"), QStringLiteral("x"), 2, QStringLiteral("Luis D'Angelo"));
        QComboBox combo;
        qvn::ChoiceList list;
        list.entries = {QStringLiteral("Todos"), QStringLiteral("Luis D'Angelo")};
        list.ids = {QVariant(), luis};
        list.selectFirst = true;
        fillChoices(&combo, list);
        QVERIFY(!chosenId(&combo));
        combo.setCurrentIndex(1);
        QCOMPARE(chosenId(&combo), std::optional<qint64>(luis));
    }

    void theGridKeepsItsRowsWhenARefreshFails()
    {
        Environment env;
        env.freshDatabase();
        Responder responder;
        for (int i = 0; i < 300; ++i)
            exec(QStringLiteral("INSERT INTO ventas_historico (venta_id, fecha_venta, Total_Factura) VALUES (?, ?, ?)"),
                 {i + 1, QStringLiteral("2026-12-01 10:00:00"), 0.1});
        ReportGrid grid(QStringLiteral("Grilla"));
        // The column is declared as TOTAL_FACTURA while the SQL and sum() use lower case, so the
        // match is by name regardless of case. Sum of 300 × 0.1 is 30.
        grid.setColumns({{QStringLiteral("venta_id"), QStringLiteral("Venta Nro"), Format::Integer, 80, Align::Right},
                         {QStringLiteral("TOTAL_FACTURA"), QStringLiteral("Total"), Format::Number, 80, Align::Right}});
        QString why;
        QVERIFY(grid.refresh(Query{QStringLiteral("SELECT venta_id, total_factura FROM ventas_historico ORDER BY venta_id"), {}}, &why));
        QCOMPARE(grid.rowCount(), 300);
        QCOMPARE(grid.model()->rowCount(), 300);
        QCOMPARE(grid.text(299, 0), QStringLiteral("300"));
        QCOMPARE(grid.text(0, 1), QStringLiteral("0,1"));
        QCOMPARE(qvn::numberText(grid.sum(QStringLiteral("total_factura"))), QStringLiteral("30"));
        // A failed refresh returns false and puts the database's message, naming the missing
        // table, into `why`. The 300 rows already loaded stay as they were.
        QVERIFY(!grid.refresh(Query{QStringLiteral("SELECT venta_id FROM no_existe"), {}}, &why));
        QVERIFY(why.contains(QStringLiteral("no_existe")));
        QCOMPARE(grid.rowCount(), 300);
        QCOMPARE(grid.text(299, 0), QStringLiteral("300"));
    }

    // A long grid: the count and the sums are the database's over every row;
    // any row reads right, from the end back to the start, scrolled or asked.
    void aLongGridCountsAndSumsEveryRow()
    {
        Environment env;
        env.freshDatabase();
        // Inserts 6000 sales with cost x % 3 × 1.15. Keeping ids above 1000 leaves 5000 rows, 1001
        // to 6000. Their residues mod 3 are 2 and 0 for 1667 ids each and 1 for 1666, so the cost
        // sum is (2 × 1667 + 1666) × 1.15 = 5000 × 1.15 = 5750.
        exec(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 6000) "
                            "INSERT INTO ventas_historico (venta_id, fecha_venta, Total_Factura, Total_Costo) "
                            "SELECT x, '2026-12-01 10:00:00', 0.1, x % 3 * 1.15 FROM c"));
        ReportGrid grid(QStringLiteral("Grilla"));
        grid.setColumns({{QStringLiteral("venta_id"), QStringLiteral("Venta Nro"), Format::Integer, 80, Align::Right},
                         {QStringLiteral("total_costo"), QStringLiteral("Costo"), Format::Number, 80, Align::Right}});
        grid.resize(400, 300);
        grid.show();
        QString why;
        // The bound value 1000 filters the rows, and DESC puts 6000 at row 0 and 1001 at row 4999.
        QVERIFY2(grid.refresh(Query{QStringLiteral("SELECT venta_id, total_factura, total_costo FROM ventas_historico "
                                                   "WHERE venta_id > ? ORDER BY venta_id DESC"),
                                    {1000}},
                              &why),
                 qPrintable(why));
        QCOMPARE(grid.rowCount(), 5000);
        QCOMPARE(grid.model()->rowCount(), 5000);
        // total_factura is not one of the grid's columns, yet its sum, 5000 × 0.1 = 500, is still
        // asked for in capitals. So sums come from the query's own columns, over every row.
        QCOMPARE(qvn::numberText(grid.sum(QStringLiteral("TOTAL_FACTURA"))), QStringLiteral("500"));
        QCOMPARE(qvn::numberText(grid.sum(QStringLiteral("total_costo"))), QStringLiteral("5750"));
        grid.scrollToBottom();
        QCoreApplication::processEvents();
        QCOMPARE(grid.text(4999, 0), QStringLiteral("1001"));
        QCOMPARE(grid.text(0, 0), QStringLiteral("6000"));
        // Row 2500 holds id 6000 - 2500 = 3500. 3500 % 3 = 2, so the cost is 2 × 1.15 = 2,3.
        QCOMPARE(grid.text(2500, 1), QStringLiteral("2,3"));   // ticket 3500
        QCOMPARE(grid.value(4998, QStringLiteral("venta_id")).toInt(), 1002);

        // The grid holds nothing open on the database: after another till
        // has written, this one still writes, and the grid reads on.
        QCOMPARE(grid.text(300, 0), QStringLiteral("5700"));
        // Another connection writes first. This till then starts and commits its own transaction,
        // which it can do only if the grid keeps no lock or read open.
        QVERIFY(otherTillWrites(env.databasePath(), QStringLiteral("INSERT INTO Rubros (descripcion, descuento) VALUES ('Otra', 0)")));
        qvn::Transaction write;
        QVERIFY2(write.started(), qPrintable(write.errorText()));
        exec(QStringLiteral("INSERT INTO Rubros (descripcion, descuento) VALUES ('Esta', 0)"));
        QVERIFY2(write.commit(), qPrintable(write.errorText()));
        QCOMPARE(grid.text(1000, 0), QStringLiteral("5000"));
    }

    // Any page of the preview, reached in any order, is drawn as it is when
    // the pages are turned one by one from the first: the group headings,
    // subtotals and rows of a report read by key or by position.
    void previewPagesInAnyOrderAreThePagesInOrder_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("read by key") << true;
        QTest::newRow("read by position") << false;
    }

    void previewPagesInAnyOrderAreThePagesInOrder()
    {
        QFETCH(bool, byKey);
        Environment env;
        env.freshDatabase();
        Responder responder;
        fillGroupedRows();
        int pages = 0;
        QStringList differing;
        const Outcome out = inPreview(responder, groupedRows(byKey), [&](ReportPreview &preview) {
            pages = preview.pageCount();
            QList<QImage> inOrder;
            // Renders every page in order first, as the reference images.
            for (int p = 0; p < pages; ++p) {
                preview.showPage(p);
                inOrder << sheetOf(preview);
            }
            QList<int> order;
            // Then visits the pages backwards and jumps to the middle, the second, last and first
            // pages and around. Each drawn sheet must equal the in-order image of the same page.
            for (int p = pages - 1; p >= 0; --p)
                order << p;
            order << pages / 2 << 1 << pages - 1 << 0 << pages / 2 + 1 << pages / 2 - 1 << 2;
            for (int p : order) {
                preview.showPage(p);
                if (sheetOf(preview) != inOrder[p])
                    differing << QString::number(p + 1);
            }
            // Pages 2 and 3 hold different rows, so equal images there would mean the sheet is not
            // being redrawn at all.
            if (inOrder.value(1) == inOrder.value(2))
                differing << QStringLiteral("pages 2 and 3 alike");
        });
        QVERIFY2(out.ok, qPrintable(out.error));
        // pages is read inside the dialog callback, so it is checked only after the run returns.
        QVERIFY(pages >= 10);
        QVERIFY2(differing.isEmpty(), qPrintable(differing.join(QLatin1Char(','))));
    }

    // The preview opens showing the page's width; Ctrl+plus and Ctrl+minus
    // and the wheel with Ctrl make it larger and smaller; "whole page"
    // shows all of the page in the window; the width follows the window.
    void previewZooms()
    {
        Environment env;
        env.freshDatabase();
        Responder responder;
        fillGroupedRows();
        QStringList failed;
        auto expect = [&failed](bool ok, const char *what) {
            if (!ok)
                failed << QString::fromLatin1(what);
        };
        const Outcome out = inPreview(responder, groupedRows(true), [&](ReportPreview &preview) {
            auto *scroll = preview.findChild<QScrollArea *>();
            auto *sheet = preview.findChild<QLabel *>(QStringLiteral("hoja"));
            // The viewport width at opening is the reference for the fit and for the later wider
            // window.
            const int room = scroll->viewport()->width();
            expect(preview.fit() == ReportPreview::Fit::PageWidth, "opens at the page's width");
            expect(sheet->width() <= room && sheet->width() > room * 8 / 10, "the page's width fills the window");
            const double start = preview.zoom();
            // Each Ctrl+plus multiplies the zoom by 1.25. Two Ctrl+minus then bring it to start /
            // 1.25.
            QTest::keyClick(&preview, Qt::Key_Plus, Qt::ControlModifier);
            expect(std::abs(preview.zoom() - start * 1.25) < 1e-6, "Ctrl+plus");
            expect(sheet->width() > room, "larger than the window");
            QTest::keyClick(&preview, Qt::Key_Minus, Qt::ControlModifier);
            QTest::keyClick(&preview, Qt::Key_Minus, Qt::ControlModifier);
            expect(std::abs(preview.zoom() - start / 1.25) < 1e-6, "Ctrl+minus");
            // A wheel step of 120 upward with Ctrl held, sent to the viewport, zooms in one step,
            // from start / 1.25 back to start.
            QWheelEvent wheel(QPointF(50, 50), scroll->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(),
                              QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(scroll->viewport(), &wheel);
            expect(std::abs(preview.zoom() - start) < 1e-6, "the wheel with Ctrl");
            // bpagina fits the whole page to the window height. bancho returns to fitting the
            // width, which must then track the window as it widens to 1200 by 800.
            preview.bpagina->click();
            expect(preview.fit() == ReportPreview::Fit::WholePage, "whole page");
            expect(sheet->height() <= scroll->viewport()->height(), "the whole page in the window");
            preview.bancho->click();
            preview.resize(1200, 800);
            QCoreApplication::processEvents();
            expect(sheet->width() > room, "the page's width follows a wider window");
            expect(sheet->width() <= scroll->viewport()->width(), "and stays within it");
        });
        QVERIFY2(out.ok, qPrintable(out.error));
        QVERIFY2(failed.isEmpty(), qPrintable(failed.join(QStringLiteral("; "))));
    }

    // "Imprimir" with a printer: the print dialog chooses pages 2 to 3, and
    // only those are printed, as they read in the whole report.
    void printingChosenPagesOnly()
    {
        // pdftotext and the page counter come from poppler-utils, so the test is skipped without
        // them.
        if (!popplerInstalled())
            QSKIP("poppler-utils is not installed");
        Environment env;
        env.freshDatabase();
        Responder responder;
        fillGroupedRows();
        QString whole;
        {
            ReportsToPdf pdf(env.root() + QStringLiteral("/pdf"));
            const Outcome all = run(QStringLiteral("listado09.rpt"), groupedRows(true));
            QVERIFY2(all.ok, qPrintable(all.error));
            whole = all.pdfPath;
        }
        const QString chosenPdf = env.root() + QStringLiteral("/elegidas.pdf");
        int offered = 0;
        // Replaces the print dialog with a callback that writes a PDF of pages 2 to 3 and records
        // how many pages were offered.
        ReportPreview::setPrintChooser([&](QPrinter &printer, int pages) {
            offered = pages;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(chosenPdf);
            printer.setPrintRange(QPrinter::PageRange);
            printer.setPageRanges(QPageRanges::fromString(QStringLiteral("2-3")));
            return true;
        });
        const Outcome out = inPreview(responder, groupedRows(true), [](ReportPreview &preview) {
            // Page 6 is on screen when Print is clicked, yet only the chosen range is printed, not
            // the shown page.
            preview.showPage(5);
            preview.bimprimir->click();
        });
        // The hook is static, so it is cleared again to leave the normal print dialog for anything
        // run afterwards.
        ReportPreview::setPrintChooser({});
        QVERIFY2(out.ok, qPrintable(out.error));
        QCOMPARE(pdfPages(chosenPdf).count, 2);
        QStringList all = pdfText(whole).split(QLatin1Char('\f'));
        const QStringList printed = pdfText(chosenPdf).split(QLatin1Char('\f'));
        QVERIFY(offered >= 10);
        // Printed pages 1 and 2 must read as pages 2 and 3 of the whole report, index 1 and 2
        // after splitting on form feeds.
        QCOMPARE(printed.value(0).simplified(), all.value(1).simplified());
        QCOMPARE(printed.value(1).simplified(), all.value(2).simplified());
    }

    // The print dialog's box of pages ("2-3") also asks the print server to
    // pick those pages out of the job. The preview sends only those pages,
    // so the server's own pick is taken out of the job's options (else a job
    // of pages 2 and 3 would come out as its second page only); every other
    // option stays as the dialog set it.
    void theServerDoesNotPickThePagesAgain_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("sent");
        // Options come as a flat list of alternating names and values.
        const QStringList common{QStringLiteral("number-up"), QStringLiteral("1"), QStringLiteral("job-sheets"),
                                 QStringLiteral("none,none")};
        QTest::newRow("pages chosen in the box")
            << (common + QStringList{QStringLiteral("page-ranges"), QStringLiteral("2-3")}) << common;
        // The name "page-ranges" and the value after it are removed wherever the pair sits, and
        // the order of the other pairs is kept.
        QTest::newRow("among the others")
            << QStringList{QStringLiteral("number-up"), QStringLiteral("1"), QStringLiteral("page-ranges"),
                           QStringLiteral("1,4-5"), QStringLiteral("job-sheets"), QStringLiteral("none,none")}
            << common;
        QTest::newRow("no pages chosen") << common << common;
        // Here "page-ranges" is the value of job-billing, not a name, so both entries stay.
        QTest::newRow("a value that reads like the name")
            << QStringList{QStringLiteral("job-billing"), QStringLiteral("page-ranges")}
            << QStringList{QStringLiteral("job-billing"), QStringLiteral("page-ranges")};
        QTest::newRow("none") << QStringList{} << QStringList{};
    }

    void theServerDoesNotPickThePagesAgain()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, sent);
        QCOMPARE(withoutPageRanges(options), sent);
    }
};

QTEST_MAIN(ReportLayerTest)
#include "report_layer_test.moc"
