// The sales list: open and archived tickets together, the day range from
// 00:00:00 to 23:59:59, orders and the seller filter, bad dates, a failed
// refresh, exact totals past 256 rows, and the printed list.
#include <QApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <memory>

#include "data/cash_close.h"
#include "db/connection.h"
#include "db/errors.h"
#include "data/session.h"
#include "platform/regional.h"
#include "reports/ListadoVentas.h"
#include "widgets/error_box.h"
#include "support/fixture.h"
#include "support/grocery_shop.h"
#include "support/report_capture.h"
#include "support/report_window_driver.h"
#include "support/responder.h"
#include "support/ticket_rows.h"

using namespace qvn::test;

namespace {

// Adds one ticket, open or archived, with a single kBread line whose amounts are the total. The
// static counter gives every call its own order number (1001, 1002, and so on) for the whole run,
// since it is never reset.
void sale(bool archived, qint64 ticket, int seller, const QString &when, double total)
{
    static int order = 1000;
    addTicket(archived, ticket, ++order, seller, when, {{kBread, 1, total, total, 0}});
}

}  // namespace

class ListadoVentasTest : public QObject {
    Q_OBJECT

    GroceryShopRun m_shop;
    std::unique_ptr<ListadoVentas> m_window;
    // Seller ids filled in init: Ana from the shop's start, Luis and Pepe added after.
    int m_ana = 0, m_luis = 0, m_pepe = 0;

    // Each call makes and shows a new window. Any previous one is destroyed when the pointer is
    // replaced.
    void open()
    {
        m_window = std::make_unique<ListadoVentas>();
        m_window->show();
    }
    void requerir() { QTest::mouseClick(m_window->b_requerir, Qt::LeftButton); }
    // Types both dates into the window's date fields, as a user would.
    void range(const QString &from, const QString &to)
    {
        typeDate(m_window->tfecha1, from);
        typeDate(m_window->tfecha2, to);
    }

private slots:
    void init()
    {
        m_ana = m_shop.start();
        m_luis = addUser(QStringLiteral("luis"), QStringLiteral("luis"), 2, QStringLiteral("Luis D'Angelo"));
        m_pepe = addUser(QStringLiteral("pepe"), QStringLiteral("pepe"), 2, QStringLiteral("Pepe Viejo"),
                         QStringLiteral("No"));
        // One second before 5 March, so it is outside a range of 5 March alone.
        sale(true, 101, m_ana, QStringLiteral("2026-03-04 23:59:59"), 10);
        // The first second of 5 March, so it is the earliest row of that day.
        sale(true, 102, m_ana, QStringLiteral("2026-03-05 00:00:00"), 20);
        // The last second of 5 March, still inside the range, since the range ends at 23:59:59.
        sale(true, 103, m_luis, QStringLiteral("2026-03-05 23:59:59"), 5);
        sale(true, 104, m_pepe, QStringLiteral("2026-03-05 12:00:00"), 7);
        // Midnight of the next day, so it is just outside a 5 March range.
        sale(true, 105, m_ana, QStringLiteral("2026-03-06 00:00:00"), 40);
        sale(true, 106, m_ana, QStringLiteral("2026-05-03 10:00:00"), 99);   // 3 May, not 5 March
        // The two open tickets of 5 March. Every listing of that day must mix them with the
        // archived ones.
        sale(false, 201, m_luis, QStringLiteral("2026-03-05 10:00:00"), 30);
        sale(false, 202, m_ana, QStringLiteral("2026-03-05 18:00:00"), 1.1);
    }

    void cleanup()
    {
        // Destroys the window before the shop run ends.
        m_window.reset();
        m_shop.end();
    }

    void opensEmptyWithTodayAndDateOrder()
    {
        open();
        QCOMPARE(m_window->windowTitle(), QStringLiteral("QVN. - Listado de Ventas. "));
        // The window lists nothing until Requerir is pressed.
        QCOMPARE(m_window->Grilla->rowCount(), 0);
        QCOMPARE(m_window->tfecha1->text(), qvn::dateText(QDate::currentDate()));
        QCOMPARE(m_window->tfecha2->text(), qvn::dateText(QDate::currentDate()));
        QVERIFY(m_window->o1->isChecked());
        QCOMPARE(m_window->cord->currentText(), QStringLiteral("Asc"));
        // Active sellers only.
        QCOMPARE(m_window->cvend->count(), 4);
        QCOMPARE(m_window->cvend->itemText(0), QStringLiteral("Todos"));
        QVERIFY(m_window->cvend->findText(QStringLiteral("Pepe Viejo")) < 0);
    }

    void aFixedFrameAndTabInReadingOrder()
    {
        open();
        // Waits until the window is active, so that focus and the window flags are real before
        // they are checked.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        const Qt::WindowFlags flags = m_window->windowFlags();
        // Only the hints asked for: otherwise the window manager draws every box.
        QVERIFY(flags & Qt::CustomizeWindowHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        // Dates, seller, the order choices, then the buttons.
        QCOMPARE(qApp->focusWidget(), m_window->tfecha1);
        // Presses Tab on whatever has focus and returns the widget that gets focus next.
        auto tab = [] {
            QTest::keyClick(qApp->focusWidget(), Qt::Key_Tab);
            return qApp->focusWidget();
        };
        QCOMPARE(tab(), m_window->tfecha2);
        QCOMPARE(tab(), m_window->cvend);
        // After the seller combo, focus enters Frame1, which holds the order choices.
        QWidget *next = tab();
        QCOMPARE(next->parentWidget()->objectName(), QStringLiteral("Frame1"));
        // Walks at most six more Tab presses while focus stays in Frame1. A longer chain inside
        // the frame, or a loop, ends the walk on something other than b_requerir.
        for (int i = 0; i < 6 && next->parentWidget()->objectName() == QLatin1String("Frame1"); ++i)
            next = tab();
        QCOMPARE(next, m_window->b_requerir);
    }

    void todayAtOnceListsOpenAndArchivedByDate()
    {
        const QDate today = QDate::currentDate();
        sale(false, 301, m_ana, qvn::dbDateTime(QDateTime(today, QTime(9, 0))), 3);
        sale(true, 302, m_luis, qvn::dbDateTime(QDateTime(today, QTime(8, 0))), 4);
        // Yesterday's sale must not appear, because both dates default to today.
        sale(true, 303, m_luis, qvn::dbDateTime(QDateTime(today.addDays(-1), QTime(8, 0))), 4);
        open();
        requerir();
        // 302 at 08:00 comes before 301 at 09:00: the archived and open sales are ordered together
        // by time.
        QCOMPARE(gridColumn(m_window->Grilla, 0), (QStringList{"302", "301"}));
    }

    void rangesOrdersAndSellers_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("seller");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QStringList>("tickets");
        const QString day = QStringLiteral("05/03/2026");
        // By date, ascending: 102 00:00:00, 201 10:00, 104 12:00, 202 18:00, 103 23:59:59.
        QTest::newRow("one day, by date") << day << day << "Todos" << "o1" << "Asc"
                                          << QStringList{"102", "201", "104", "202", "103"};
        // By amount, descending: 201 30, 102 20, 104 7, 103 5, 202 1.1. Open and archived sales
        // are interleaved.
        QTest::newRow("amount desc across both halves")
            << day << day << "Todos" << "o2" << "Desc" << QStringList{"201", "102", "104", "103", "202"};
        // By seller, ascending: Ana Paz's 102 and 202, then Luis D'Angelo's 103 and 201, then Pepe
        // Viejo's 104.
        QTest::newRow("by seller") << day << day << "Todos" << "o3" << "Asc"
                                   << QStringList{"102", "202", "103", "201", "104"};
        QTest::newRow("ticket desc") << day << day << "Todos" << "o4" << "Desc"
                                     << QStringList{"202", "201", "104", "103", "102"};
        QTest::newRow("one seller with a quote") << day << day << "Luis D'Angelo" << "o1" << "Asc"
                                                 << QStringList{"201", "103"};
        // Ana across three days picks up 101 at 23:59:59 on the 4th and 105 at 00:00 on the 6th,
        // but not 106 in May.
        QTest::newRow("three days") << "04/03/2026" << "06/03/2026" << "Ana Paz" << "o1" << "Asc"
                                    << QStringList{"101", "102", "202", "105"};
        // A start after the end lists nothing and shows no message.
        QTest::newRow("start after end") << "06/03/2026" << "05/03/2026" << "Todos" << "o1" << "Asc"
                                         << QStringList{};
        QTest::newRow("no sales in range") << "01/01/2020" << "31/01/2020" << "Todos" << "o1" << "Asc"
                                           << QStringList{};
    }
    void rangesOrdersAndSellers()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, seller);
        QFETCH(QString, option);
        QFETCH(QString, direction);
        QFETCH(QStringList, tickets);
        open();
        range(from, to);
        QVERIFY(pick(m_window->cvend, seller));
        QVERIFY(pick(m_window->cord, direction));
        choose(m_window->findChild<QRadioButton *>(option));
        requerir();
        QCOMPARE(gridColumn(m_window->Grilla, 0), tickets);
        // A valid query, even with a quoted seller name, shows no message box.
        QVERIFY(m_shop.responder->shown().isEmpty());
    }

    void aBadDateLeavesTheGridAlone_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("31 February") << "31/02/2005" << "05/03/2026";
        QTest::newRow("empty") << "" << "05/03/2026";
        QTest::newRow("month 13") << "05/03/2026" << "05/13/2026";
    }
    void aBadDateLeavesTheGridAlone()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        open();
        // A valid range is run first, so there are 5 rows that the bad dates must leave in place.
        range(QStringLiteral("05/03/2026"), QStringLiteral("05/03/2026"));
        requerir();
        QCOMPARE(m_window->Grilla->rowCount(), 5);
        // Created after the first listing, so it records only print attempts made with the bad
        // dates.
        ReportCapture capture;
        range(from, to);
        requerir();
        // Printing checks the dates too. Requerir and Print each show the warning once, and no
        // report is produced.
        QTest::mouseClick(m_window->bPrint, Qt::LeftButton);
        QCOMPARE(m_shop.responder->texts(), (QStringList{"Debe seleccionar una fecha valida. Reintente nuevamente",
                                                    "Debe seleccionar una fecha valida. Reintente nuevamente"}));
        QCOMPARE(m_window->Grilla->rowCount(), 5);
        QCOMPARE(capture.count(), 0);
    }

    void aSellerRemovedMeanwhileListsNothing()
    {
        open();
        range(QStringLiteral("05/03/2026"), QStringLiteral("05/03/2026"));
        QVERIFY(pick(m_window->cvend, QStringLiteral("Luis D'Angelo")));
        // Luis is deleted after the combo has loaded his name, so the query filters on a seller
        // who no longer exists.
        exec(QStringLiteral("DELETE FROM Usuarios WHERE vendedor_id = ?"), {m_luis});
        requerir();
        // The listing is empty, and no error is shown.
        QCOMPARE(m_window->Grilla->rowCount(), 0);
        QVERIFY(m_shop.responder->shown().isEmpty());
    }

    void aFailedRefreshKeepsTheRows()
    {
        open();
        range(QStringLiteral("05/03/2026"), QStringLiteral("05/03/2026"));
        requerir();
        // Renaming the open sales table makes the second Requerir fail after a good first one.
        exec(QStringLiteral("ALTER TABLE ventas RENAME TO ventas_fuera"));
        requerir();
        QCOMPARE(m_window->Grilla->rowCount(), 5);
        const auto boxes = m_shop.responder->shownOf(QStringLiteral("error_box"));
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes[0].text.startsWith(
            QStringLiteral("Se Produjo un Error en el Modulo<ListadoProductos.b_ejecutar_Click>. Descripcion:")));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void aSaleIsListedOnceBeforeAndAfterItsClose()
    {
        const QDateTime now = QDateTime::currentDateTime();
        // An open sale a minute old falls inside today's default range.
        sale(false, 401, m_ana, qvn::dbDateTime(now.addSecs(-60)), 12);
        open();
        requerir();
        QCOMPARE(gridColumn(m_window->Grilla, 0), QStringList{"401"});
        // The session state passed to the cash close carries Ana's id as a string, with lang 1.
        qvn::SessionState state;
        state.usuario_id = QString::number(m_ana);
        state.lang = 1;
        QVERIFY(qvn::closeCashBox(state, now).ok());
        QCOMPARE(countRows(QStringLiteral("ventas")), 1);   // Luis's open sale stays
        requerir();
        // The close takes Ana's open sales out of ventas (three rows become one), yet 401 is still
        // listed exactly once.
        QCOMPARE(gridColumn(m_window->Grilla, 0), QStringList{"401"});
    }

    void printsTheSameRowsWithExactTotals()
    {
        // 300 sales for Luis on 1 April, 0.1 each. Even i are archived and odd i are open, and
        // minutes repeat every 60, so times tie.
        for (int i = 0; i < 300; ++i)
            sale(i % 2 == 0, 1000 + i, m_luis, QStringLiteral("2026-04-01 10:%1:00").arg(i % 60, 2, 10, QLatin1Char('0')),
                 0.1);
        open();
        range(QStringLiteral("01/04/2026"), QStringLiteral("01/04/2026"));
        QVERIFY(pick(m_window->cvend, QStringLiteral("Luis D'Angelo")));
        requerir();
        QCOMPARE(m_window->Grilla->rowCount(), 300);
        ReportCapture capture;
        QTest::mouseClick(m_window->bPrint, Qt::LeftButton);
        QCOMPARE(capture.count(), 1);
        const qvn::reports::Document &doc = capture.last();
        QCOMPARE(doc.name, QStringLiteral("listado04.rpt"));
        QCOMPARE(doc.dataRows, 300);
        QCOMPARE(doc.subtitle, QStringLiteral("Del 01/04/2026 al 01/04/2026, Vendedor: Luis D'Angelo"));
        for (int r = 0; r < 300; ++r)
            QCOMPARE(doc.rows[r].cells[0], m_window->Grilla->text(r, 0));
        // 300 sales of 0.1 must total exactly "30,00", with no rounding drift, and the costs
        // column is "0,00".
        QCOMPARE(doc.rows.last().cells, (QStringList{"TOTAL", "", "", "30,00", "0,00"}));
        const QString text = capture.lastText();
        QVERIFY(text.contains(QStringLiteral("Cantidad de registros: 300")));
        // The page footer shows more than one page for 300 rows.
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("Pagina 1 de [2-9]"))));
    }

    void printsToAPdfFileThatReadsBack()
    {
        // Sends printed reports to PDF files in a folder under the test environment's root.
        ReportsToPdf pdf(m_shop.env->root() + QStringLiteral("/pdf"));
        open();
        range(QStringLiteral("05/03/2026"), QStringLiteral("05/03/2026"));
        // Printed without pressing Requerir: the print runs its own query for the typed dates.
        QTest::mouseClick(m_window->bPrint, Qt::LeftButton);
        QCOMPARE(pdf.files().size(), 1);
        const QString text = pdfText(pdf.files().first());
        QVERIFY2(text.contains(QStringLiteral("LISTADO DE VENTAS")), qPrintable(text));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("Venta Nro +Fecha Venta +Vendedor +Total Facturado +\\$ Costos"))));
        // A sale with a time of day shows it after the date.
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("103 +05/03/2026 23:59:59 +Luis D'Angelo +5,00"))));
        // Sale 102, at 00:00:00, shows the date followed directly by the seller, with no time in
        // between.
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("102 +05/03/2026 +Ana Paz +20,00"))));
        // 63,10 is 20 + 5 + 7 + 30 + 1.1, the five sales of 5 March.
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("TOTAL +63,10"))));
        // Sale 106 of 3 May, amount 99, must not be printed.
        QVERIFY(!text.contains(QStringLiteral("99,00")));
    }
};

QTEST_MAIN(ListadoVentasTest)
#include "listado_ventas_test.moc"
