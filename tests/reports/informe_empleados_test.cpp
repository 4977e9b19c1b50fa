// The employee-activity window: its two languages, the log rows it lists
// and the report it prints.
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "data/session.h"
#include "platform/regional.h"
#include "reports/Informe_Empleados.h"
#include "reports/report_grid.h"
#include "support/archive_sales.h"
#include "support/archive_window.h"
#include "support/fixture.h"
#include "support/report_capture.h"
#include "support/grid_text.h"
#include "support/report_window_driver.h"

using namespace qvn::test;

// Drives Informe_Empleados through an ArchiveWindow fixture. Each test opens the window in a
// language, types the dates, picks a seller and clicks buttons. m.responder records every message
// or dialog the window shows.
class InformeEmpleadosTest : public QObject {
    Q_OBJECT
    ArchiveWindow<Informe_Empleados> m;

    // The seller is picked by its position in cvend (0 is the all-users entry). An order button is
    // checked only when given, and Requerir then refills the grid.
    void ask(const QString &from, const QString &to, int user, QRadioButton *order = nullptr)
    {
        typeDate(m.window->tfecha1, from);
        typeDate(m.window->tfecha2, to);
        // QVERIFY inside a helper returns only from ask, so the calling test goes on after a
        // failed pick.
        QVERIFY(pick(m.window->cvend, m.window->cvend->itemText(user)));
        if (order)
            choose(order);
        QTest::mouseClick(m.window->b_requerir, Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        // Set once for the whole class, before the first init.
        ArchiveWindow<Informe_Empleados>::useErrorBox();
    }

    void init()
    {
        // start here and stop in cleanup bracket every test function and every data row.
        m.start();
    }

    void cleanup()
    {
        m.stop();
    }

    // Labels, options, buttons and the first list entry follow the
    // language: Spanish for 1, English for anything else; the caption and
    // the grid stay Spanish.
    void captionsFollowTheLanguage_data()
    {
        QTest::addColumn<qint16>("lang");
        QTest::addColumn<QStringList>("texts");
        const QStringList es{"INFORME DE EMPLEADOS", "Fecha Desde: ", "Fecha Hasta: ", "Vendedor: ", "Ordenado por:",
                             "Fecha", "Monto", "Movimiento", "Requerir", "Imprimir", "Salir", "Todos"};
        const QStringList en{"EMPLOYEE 'S REPORT", "Date Between: ", "Date to: ", "UserName: ", "Order By: ",
                             "Date", "Income", "Movements", "Return", "Print", "Exit", "All Users"};
        QTest::newRow("Spanish") << qint16(1) << es;
        QTest::newRow("English") << qint16(2) << en;
        // A language of 0 falls to English, since only 1 selects Spanish.
        QTest::newRow("unset") << qint16(0) << en;
    }
    void captionsFollowTheLanguage()
    {
        QFETCH(qint16, lang);
        QFETCH(QStringList, texts);
        m.open(lang);
        const Informe_Empleados &w = *m.window;
        QCOMPARE((QStringList{w.l1->text(), w.l2->text(), w.l3->text(), w.l4->text(), w.l5->text(), w.o1->text(),
                              w.o2->text(), w.o3->text(), w.b_requerir->text(), w.bImpresione->text(),
                              w.b_salir->text(), w.cvend->itemText(0)}),
                 texts);
        QCOMPARE(w.windowTitle(), QStringLiteral("Informe de Empleados"));
        QCOMPARE(gridHeadings(w.Grilla),
                 (QStringList{"Fecha", "Hora", "Monto (Cierre Caja)", "Empleado", "Movimiento"}));
        // The entries after the first are the archive's three users, one of them with an
        // apostrophe in the name.
        QCOMPARE(entries(w.cvend).mid(1), (QStringList{"Administrador", "Ana Paz", "Luis D'Angelo"}));
        QVERIFY(w.o1->isChecked());
        // Both date boxes open on today in the screen format.
        const QString today = qvn::dateText(QDate::currentDate());
        QCOMPARE(w.tfecha1->text(), today);
        QCOMPARE(w.tfecha2->text(), today);
    }

    void listsTheLog_data()
    {
        QTest::addColumn<qint16>("lang");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("user");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QStringList>("rows");
        // Each row is Fecha|Hora|Monto|Empleado|Movimiento as gridRows joins the cells. Amounts
        // use the decimal comma without fixed decimals (11,3 and 0).
        const QString anaIn = "01/12/2026|09:00|0|Ana Paz|Ingreso al Sistema";
        const QString luisIn = "01/12/2026|09:55|0|Luis D'Angelo|Ingreso al Sistema";
        const QString anaClose = "01/12/2026|18:30|11,3|Ana Paz|Cierre de Caja";
        const QString luisClose = "01/12/2026|19:05|8,2|Luis D'Angelo|Cierre de Caja";
        const QString admin = "02/12/2026|10:40|0|Administrador|Intervencion del Administrador";
        const QString cancel = "02/12/2026|10:45|4,5|Ana Paz|Anulacion de Boleta";
        // late falls just after midnight on 03/12, so it shows only when the range ends on 03/12;
        // the first three rows stop at 02/12 and leave it out.
        const QString late = "03/12/2026|00:05|15,85|Ana Paz|Cierre de Caja";
        QTest::newRow("everybody by date") << qint16(1) << "02/12/2026" << 0 << "o1"
                                           << QStringList{anaIn, luisIn, anaClose, luisClose, admin, cancel};
        // o2 puts the largest amount first: 11,3, 8,2 and 4,5, then the three zero rows in date
        // order.
        QTest::newRow("largest amounts first") << qint16(1) << "02/12/2026" << 0 << "o2"
                                               << QStringList{anaClose, luisClose, cancel, anaIn, luisIn, admin};
        // o3 sorts by movement text: Anulacion, then Cierre, Ingreso and Intervencion, with equal
        // movements in date order.
        QTest::newRow("by movement, in English") << qint16(2) << "02/12/2026" << 0 << "o3"
                                                 << QStringList{cancel, anaClose, luisClose, anaIn, luisIn, admin};
        // Index 2 is Ana Paz and index 1 the administrator, whose only row is the intervention.
        QTest::newRow("one user, last day included") << qint16(2) << "03/12/2026" << 2 << "o1"
                                                     << QStringList{anaIn, anaClose, cancel, late};
        QTest::newRow("intervention under the administrator") << qint16(1) << "03/12/2026" << 1 << "o1"
                                                              << QStringList{admin};
    }
    void listsTheLog()
    {
        QFETCH(qint16, lang);
        QFETCH(QString, to);
        QFETCH(int, user);
        QFETCH(QString, order);
        QFETCH(QStringList, rows);
        m.open(lang);
        ask("01/12/2026", to, user, m.window->findChild<QRadioButton *>(order));
        // A valid request shows no message.
        QCOMPARE(m.responder->shown().size(), 0);
        QCOMPARE(gridRows(m.window->Grilla), rows);
    }

    // An invalid date gets the Spanish message in either language, and
    // neither the grid nor the report runs.
    void invalidDateChangesNothing_data()
    {
        QTest::addColumn<qint16>("lang");
        QTest::addColumn<QString>("from");
        QTest::newRow("31/02") << qint16(1) << "31/02/2026";
        // A blank masked date box is as invalid as an impossible day.
        QTest::newRow("blank, English") << qint16(2) << "  /  /    ";
    }
    void invalidDateChangesNothing()
    {
        QFETCH(qint16, lang);
        QFETCH(QString, from);
        m.open(lang);
        // A first valid request fills the grid with the four rows of 01/12, so a later failure can
        // be seen to leave them in place.
        ask("01/12/2026", "01/12/2026", 0);
        const QStringList before = gridRows(m.window->Grilla);
        QCOMPARE(before.size(), 4);
        typeDate(m.window->tfecha1, from);
        QTest::mouseClick(m.window->b_requerir, Qt::LeftButton);
        QTest::mouseClick(m.window->bImpresione, Qt::LeftButton);
        const QString message =
            "Error al introducir una fecha. La fecha ingresada no es valida. Intentelo nuevamente.";
        // One message comes from Requerir and one from Imprimir, both in Spanish even when the
        // language is 2.
        QCOMPARE(m.responder->texts(), (QStringList{message, message}));
        QCOMPARE(gridRows(m.window->Grilla), before);
    }

    // The printed report follows the language when it runs: listado02.rpt
    // in Spanish, listeng02.rpt in English, with the rows of the grid's
    // statement, the range and the user asked for.
    void printsInTheUsersLanguage_data()
    {
        // The printed column order puts the amount last, unlike the grid, and prints amounts with
        // two decimals (11,3 becomes 11,30).
        QTest::addColumn<qint16>("lang");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QStringList>("headings");
        QTest::addColumn<QString>("footer");
        QTest::newRow("Spanish") << qint16(1) << "listado02.rpt" << "INFORME DE EMPLEADOS"
                                 << "Del 01/12/2026 al 03/12/2026, Vendedor: Ana Paz"
                                 << QStringList{"Fecha", "Hora", "Empleado", "Movimiento", "Monto (Cierre Caja)"}
                                 << "Cantidad de registros: 4\nPagina 1 de 1";
        QTest::newRow("English") << qint16(2) << "listeng02.rpt" << "EMPLOYEE'S REPORT"
                                 << "From 01/12/2026 to 03/12/2026, User: Ana Paz"
                                 << QStringList{"Date", "Time", "Employee", "Movement", "Amount (Cash Close)"}
                                 << "Records: 4\nPage 1 of 1";
    }
    void printsInTheUsersLanguage()
    {
        QFETCH(qint16, lang);
        QFETCH(QString, file);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QStringList, headings);
        QFETCH(QString, footer);
        m.open(lang);
        ReportCapture capture;
        typeDate(m.window->tfecha1, "01/12/2026");
        typeDate(m.window->tfecha2, "03/12/2026");
        QVERIFY(pick(m.window->cvend, "Ana Paz"));
        QTest::mouseClick(m.window->bImpresione, Qt::LeftButton);
        // The report is captured rather than shown, so no dialog is expected.
        QCOMPARE(m.responder->shown().size(), 0);
        QCOMPARE(capture.count(), 1);
        const auto &doc = capture.last();
        QCOMPARE(doc.name, file);
        QCOMPARE(doc.title, title);
        QCOMPARE(doc.subtitle, subtitle);
        QStringList shownHeadings;
        for (const auto &c : doc.columns)
            shownHeadings << c.heading;
        QCOMPARE(shownHeadings, headings);
        QStringList rows;
        for (const auto &r : doc.rows)
            rows << r.cells.join(QLatin1Char('|'));
        // Only Ana's four rows print, the 03/12 entry included because the range ends that day.
        QCOMPARE(rows, (QStringList{"01/12/2026|09:00|Ana Paz|Ingreso al Sistema|0,00",
                                    "01/12/2026|18:30|Ana Paz|Cierre de Caja|11,30",
                                    "02/12/2026|10:45|Ana Paz|Anulacion de Boleta|4,50",
                                    "03/12/2026|00:05|Ana Paz|Cierre de Caja|15,85"}));
        const QString text = capture.lastText();
        // The footer with the record count and the page line may appear anywhere in the captured
        // text, but the title must be its first line.
        QVERIFY2(text.contains(footer), qPrintable(text));
        QVERIFY(text.startsWith(title + QLatin1Char('\n')));
    }

    // On paper the English report reads in English from top to bottom.
    void printsInEnglishOnPaper()
    {
        // Language 2, so every label on the PDF must be in English.
        m.open(2);
        QTemporaryDir folder;
        // QTemporaryDir removes the folder and the PDF files in it when the test ends.
        ReportsToPdf toPdf(folder.path());
        typeDate(m.window->tfecha1, "01/12/2026");
        typeDate(m.window->tfecha2, "03/12/2026");
        QVERIFY(pick(m.window->cvend, "Ana Paz"));
        QTest::mouseClick(m.window->bImpresione, Qt::LeftButton);
        QCOMPARE(toPdf.files().size(), 1);
        QStringList lines;
        for (const QString &line : pdfText(toPdf.files().first()).split(QLatin1Char('\n')))
            lines << line.simplified();
        const QString all = lines.join(QLatin1Char('\n'));
        // The labels are translated, but cell data such as Cierre de Caja prints as stored.
        for (const char *expected : {"EMPLOYEE'S REPORT", "From 01/12/2026 to 03/12/2026, User: Ana Paz",
                                     "Date Time Employee Movement Amount (Cash Close)",
                                     "01/12/2026 18:30 Ana Paz Cierre de Caja 11,30",
                                     "03/12/2026 00:05 Ana Paz Cierre de Caja 15,85", "Records: 4", "Page 1 of 1"})
            QVERIFY2(lines.contains(QLatin1String(expected)), qPrintable(QLatin1String(expected) + "\n" + all));
        // Exactly one line carries the print stamp: Date: with a dd/MM/yyyy HH:mm time, followed
        // by the report file name.
        QVERIFY2(lines.filter(QRegularExpression("^Date: \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d listeng02.rpt$")).size() == 1,
                 qPrintable(all));
    }
};

QTEST_MAIN(InformeEmpleadosTest)
#include "informe_empleados_test.moc"
