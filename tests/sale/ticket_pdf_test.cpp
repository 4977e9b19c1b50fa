// On a machine without a printer, the ticket of a sale arrives as a PDF file
// and the seller is told its name. Runs offscreen or on a display
// (xvfb-run -a ./ticket_pdf_test -platform xcb).
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTest>

#include "db/errors.h"
#include "data/session.h"
#include "sale/dravel.h"
#include "sale/pago.h"
#include "widgets/error_box.h"
#include "support/fixture.h"
#include "support/responder.h"

using namespace qvn::test;

// A single test with no printer: three scanned products, a paid sale, then one PDF ticket and a
// notice naming it.
class TicketPdfTest : public QObject {
    Q_OBJECT
private slots:
    void threeProductsToPdf()
    {
        // With a default printer the ticket would be printed rather than written, so no file could
        // be checked.
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("this machine has a printer: the ticket would go to it");
        Environment env;
        env.freshDatabase();
        const QByteArray home = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(env.root()));   // the PDF goes to <home>/Documents/Quorvane
        Responder responder;
        qvn::setErrorReporter([](const QString &m) { error_box::mostrar(m); });
        qvn::SessionState &s = qvn::session();
        // A fresh session, so settings from earlier code do not change the flow.
        s = qvn::SessionState();
        s.lang = 1;
        s.cant_por = 5;
        s.imp_ticket = 1;
        s.imp_ticket_def = 2;   // No by default: the seller answers Yes
        s.imp_desc = 1;
        s.usuario_id = QStringLiteral("1");
        s.usu_nom = QStringLiteral("Ana Perez");
        const int category = addCategory(QStringLiteral("Almacen"), 0);
        addProduct(7790001, QStringLiteral("Cola"), 10, category, 50, 6);
        addProduct(7790002, QStringLiteral("Pan"), 1.99, category, 20, 0.8);
        addProduct(7790004, QStringLiteral("Agua"), 1.23, category, 3, 0.5);

        QMdiArea area;
        area.resize(1200, 800);
        area.show();
        auto *w = new dravel;
        area.addSubWindow(w);
        w->showMaximized();
        // Each code is typed, then Return adds its line; with an empty sale counting 1, three
        // lines make 4.
        for (const char *code : {"7790001", "7790002", "7790004"}) {
            QTest::keyClicks(w->tcodigo, QString::fromLatin1(code));
            QTest::keyClick(w->tcodigo, Qt::Key_Return);
        }
        QCOMPARE(w->total_filas, 4);

        // Queued for the payment dialog: Return on bvolver closes it with its own result, while
        // any other dialog is rejected.
        responder.then([](QDialog &d) {   // the payment window: its button
            auto *p = qobject_cast<pago *>(&d);
            if (!p)
                return int(QDialog::Rejected);
            p->show();
            QTest::keyClick(p->bvolver, Qt::Key_Return);
            return p->result();
        });
        responder.answer(qvn::MsgAnswer::Yes);   // the ticket question
        // Return on the code box closes the sale, bringing up the payment dialog and then the
        // ticket question.
        QTest::keyClick(w->tcodigo, Qt::Key_Return);

        const QString folder = env.root() + QStringLiteral("/Documents/Quorvane");
        // A fresh root holds no earlier tickets, so exactly one match is expected.
        const QStringList files = QDir(folder).entryList({QStringLiteral("ticket-*.pdf")}, QDir::Files);
        QCOMPARE(files.size(), 1);
        QFile pdf(folder + QLatin1Char('/') + files.first());
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // The PDF header and a size above 1000 bytes show that a real document was written.
        QVERIFY(pdf.read(5) == "%PDF-");
        QVERIFY(pdf.size() > 1000);
        const auto notices = responder.shownOf(QStringLiteral("msgbox"));
        QCOMPARE(notices.size(), 2);   // the question, then where the ticket went
        QCOMPARE(notices[0].defaultButton, QStringLiteral("No"));
        QVERIFY2(notices[1].text.endsWith(files.first()), qPrintable(notices[1].text));
        // One row left means the sale was cleared after storing.
        QCOMPARE(w->total_filas, 1);
        QCOMPARE(w->Lventa->text(), QStringLiteral("1"));

        qvn::setErrorReporter({});
        qputenv("HOME", home);
        // When QVN_KEEP_PDF is set, the ticket is copied to that path for inspection after the
        // run.
        if (qEnvironmentVariableIsSet("QVN_KEEP_PDF"))
            QFile::copy(pdf.fileName(), QString::fromLocal8Bit(qgetenv("QVN_KEEP_PDF")));
    }
};

QTEST_MAIN(TicketPdfTest)
#include "ticket_pdf_test.moc"
