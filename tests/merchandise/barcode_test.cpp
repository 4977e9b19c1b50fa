// Code 39 barcodes: the pictures (sizes, pixel rows, and a real decoder
// reading them back), and the label window (sizes, clipboard, printing).
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <zbar.h>

#include "db/errors.h"
#include "merchandise/BarCodeGen.h"
#include "merchandise/ModuleBarcode.h"
#include "platform/registry.h"
#include "widgets/error_box.h"
#include "support/fixture.h"
#include "support/recording_printer.h"
#include "support/responder.h"

using namespace qvn::test;

namespace {

// Bold at the given size. textUnderTheBars builds the same font to measure the text height the
// picture leaves room for.
QFont labelFont(int pointSize)
{
    QFont font;
    font.setBold(true);
    font.setPointSize(pointSize);
    return font;
}

QImage draw(const QString &text, int size)
{
    // kSizes indexes 0 to 2 run small, medium and large, each giving the bar height and the font
    // size.
    const auto s = BarCodeGen::kSizes[size];
    return DrawBarcode(text, s.height, labelFont(s.fontSize));
}

// One pixel row as text: '#' black, '.' white.
QString row(const QImage &image, int y)
{
    QString out;
    for (int x = 0; x < image.width(); ++x)
        out += qGray(image.pixel(x, y)) < 128 ? QLatin1Char('#') : QLatin1Char('.');
    return out;
}

// What a scanner reads from the picture: the Code 39 texts zbar finds, the
// picture set on a wide white field (the barcode's own margins are narrow).
QStringList decode(const QImage &picture)
{
    using namespace zbar;   // the C interface, as the C++ header declares it
    // 40 white pixels on every side give zbar the quiet zone that the picture's own one-module
    // margin lacks.
    const int pad = 40;
    QImage field(picture.width() + 2 * pad, picture.height() + 2 * pad, QImage::Format_Grayscale8);
    field.fill(Qt::white);
    QPainter(&field).drawImage(pad, pad, picture);
    QByteArray pixels;
    // Copied row by row, width bytes each, because a QImage scan line can be padded past its width
    // while Y800 expects rows packed end to end.
    for (int y = 0; y < field.height(); ++y)
        pixels.append(reinterpret_cast<const char *>(field.constScanLine(y)), field.width());

    zbar_image_scanner_t *scanner = zbar_image_scanner_create();
    // Every symbology is switched off and then only Code 39 on, so stray patterns cannot decode as
    // another code.
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner, ZBAR_CODE39, ZBAR_CFG_ENABLE, 1);
    // A minimum length of 0 lets the one-character codes of everyCharacterDecodes be reported.
    zbar_image_scanner_set_config(scanner, ZBAR_CODE39, ZBAR_CFG_MIN_LEN, 0);
    zbar_image_t *image = zbar_image_create();
    zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image, field.width(), field.height());
    // No cleanup handler is given: the pixels stay owned by the QByteArray, which lives until
    // zbar_image_destroy has run.
    zbar_image_set_data(image, pixels.constData(), pixels.size(), nullptr);
    QStringList found;
    if (zbar_scan_image(scanner, image) > 0) {
        for (const zbar_symbol_t *s = zbar_image_first_symbol(image); s; s = zbar_symbol_next(s))
            found << QString::fromLatin1(zbar_symbol_get_data(s));
    }
    zbar_image_destroy(image);
    zbar_image_scanner_destroy(scanner);
    // A code reported more than once counts once, so a clean read gives a single entry.
    found.removeDuplicates();
    return found;
}

// The rows under the bars hold the printed text, nothing else.
bool whiteBelowBars(const QImage &image, int fromY)
{
    // Returns true when fromY is at or past the bottom.
    for (int y = fromY; y < image.height(); ++y)
        if (row(image, y).contains(QLatin1Char('#')))
            return false;
    return true;
}

int barBottom(const QImage &image)
{
    // Rows of vertical bars repeat row 0 exactly, so counting such rows gives the bar height. The
    // first row that differs, where the text or white space starts, ends the count. A picture with
    // no black in row 0 gives 0.
    int y = 0;
    while (y < image.height() && row(image, y).contains(QLatin1Char('#')) && row(image, y) == row(image, 0))
        ++y;
    return y;
}

// Keeps the printed picture's size too.
class LabelPrinter : public RecordingPrinter {
public:
    // Also records the picture and its requested size in twips, beside what RecordingPrinter logs.
    void paintPicture(const QImage &picture, double x, double y, double width, double height) override
    {
        RecordingPrinter::paintPicture(picture, x, y, width, height);
        pictures << picture;
        sizes << QSizeF(width, height);
    }
    QList<QImage> pictures;
    QList<QSizeF> sizes;
};

// The 43 characters Code 39 draws: ten digits, 26 capitals and seven signs.
const QString kCode39Table = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%");

}  // namespace

class BarcodeTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Environment> m_env;
    // Created in init and reset in cleanup in the opposite order: window, responder, environment.
    std::unique_ptr<Responder> m_responder;
    std::unique_ptr<BarCodeGen> m_window;

    QImage clipboardImage() const
    {
        // Converted to RGB32 for comparison with the drawn picture, the same format the label's
        // pixmap is converted to.
        return QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    }

private slots:
    void initTestCase()
    {
        // Routes every error report to error_box::mostrar for the whole run, set once before the
        // first test.
        qvn::setErrorReporter([](const QString &m) { error_box::mostrar(m); });
    }

    void init()
    {
        m_env = std::make_unique<Environment>();
        m_responder = std::make_unique<Responder>();
        m_window = std::make_unique<BarCodeGen>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup()
    {
        m_window.reset();
        m_responder.reset();
        m_env.reset();
    }

    // Start, eight characters and stop are 130 modules; a white module and a
    // margin module close it.
    void sizes_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QSize>("expected");
        // The small size draws one pixel per module, 132 = 130 + 2; medium doubles that to 264 and
        // large triples it to 396.
        QTest::newRow("Chico") << 0 << QSize(132, 56);
        QTest::newRow("Mediano") << 1 << QSize(264, 96);
        QTest::newRow("Grande") << 2 << QSize(396, 120);
    }
    void sizes()
    {
        QFETCH(int, size);
        QFETCH(QSize, expected);
        const QImage picture = draw(QStringLiteral("12345678"), size);
        QCOMPARE(picture.size(), expected);
        // Each size must also read back as the same eight digits.
        QCOMPARE(decode(picture), QStringList{QStringLiteral("12345678")});
    }

    // Narrow bar and space one module, wide two; each character starts with
    // a one-module gap.
    void pixelRows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Row 0 at the small size, one pixel per module: 41 pixels for one character, 13 of them
        // the character's own.
        QTest::newRow("0") << QStringLiteral("0")
                           << QStringLiteral(".#..#.##.##.#.#.#..##.##.#.#..#.##.##.#..");
        QTest::newRow("A") << QStringLiteral("A")
                           << QStringLiteral(".#..#.##.##.#.##.#.#..#.##.#..#.##.##.#..");
        // 28 pixels: 130 less eight characters of 13 leaves 26 for start and stop, plus the white
        // module and the margin module.
        QTest::newRow("empty: start and stop only") << QString()
                                                    << QStringLiteral(".#..#.##.##.#.#..#.##.##.#..");
        // Only the 0 is drawn, so the row equals the row for "0".
        QTest::newRow("undrawable characters take no room")
            << QStringLiteral("*#&ñ0!")
            << QStringLiteral(".#..#.##.##.#.#.#..##.##.#.#..#.##.##.#..");
    }
    void pixelRows()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const QImage small = draw(text, 0);
        QCOMPARE(row(small, 0), expected);
        // The same at the large size, every module three pixels.
        QString tripled;
        for (QChar c : expected)
            tripled += QString(3, c);
        // At the large size each module becomes three pixels.
        QCOMPARE(row(draw(text, 2), 0), tripled);
    }

    void everyCharacterDecodes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("size");
        // 44 rows per size: each character alone, then the whole table as one code.
        for (int size = 0; size < 3; ++size) {
            for (QChar c : kCode39Table) {
                const QString name = QStringLiteral("'%1' size %2").arg(c).arg(size);
                QTest::newRow(qPrintable(name)) << QString(c) << size;
            }
            QTest::newRow(qPrintable(QStringLiteral("whole table size %1").arg(size))) << kCode39Table << size;
        }
    }
    void everyCharacterDecodes()
    {
        QFETCH(QString, text);
        QFETCH(int, size);
        QCOMPARE(decode(draw(text, size)), QStringList{text});
        // Wrapping in 7 and 9 checks that the character also reads inside a longer code, not only
        // next to start and stop.
        QCOMPARE(decode(draw(QStringLiteral("7") + text + QStringLiteral("9"), size)),
                 QStringList{QStringLiteral("7") + text + QStringLiteral("9")});
    }

    // Lower case is drawn in capitals; what Code 39 has no pattern for is
    // skipped in the bars but written under them as typed.
    void textIsCapitalisedAndFiltered()
    {
        // The pictures are equal down to the text, so the capitals are also what is written under
        // the bars.
        QCOMPARE(draw(QStringLiteral("ab-1"), 1), draw(QStringLiteral("AB-1"), 1));
        const QImage filtered = draw(QStringLiteral("1*2#3&ñ"), 1);
        const QImage plain = draw(QStringLiteral("123"), 1);
        QCOMPARE(decode(filtered), QStringList{QStringLiteral("123")});
        // Skipped characters take no width.
        QCOMPARE(filtered.width(), plain.width());
        const int bottom = barBottom(plain);
        // Compared only down to the bar bottom, since the printed text below differs.
        QCOMPARE(filtered.copy(0, 0, plain.width(), bottom), plain.copy(0, 0, plain.width(), bottom));
        QVERIFY(filtered != plain);   // the text under the bars differs
    }

    // The text sits under the bars, which leave room for it; no text, no ink.
    void textUnderTheBars()
    {
        const QImage picture = draw(QStringLiteral("12345678"), 1);
        const int bottom = barBottom(picture);
        const int textHeight = QFontMetrics(labelFont(10), &picture).height();
        // The medium picture is 96 pixels high and the text height is measured at 10 points. The
        // bars stop 1.5 text heights above the bottom.
        QCOMPARE(bottom, int(96 - 1.5 * textHeight));
        QVERIFY(!whiteBelowBars(picture, bottom));
        // An empty text leaves everything below the bars white.
        QVERIFY(whiteBelowBars(draw(QString(), 1), barBottom(draw(QString(), 1))));
    }

    void windowOpensAtMediumSize()
    {
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Generador de Codigo de Barras"));
        // optSize[1] is the medium option.
        QVERIFY(m_window->optSize[1]->isChecked());
        const QImage picture = m_window->picture();
        QCOMPARE(picture.size(), QSize(264, 96));
        QCOMPARE(decode(picture), QStringList{m_window->Text1->text()});
        // The label, the picture and the clipboard must all hold the same image at opening.
        QCOMPARE(m_window->Picture1->pixmap().toImage().convertToFormat(QImage::Format_RGB32), picture);
        QCOMPARE(clipboardImage(), picture);
    }

    void typingRedrawsAndCopies()
    {
        m_window->Text1->selectAll();
        QTest::keyClick(m_window->Text1, Qt::Key_Delete);
        // An empty text draws start and stop only: 28 modules at two pixels each at the medium
        // size.
        QCOMPARE(m_window->picture().width(), 2 * 28);   // start and stop only
        QCOMPARE(clipboardImage(), m_window->picture());
        QTest::keyClicks(m_window->Text1, QStringLiteral("abc 12"));
        QCOMPARE(decode(m_window->picture()), QStringList{QStringLiteral("ABC 12")});
        QCOMPARE(clipboardImage(), m_window->picture());
        // Typing in lower case gives the same image as drawing the capitals.
        QCOMPARE(clipboardImage(), draw(QStringLiteral("ABC 12"), 1));
    }

    void sizeOptions()
    {
        QTest::mouseClick(m_window->optSize[0], Qt::LeftButton);
        const QImage small = m_window->picture();
        QCOMPARE(small.height(), 56);
        QCOMPARE(clipboardImage(), small);
        QTest::mouseClick(m_window->optSize[2], Qt::LeftButton);
        const QImage large = m_window->picture();
        QCOMPARE(large.height(), 120);
        // The same text drawn at three pixels per module against one.
        QCOMPARE(large.width(), 3 * small.width());
        QCOMPARE(clipboardImage(), large);
        QCOMPARE(decode(large), QStringList{m_window->Text1->text()});
    }

    // By the keyboard: Tab from the text goes on to the sizes (the picture
    // takes no focus), and Space picks the size that has the focus.
    void sizeByKeyboard()
    {
        QVERIFY(m_window->Text1->hasFocus());
        QTest::keyClick(m_window->Text1, Qt::Key_Tab);
        // The option that takes focus after Tab is found rather than assumed. Its index then picks
        // the expected height from kSizes.
        const auto focused = std::find(m_window->optSize.begin(), m_window->optSize.end(),
                                       QApplication::focusWidget());
        QVERIFY(focused != m_window->optSize.end());
        QTest::keyClick(*focused, Qt::Key_Space);
        QVERIFY((*focused)->isChecked());
        const auto index = std::distance(m_window->optSize.begin(), focused);
        QCOMPARE(m_window->picture().height(), BarCodeGen::kSizes[index].height);
        QCOMPARE(clipboardImage(), m_window->picture());
    }

    // One label per click: the picture last drawn, its top-left corner at
    // 5000, 5000 twips, at its own size (15 twips a pixel).
    void printsOneLabel()
    {
        LabelPrinter printer;
        m_window->Text1->setText(QStringLiteral("12345678"));
        m_window->cmdPrint->click();
        QCOMPARE(printer.documentsEnded(), 1);
        // No explicit new page: the label goes on the document's first page.
        QCOMPARE(printer.pagesStarted(), 0);
        QCOMPARE(printer.items().size(), 1);
        QCOMPARE(printer.items()[0].x, 5000.0);
        QCOMPARE(printer.items()[0].y, 5000.0);
        QCOMPARE(printer.items()[0].text, QStringLiteral("[picture 264x96]"));
        // 264 by 96 pixels at 15 twips each gives 3960 by 1440.
        QCOMPARE(printer.sizes[0], QSizeF(3960, 1440));
        QCOMPARE(printer.pictures[0], m_window->picture());
        QCOMPARE(decode(printer.pictures[0]), QStringList{QStringLiteral("12345678")});
        // A successful print shows no dialog.
        QVERIFY(m_responder->shown().isEmpty());

        m_window->cmdPrint->click();
        QCOMPARE(printer.documentsEnded(), 2);
        QCOMPARE(printer.items().size(), 2);
        // The second click starts a new document, numbered 1 after the first one's 0.
        QCOMPARE(printer.items()[1].document, 1);
    }

    void nothingToPrint_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        // A text with no Code 39 character draws only start and stop, which counts as nothing to
        // print, just like an empty text.
        QTest::newRow("no Code 39 character") << QStringLiteral("#*ñ");
    }
    void nothingToPrint()
    {
        QFETCH(QString, text);
        LabelPrinter printer;
        m_window->Text1->setText(text);
        m_window->cmdPrint->click();
        QCOMPARE(printer.items().size(), 0);
        QCOMPARE(printer.documentsEnded(), 0);
        QCOMPARE(m_responder->texts(),
                 QStringList{QStringLiteral("No hay ningun codigo para imprimir. Ingrese el Numero que desea "
                                            "Convertir")});
    }

    // Without a printer the label is written to a PDF file of one page in
    // the print folder.
    void printsToPdf()
    {
        const QString folder = m_env->root() + QStringLiteral("/etiquetas");
        QVERIFY(qvn::registry::writeString(QString::fromLatin1(qvn::kSettingsKey), QStringLiteral("PrintTo"),
                                           folder));
        m_window->cmdPrint->click();
        const QStringList files = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        QCOMPARE(files.size(), 1);
        QFile pdf(folder + QLatin1Char('/') + files.first());
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        // Only "/Type /Page" followed by a newline, a carriage return or a space is counted, which
        // leaves out the "/Type /Pages" entry, so the total is the number of pages.
        QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1);
        QCOMPARE(m_responder->shownOf(QStringLiteral("msgbox")).size(), 1);   // where the file went
    }
};

QTEST_MAIN(BarcodeTest)
#include "barcode_test.moc"
