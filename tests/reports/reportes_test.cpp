// The various-reports window: day boxes typed or picked, the day's sales,
// the day's cancellations, the closing totals of a day and the product
// totals of a range, each printed; bad days and failed refills stop them.
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <memory>

#include "data/Funciones.h"
#include "db/connection.h"
#include "db/errors.h"
#include "reports/Reportes.h"
#include "shell/Central.h"
#include "widgets/error_box.h"
#include "support/fixture.h"
#include "support/stored_text.h"
#include "support/triggers.h"
#include "support/report_capture.h"
#include "support/responder.h"
#include "support/sales_archive.h"

using namespace qvn::test;

namespace {

// Drives the reports window through its buttons and checks each printed report by file name and by
// the lines that carry chosen words. Each test gets a fresh database with the archived sales, a
// responder that answers and records every box, and a capture of printed reports. The window is
// built last, so its seller list holds every user added before it. Errors go to error boxes and
// the window's pauses are recorded instead of waited out; both hooks are set once for the whole
// run.
const QString kDateMessage = QStringLiteral(
    "Error al introducir una fecha. La fecha ingresada no es valida. Intentelo nuevamente.");

// Types a text into an editable combo box, replacing what it shows.
void type(QComboBox *combo, const QString &text)
{
    combo->setFocus();
    // Selecting the whole line first makes the typed keys replace the shown text; without it they
    // would be appended, so "1" typed over today's "15" would give "151".
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo, text);
}

// Fills one row of day, month and year boxes. The texts are typed, not picked, so values the lists
// lack, such as the year 2026 or a month 13, can be entered.
void typeDay(QComboBox *d, QComboBox *m, QComboBox *y, const QString &day, const QString &month,
             const QString &year)
{
    type(d, day);
    type(m, month);
    type(y, year);
}

// Lists the items of a combo box in their order; this can differ from its shown text when the box
// is editable.
QStringList comboItems(const QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

// Reads a work table's first three columns in insertion order, each row as "a|b|c". The table name
// is pasted into the SQL text, so only fixed table names are passed to it.
QStringList workRows(const QString &table)
{
    QStringList out;
    QSqlQuery q = qvn::Statement::run(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
    while (q.next())
        out << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() + QLatin1Char('|')
                   + q.value(2).toString();
    return out;
}

}  // namespace

// Each test slot runs between init and cleanup, so every report starts from the same freshly
// filled database and an empty capture.
class ReportesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Environment> m_env;
    // Answers every dialog the window opens and keeps what each one showed: its kind, title, text
    // and icon.
    std::unique_ptr<Responder> m_responder;
    // Collects the reports sent to print, so the tests read their file name, text and row count
    // instead of printing them.
    std::unique_ptr<ReportCapture> m_capture;
    std::unique_ptr<Reportes> m_window;
    SalesArchive m_shop;
    // Milliseconds the window asked to pause, in call order; cleared in init.
    QList<int> m_pauses;

private slots:
    void initTestCase()
    {
        // Database errors reach the screen as error boxes, which the responder records with kind
        // "error_box".
        qvn::setErrorReporter([](const QString &m) { error_box::mostrar(m); });
        // The window's waits are recorded instead of slept, so each report's pauses can be
        // checked.
        Reportes::setPause([this](int ms) { m_pauses << ms; });
    }

    void init()
    {
        m_env = std::make_unique<Environment>();
        m_env->freshDatabase();
        m_responder = std::make_unique<Responder>();
        m_capture = std::make_unique<ReportCapture>();
        m_shop = addSalesArchive();
        // carla is added after the archive and before the window, which is why she is listed last
        // among the sellers on load.
        addUser(QStringLiteral("carla"), QStringLiteral("c"), 2, QStringLiteral("Carla Sosa"), QStringLiteral("No"));
        m_pauses.clear();
        // Built after all the data, so its lists reflect that data.
        m_window = std::make_unique<Reportes>();
        m_window->show();
    }

    void cleanup()
    {
        // Torn down in reverse order of init: the window goes first, while the database it uses is
        // still open.
        m_window.reset();
        m_capture.reset();
        m_responder.reset();
        m_env.reset();
    }

    void itsMenuItemIsHiddenButOpensIt()
    {
        // Only the main window is used here, so the test window is dropped and the connection
        // closed first.
        m_window.reset();
        qvn::closeDatabase();
        Central central;
        central.habilitotodo(QStringLiteral("1"));
        // With level "1" enabled the menu item reports itself unusable, yet triggering it below
        // still opens the reports dialog.
        QVERIFY(!central.isUsable(QStringLiteral("info_varios")));
        QString caption;
        // The dialog opened from the menu is rejected at once, after its title has been kept.
        m_responder->then([&](QDialog &d) {
            caption = d.windowTitle();
            return int(QDialog::Rejected);
        });
        central.menuItem(QStringLiteral("info_varios"))->trigger();
        QCOMPARE(caption, QStringLiteral("Reportes"));
    }

    void loadShowsTodayInEveryRow()
    {
        const QDate today = QDate::currentDate();
        QCOMPARE(m_window->ltitulo->text(), QStringLiteral("Z O N A   D E   R E P O R T E S"));
        QVERIFY(m_window->lnota->text().startsWith(QStringLiteral("Atencion: para que un Total figure")));
        // Today's day and month are listed: their entries are the chosen ones.
        for (QComboBox *d : {m_window->cdia, m_window->cdia2, m_window->cdia3, m_window->cdia4}) {
            // Days run from 1 to 31 in order, so today's day sits at index day - 1; for example,
            // the 15th is at index 14.
            QCOMPARE(d->count(), 31);
            QCOMPARE(d->currentText(), QString::number(today.day()));
            QCOMPARE(d->currentIndex(), today.day() - 1);
        }
        for (QComboBox *m : {m_window->cmes, m_window->cmes2, m_window->cmes3, m_window->cmes4}) {
            QCOMPARE(comboItems(m).last(), QStringLiteral("12"));
            QCOMPARE(m->currentText(), QString::number(today.month()));
            QCOMPARE(m->currentIndex(), today.month() - 1);
        }
        for (QComboBox *y : {m_window->cano, m_window->cano2, m_window->cano3, m_window->cano4}) {
            // Only 2004 and 2005 are listed, yet the editable box shows today's year as its text.
            QCOMPARE(comboItems(y), QStringList({"2004", "2005"}));
            QCOMPARE(y->currentText(), QString::number(today.year()));
        }
        QCOMPARE(comboItems(m_window->cusu), QStringList({"Todos", "admin", "ana", "beto", "carla"}));
        QCOMPARE(m_window->cusu->currentText(), QStringLiteral("Todos"));
        QVERIFY(!m_window->fra_factura->isVisible());
        QVERIFY(m_responder->shown().isEmpty());
    }

    void daySalesOfOneSeller()
    {
        typeDay(m_window->cdia, m_window->cmes, m_window->cano, QStringLiteral("1"), QStringLiteral("12"),
                QStringLiteral("2026"));
        type(m_window->cusu, QStringLiteral("ana"));
        QTest::mouseClick(m_window->b2, Qt::LeftButton);
        // First the report file's path, in a box without icon.
        QCOMPARE(m_responder->shown().size(), 1);
        QVERIFY(m_responder->texts().first().endsWith(QStringLiteral("Caja2.rpt")));
        QCOMPARE(m_responder->shown().first().icon, qvn::MsgIcon::None);
        // One 800 ms pause for each sales report.
        QCOMPARE(m_pauses, QList<int>({800}));
        QCOMPARE(m_capture->last().name, QStringLiteral("Caja2.rpt"));
        // linesWith keeps the lines holding any of the words. Leche and Agua have no line for ana
        // that day, and the total adds 2 + 3 = 5 units and 10,00 + 4,50 = 14,50.
        QCOMPARE(linesWith(m_capture->lastText(), {"Pan", "Leche", "Cola", "Agua", "TOTAL"}),
                 QStringList({"7790001000012 Pan 2 5 10,00 10", "7790002000011 Cola 3 1,5 4,50 -2",
                              "TOTAL VENDIDO 5 14,50"}));
    }

    // A login name nobody has: the look-up's message, then an empty report.
    void anUnknownUserGivesAnEmptyReport()
    {
        typeDay(m_window->cdia, m_window->cmes, m_window->cano, QStringLiteral("1"), QStringLiteral("12"),
                QStringLiteral("2026"));
        // Text with quotes is taken as one login name, and it matches nobody.
        type(m_window->cusu, QStringLiteral("ana' OR '1'='1"));
        QTest::mouseClick(m_window->b2, Qt::LeftButton);
        // Two boxes: the look-up's error first, then the report path.
        QCOMPARE(m_responder->shown().size(), 2);
        QCOMPARE(m_responder->shown().first().kind, QStringLiteral("error_box"));
        QVERIFY(m_responder->texts().first().startsWith(QStringLiteral("Error en la Funcion busco_Vendedor_id")));
        QCOMPARE(m_capture->last().name, QStringLiteral("Caja2.rpt"));
        // The report is still printed, but with no data rows.
        QCOMPARE(m_capture->last().dataRows, 0);
    }

    void dayCancellationsOfOneUser()
    {
        typeDay(m_window->cdia, m_window->cmes, m_window->cano, QStringLiteral("1"), QStringLiteral("12"),
                QStringLiteral("2026"));
        QTest::mouseClick(m_window->banu, Qt::LeftButton);
        QCOMPARE(m_capture->last().name, QStringLiteral("anulaoo.rpt"));
        QCOMPARE(linesWith(m_capture->lastText(), {"Pan", "Leche", "TOTAL"}),
                 QStringList({"7790001000012 Pan 1 5,00", "7790001000029 Leche 2 12,00", "TOTAL ANULADO 3 17,00"}));
        // Narrowed to beto, only his Leche cancellation is left.
        type(m_window->cusu, QStringLiteral("beto"));
        QTest::mouseClick(m_window->banu, Qt::LeftButton);
        QCOMPARE(linesWith(m_capture->lastText(), {"Pan", "Leche", "TOTAL"}),
                 QStringList({"7790001000029 Leche 2 12,00", "TOTAL ANULADO 2 12,00"}));
        // Each cancellations report pauses 800 ms, and neither one shows a box.
        QCOMPARE(m_pauses, QList<int>({800, 800}));
        QVERIFY(m_responder->shown().isEmpty());
    }

    void closingTotalsOfOneDay()
    {
        // A leading zero in the day is accepted.
        typeDay(m_window->cdia2, m_window->cmes2, m_window->cano2, QStringLiteral("01"), QStringLiteral("12"),
                QStringLiteral("2026"));
        QTest::mouseClick(m_window->Requerir2, Qt::LeftButton);
        QCOMPARE(m_capture->last().name, QStringLiteral("turnos.rpt"));
        // The day's total adds both sellers and both categories: 10,00 + 4,50 + 6,00 + 3,30 =
        // 23,80.
        QCOMPARE(linesWith(m_capture->lastText(), {"Ana Paz", "Beto Gil", "TOTAL DEL DIA"}),
                 QStringList({"01/12/2026 20:00:00 Ana Paz Almacen 10,00", "01/12/2026 20:00:00 Ana Paz Bebidas 4,50",
                              "01/12/2026 23:59:59 Beto Gil Almacen 6,00", "01/12/2026 23:59:59 Beto Gil Bebidas 3,30",
                              "TOTAL DEL DIA 23,80"}));
        // This single report asks for two pauses of 800 ms.
        QCOMPARE(m_pauses, QList<int>({800, 800}));
    }

    void productTotalsOfARange()
    {
        // The third row of boxes is the first day of the range, and the fourth row is its last
        // day.
        typeDay(m_window->cdia3, m_window->cmes3, m_window->cano3, QStringLiteral("1"), QStringLiteral("12"),
                QStringLiteral("2026"));
        typeDay(m_window->cdia4, m_window->cmes4, m_window->cano4, QStringLiteral("2"), QStringLiteral("12"),
                QStringLiteral("2026"));
        QTest::mouseClick(m_window->Requerir3, Qt::LeftButton);
        QCOMPARE(m_capture->last().name, QStringLiteral("cierre.rpt"));
        // The units add up as 3 + 1 + 3 + 3 = 10.
        QCOMPARE(linesWith(m_capture->lastText(), {"Pan", "Leche", "Cola", "Agua", "TOTAL DE"}),
                 QStringList({"7790001000012 Pan 3 5", "7790001000029 Leche 1 6",
                              "7790002000011 Cola 3 1,5", "7790002000028 Agua 3 1,1", "TOTAL DE UNIDADES 10"}));
        // A range report makes a single pause of 1000 ms.
        QCOMPARE(m_pauses, QList<int>({1000}));
    }

    // A day that is not a date: the date message, no refill, no report.
    void badDays_data()
    {
        // button, dayBox and monthBox are object names looked up at run time; user, when not
        // empty, is typed into the seller box first.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("dayBox");
        QTest::addColumn<QString>("monthBox");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("user");
        // Each row spoils only the day or the month; the year is never typed, so it stays today's.
        QTest::newRow("sales, SQL in the month") << "b2" << "cdia" << "cmes" << "3" << "3 or 1=1" << "";
        QTest::newRow("cancellations, 31/02") << "banu" << "cdia" << "cmes" << "31" << "2" << "";
        QTest::newRow("closing totals, month 13") << "Requerir2" << "cdia2" << "cmes2" << "1" << "13" << "";
        QTest::newRow("range, 31/02 first") << "Requerir3" << "cdia3" << "cmes3" << "31" << "2" << "";
        QTest::newRow("range, quote in the last") << "Requerir3" << "cdia4" << "cmes4" << "1'" << "2" << "";
        // The day is checked before the user is looked up: one message.
        QTest::newRow("sales, 31/02, unknown user") << "b2" << "cdia" << "cmes" << "31" << "2" << "nadie";
        QTest::newRow("cancellations, 31/02, unknown user") << "banu" << "cdia" << "cmes" << "31" << "2" << "nadie";
    }

    void badDays()
    {
        QFETCH(QString, button);
        QFETCH(QString, dayBox);
        QFETCH(QString, monthBox);
        QFETCH(QString, day);
        QFETCH(QString, month);
        QFETCH(QString, user);
        if (!user.isEmpty())
            type(m_window->cusu, user);
        // Marker rows go into both work tables. A refill would change them, so finding them
        // unchanged shows that none ran.
        exec(QStringLiteral("INSERT INTO reporte_producto_dia VALUES (1, 2, 3)"));
        // This table takes four values, but workRows reads only the first three.
        exec(QStringLiteral("INSERT INTO Reporte_Totalizadora_Cierre VALUES (1, 2, 3, '2026-01-01 00:00:00')"));
        // 31/02 is invalid in any year, so leaving the year as today's does not matter.
        type(m_window->findChild<QComboBox *>(dayBox), day);
        type(m_window->findChild<QComboBox *>(monthBox), month);
        QTest::mouseClick(m_window->findChild<QPushButton *>(button), Qt::LeftButton);
        // Exactly one box, the date message, even where an unknown user was typed.
        QCOMPARE(m_responder->texts(), QStringList({kDateMessage}));
        QCOMPARE(m_capture->count(), 0);
        QCOMPARE(workRows(QStringLiteral("reporte_producto_dia")), QStringList({"1|2|3"}));
        QCOMPARE(workRows(QStringLiteral("Reporte_Totalizadora_Cierre")), QStringList({"1|2|3"}));
    }

    void aFailedRefillShowsOneErrorAndNoReport()
    {
        typeDay(m_window->cdia3, m_window->cmes3, m_window->cano3, QStringLiteral("1"), QStringLiteral("12"),
                QStringLiteral("2026"));
        typeDay(m_window->cdia4, m_window->cmes4, m_window->cano4, QStringLiteral("2"), QStringLiteral("12"),
                QStringLiteral("2026"));
        QTest::mouseClick(m_window->Requerir3, Qt::LeftButton);
        // A first, good request fills the product work table with one row per product, four in
        // all.
        const QStringList before = workRows(QStringLiteral("reporte_producto_dia"));
        QCOMPARE(before.size(), 4);
        // A new capture, so the count below sees only the second request.
        m_capture = std::make_unique<ReportCapture>();
        // The trigger aborts every insert into the work table, so the next refill fails.
        execTrigger(QStringLiteral("CREATE TRIGGER broken BEFORE INSERT ON reporte_producto_dia "
                                   "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
        // Changing the first day gives a new range, 2/12 to 2/12, and so a new request.
        type(m_window->cdia3, QStringLiteral("2"));
        QTest::mouseClick(m_window->Requerir3, Qt::LeftButton);
        QCOMPARE(m_responder->shown().size(), 1);
        QCOMPARE(m_responder->shown().first().kind, QStringLiteral("error_box"));
        QVERIFY(m_responder->texts().first().contains(QStringLiteral("disco lleno")));
        QCOMPARE(m_capture->count(), 0);
        // After the failed refill the work table still holds the first request's rows.
        QCOMPARE(workRows(QStringLiteral("reporte_producto_dia")), before);
    }

    void opensTheProfitWindow()
    {
        QString caption;
        // The profit dialog is rejected once its title is kept; the reports window must still be
        // shown afterwards.
        m_responder->then([&](QDialog &d) {
            caption = d.windowTitle();
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(m_window->detalle_bruto, Qt::LeftButton);
        QCOMPARE(caption, QStringLiteral("Listado Total de Ventas"));
        QVERIFY(m_window->isVisible());
    }

    void closingButtonsRunNothing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Reporte Totalizadoras") << "rep_other";
        QTest::newRow("Salir") << "boton_volver";
    }

    void closingButtonsRunNothing()
    {
        QFETCH(QString, button);
        // Both buttons close the window by rejecting it exactly once, and neither prints a report.
        QSignalSpy rejected(m_window.get(), &QDialog::rejected);
        QTest::mouseClick(m_window->findChild<QPushButton *>(button), Qt::LeftButton);
        QCOMPARE(rejected.count(), 1);
        QCOMPARE(m_capture->count(), 0);
        QVERIFY(m_responder->shown().isEmpty());
    }
};

// QTEST_MAIN builds the application and runs every private slot. The moc include after it is
// needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(ReportesTest)
#include "reportes_test.moc"
