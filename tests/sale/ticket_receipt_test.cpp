// A ticket written to a PDF file: a receipt-width page (80 mm) as long as
// the ticket, and each field within its column: the quantity, the first 27
// characters of the description and the amount, however wide their letters
// and however long the amount. Reads the file with poppler's pdfinfo and pdftotext.
#include <QTest>

#include "db/errors.h"
#include "data/session.h"
#include "platform/regional.h"
#include "sale/pago.h"
#include "widgets/error_box.h"
#include "support/fixture.h"
#include "support/pdf_pages.h"
#include "support/report_capture.h"
#include "support/responder.h"

using namespace qvn::test;


class TicketReceiptTest : public QObject {
    Q_OBJECT
private slots:
    void receiptPage_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("unitPrice");
        QTest::addColumn<QString>("amount");   // quantity x price as printed
        QTest::newRow("long, mixed case") << "Ñoquis de papa congelados muy ricos" << "2" << "120,4" << "240,8";
        QTest::newRow("long, capitals") << "MANZANAS DESHIDRATADAS WWW MMM" << "2" << "120,4" << "240,8";
        QTest::newRow("five-digit quantity") << "Ñoquis de papa congelados muy ricos" << "20000" << "120,4"
                                             << "2408000";
        QTest::newRow("large return") << "MANZANAS DESHIDRATADAS WWW MMM" << "-32768" << "120,4" << "-3945267,2";
        QTest::newRow("long amount, wide letters") << "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW" << "-32768" << "98765,43"
                                                   << "-3236345610,24";
    }
    void receiptPage()
    {
        QFETCH(QString, description);
        QFETCH(QString, quantity);
        QFETCH(QString, unitPrice);
        QFETCH(QString, amount);
        if (!popplerInstalled())
            QSKIP("poppler-utils is not installed");
        Environment env;
        env.freshDatabase();
        const QString folder = env.root() + QStringLiteral("/tickets");
        const ReportsToPdf toPdf(folder);
        Responder responder;
        qvn::setErrorReporter([](const QString &m) { error_box::mostrar(m); });
        qvn::SessionState &s = qvn::session();
        s = qvn::SessionState();
        s.lang = 1;
        s.imp_desc = 1;
        s.usu_nom = QStringLiteral("Ana Perez");

        pago window;
        const qint64 units = quantity.toLongLong();
        const qvn::Money listPrice = qvn::Money::fromAmount(qvn::parseNumber(unitPrice).value());
        window.cargarVenta(1, {qvn::SaleLineValues{7790001, description, units, listPrice, listPrice},
                               qvn::SaleLineValues{7790002, QStringLiteral("Pan"), 1, qvn::Money::fromCents(199),
                                                   qvn::Money::fromCents(199)}});
        responder.answer(qvn::MsgAnswer::Yes);
        window.ImprimoTicket();
        qvn::setErrorReporter({});

        const QString pdf = onlyFile(folder, QStringLiteral("ticket-*.pdf"));
        QVERIFY(!pdf.isEmpty());

        // The receipt roll's width; one page, shorter than a sheet of A4.
        const PdfPages pages = pdfPages(pdf);
        QVERIFY2(qAbs(pages.size.width() - kReceiptWidthPoints) < 1.0, qPrintable(pages.info));
        QVERIFY2(pages.size.height() > 100 && pages.size.height() < 400, qPrintable(pages.info));
        QCOMPARE(pages.count, 1);

        // The price of the line stays clear of its description, and the
        // description of its quantity; every word is on the page.
        const QList<PdfWord> words = pdfWords(pdf);
        QVERIFY(!words.isEmpty());
        const auto price =
            std::find_if(words.begin(), words.end(), [&amount](const PdfWord &w) { return w.text == amount; });
        QVERIFY(price != words.end());
        const QString first = description.left(27).section(QLatin1Char(' '), 0, 0);
        bool descriptionFound = false;
        for (const PdfWord &w : words) {
            QVERIFY2(w.xMax <= pages.size.width(), qPrintable(w.text));
            if (qAbs(w.yMin - price->yMin) < 1 && w.xMin < price->xMin) {
                QVERIFY2(w.xMax < price->xMin - 1, qPrintable(w.text + " runs into the price"));
                descriptionFound = descriptionFound || w.text == first;
            }
        }
        QVERIFY(descriptionFound);
        // The description's first 27 characters, whole.
        QStringList described;
        for (const PdfWord &w : words)
            if (qAbs(w.yMin - price->yMin) < 1 && w.xMin < price->xMin && w.text != quantity)
                described << w.text;
        QCOMPARE(described.join(QLatin1Char(' ')), description.left(27).trimmed());
        const auto sameLine = [&price](const QString &text) {
            return [&price, text](const PdfWord &w) { return w.text == text && qAbs(w.yMin - price->yMin) < 1; };
        };
        const auto count = std::find_if(words.begin(), words.end(), sameLine(quantity));
        const auto start = std::find_if(words.begin(), words.end(), sameLine(first));
        QVERIFY(count != words.end() && start != words.end());
        QVERIFY2(count->xMax < start->xMin - 1, qPrintable(quantity + " runs into the description"));
    }
};

QTEST_MAIN(TicketReceiptTest)
#include "ticket_receipt_test.moc"
