// The system printer writes a PDF file into the folder the print setting
// names (or when the machine has no printer) and tells the user its name.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "data/session.h"
#include "platform/printer.h"
#include "platform/registry.h"
#include "support/file_mode.h"
#include "support/fixture.h"
#include "support/responder.h"

using qvn::test::modeOf;

class PrinterTest : public QObject {
    Q_OBJECT
private slots:
    // Numbers print with a comma for decimals, a space after them, and before them either a space
    // or the minus sign, so -3.5 gives "-3,5 " and 1.99 gives " 1,99 ".
    void printedNumbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 2.0 << " 2 ";
        QTest::newRow("decimals") << 1.99 << " 1,99 ";
        QTest::newRow("zero") << 0.0 << " 0 ";
        QTest::newRow("negative") << -3.5 << "-3,5 ";
    }
    void printedNumbers()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(qvn::printedNumber(value), text);
    }

    void pdfIntoTheChosenFolder()
    {
        qvn::test::Environment env;
        qvn::test::Responder responder;
        // Language 1 is set in the session and passed to the printer, and the message checked
        // below is the Spanish one.
        qvn::session().lang = 1;
        const QString folder = env.root() + QStringLiteral("/tickets");
        // The PrintTo setting names a folder under the test root that the test never creates
        // itself.
        QVERIFY(qvn::registry::writeString(QString::fromLatin1(qvn::kSettingsKey), QStringLiteral("PrintTo"), folder));

        qvn::Printer &p = qvn::printer();
        p.setDocumentName(QStringLiteral("ticket"));
        p.setLanguage(qvn::session().lang);
        // The text holds one "\r\n", so two lines are printed and currentY ends two text heights
        // below the start.
        p.print(QStringLiteral("LISTADO CON DETALLE \r\nTICKET NUMERO: 7"));
        QCOMPARE(p.currentY(), 2 * p.textHeight());
        // Moving the position by hand before the next print puts it elsewhere on the same page.
        p.setCurrentX(2500);
        p.setCurrentY(1500);
        p.print(QStringLiteral(" 20 "));
        p.endDoc();
        QVERIFY(!p.failed());

        // Exactly one file whose name starts with the document name and a dash must exist after
        // the first endDoc.
        const QStringList files = QDir(folder).entryList({QStringLiteral("ticket-*.pdf")}, QDir::Files);
        QCOMPARE(files.size(), 1);
        QFile pdf(folder + QLatin1Char('/') + files.first());
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");
        // The responder records each message box; exactly one, an information box, must name the
        // file that was written.
        const auto shown = responder.shownOf(QStringLiteral("msgbox"));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].icon, qvn::MsgIcon::Information);
        QVERIFY2(shown[0].text.startsWith(QStringLiteral("El documento se guardo como PDF en el archivo:\n"))
                     && shown[0].text.endsWith(files.first()),
                 qPrintable(shown[0].text));

        // A second document is a second file.
        p.setDocumentName(QStringLiteral("ticket"));
        // Printing after endDoc starts a new document.
        p.print(QStringLiteral("otra"));
        p.endDoc();
        // The second document must not overwrite the first, so its file name has to differ.
        QCOMPARE(QDir(folder).entryList({QStringLiteral("ticket-*.pdf")}, QDir::Files).size(), 2);
    }

    // Printed output written as PDF is for its owner's eyes only, under the
    // usual umask: each file 0600, each folder made for it 0700, and so is
    // the settings folder that names the print folder.
    void pdfFilesAreTheOwnersOnly_data()
    {
        QTest::addColumn<int>("paper");
        QTest::addColumn<QString>("document");
        QTest::newRow("ticket on a sheet") << int(qvn::Printer::Paper::Sheet) << "ticket";
        QTest::newRow("close on the receipt roll") << int(qvn::Printer::Paper::Receipt) << "Cierre de Caja";
    }
    void pdfFilesAreTheOwnersOnly()
    {
        QFETCH(int, paper);
        QFETCH(QString, document);
        // Under umask 022 a new file would normally be 0644 and a folder 0755, so the stricter
        // modes below come from the printer and the settings store themselves.
        qvn::test::Umask mask(022);
        qvn::test::Environment env;
        qvn::test::Responder responder;
        // Neither nested folder exists yet, so both have to be created, and each is checked for
        // 0700.
        const QString folder = env.root() + QStringLiteral("/impresos/caja");
        QVERIFY(qvn::registry::writeString(QString::fromLatin1(qvn::kSettingsKey), QStringLiteral("PrintTo"), folder));

        qvn::Printer &p = qvn::printer();
        p.setDocumentName(document);
        p.setPaper(qvn::Printer::Paper(paper));
        p.print(QStringLiteral("TOTAL EN CAJA: 417,65"));
        p.endDoc();
        QVERIFY2(!p.failed(), qPrintable(p.lastError()));

        // Any PDF is counted here, since the document names differ between the rows.
        const QStringList files = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        QCOMPARE(files.size(), 1);
        QVERIFY(QFileInfo(folder + QLatin1Char('/') + files.first()).size() > 0);
        QCOMPARE(modeOf(folder + QLatin1Char('/') + files.first()), QStringLiteral("0600"));
        QCOMPARE(modeOf(folder), QStringLiteral("0700"));
        QCOMPARE(modeOf(env.root() + QStringLiteral("/impresos")), QStringLiteral("0700"));
        // The settings folder and the store file that hold PrintTo are checked as well, since they
        // name where printed output goes.
        QCOMPARE(modeOf(env.root() + QStringLiteral("/config/quorvane")), QStringLiteral("0700"));
        QCOMPARE(modeOf(qvn::registry::storePath()), QStringLiteral("0600"));
    }

    void unwritableFolderFails()
    {
        qvn::test::Environment env;
        qvn::test::Responder responder;
        // An ordinary file stands where the print folder's parent should be, so the folder
        // "tickets" below it can never be created.
        QFile blocker(env.root() + QStringLiteral("/file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(qvn::registry::writeString(QString::fromLatin1(qvn::kSettingsKey), QStringLiteral("PrintTo"),
                                           blocker.fileName() + QStringLiteral("/tickets")));
        qvn::Printer &p = qvn::printer();
        p.print(QStringLiteral("hola"));
        // The failure shows at the first print, before endDoc, and the error names the folder.
        QVERIFY(p.failed());
        QVERIFY(p.lastError().contains(QStringLiteral("tickets")));
        // Further prints and endDoc keep the printer failed.
        p.print(QStringLiteral("mas"));
        p.endDoc();
        QVERIFY(p.failed());
        // No message box at all is shown on failure; it is reported only through failed() and
        // lastError().
        QVERIFY(responder.shown().isEmpty());
    }
};

QTEST_MAIN(PrinterTest)
#include "printer_test.moc"
