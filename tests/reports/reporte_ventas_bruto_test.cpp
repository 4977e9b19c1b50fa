// The profit-by-seller window driven by the keyboard over a closed week.
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "data/session.h"
#include "platform/regional.h"
#include "reports/Reporte_Ventas_Bruto.h"
#include "reports/report_grid.h"
#include "support/archive_sales.h"
#include "support/archive_window.h"
#include "support/fixture.h"
#include "support/grid_text.h"
#include "support/report_window_driver.h"

using namespace qvn::test;

// Each test gets a window started in init and stopped in cleanup through m; m.window is the report
// dialog and m.responder records any message it shows.
class ReporteVentasBrutoTest : public QObject {
    Q_OBJECT
    ArchiveWindow<Reporte_Ventas_Bruto> m;

    // Fills the request as a user would: both dates, the seller, and the order only when one is
    // passed; otherwise the order already checked stays, which is o1 at open. A seller missing
    // from the list fails the test, but QVERIFY only returns from ask, so the click is skipped and
    // the caller's checks still run.
    void ask(const QString &from, const QString &to, const QString &seller, QRadioButton *order = nullptr)
    {
        typeDate(m.window->tfecha1, from);
        typeDate(m.window->tfecha2, to);
        QVERIFY(pick(m.window->cvend, seller));
        if (order)
            choose(order);
        QTest::mouseClick(m.window->b_requerir, Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        // Set once for the whole test case, before any window starts, so input errors reach the
        // responder as "error_box" messages.
        ArchiveWindow<Reporte_Ventas_Bruto>::useErrorBox();
    }

    void init()
    {
        m.start();
    }

    void cleanup()
    {
        m.stop();
    }

    void opensReadyToChooseASeller()
    {
        QCOMPARE(m.window->windowTitle(), QStringLiteral("Listado Total de Ventas"));
        // Both date boxes open on today, written by qvn::dateText.
        const QString today = qvn::dateText(QDate::currentDate());
        QCOMPARE(m.window->tfecha1->text(), today);
        QCOMPARE(m.window->tfecha2->text(), today);
        // Seleccione is a placeholder ahead of the sellers and is selected at open, so asking
        // straight away is the no-seller case.
        QCOMPARE(entries(m.window->cvend),
                 (QStringList{"Seleccione", "Administrador", "Ana Paz", "Luis D'Angelo"}));
        QCOMPARE(m.window->cvend->currentText(), QStringLiteral("Seleccione"));
        QVERIFY(m.window->o1->isChecked());
        QVERIFY(!m.window->bPrint->isEnabled());
        QCOMPARE(gridHeadings(m.window->grilla), (QStringList{"Fecha_venta", "Producto", "Total Facturado",
                                                              "Total Costo", "Ganancia", "Vendedor"}));
        QCOMPARE(gridRows(m.window->grilla), QStringList{});
        QCOMPARE(m.window->lf->text(), QStringLiteral("0"));
        QCOMPARE(m.window->lg->text(), QStringLiteral("0"));
    }

    // Exact lines and totals: amounts as the shop reads them (3 x 1,1 is
    // 3,3, and 6 + (3 x 1,1 - 3 x 1,5) is 4,8), deleted products and open
    // sales left out, the last day up to 23:59:59.
    void linesAndTotals_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("seller");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("facturado");
        QTest::addColumn<QString>("ganancia");

        // Rows are grid cells joined by '|': date, product, billed, cost, profit and seller, with
        // comma decimals. Each row is named once so the ordered data rows can reuse it.
        const QString a1 = "01/12/2026 09:15:00|Agua|8|2|6|Ana Paz";
        const QString r1 = "01/12/2026 09:15:00|Arroz|3,3|4,5|-1,2|Ana Paz";
        const QString a4 = "02/12/2026 11:00:00|Agua|4|1|3|Ana Paz";
        const QString a3 = "02/12/2026 23:59:59|Agua|6|1,5|4,5|Ana Paz";
        const QString g3 = "02/12/2026 23:59:59|Gaseosa|1,85|1,1|0,75|Ana Paz";
        const QString y4 = "02/12/2026 11:00:00|Producto eliminado|4|2|2|Ana Paz";   // deleted since
        QTest::newRow("one day") << "01/12/2026" << "01/12/2026" << "Ana Paz" << "o1" << QStringList{a1, r1}
                                 << "11,3" << "4,8";
        QTest::newRow("two days by date") << "01/12/2026" << "02/12/2026" << "Ana Paz" << "o1"
                                          << QStringList{a1, r1, a4, y4, a3, g3} << "27,15" << "15,05";
        // o2 sorts by billed amount, lowest first: 1,85, 3,3, 4, 4, 6, 8; a4 and y4 tie at 4 and
        // keep their sale order.
        QTest::newRow("by amount") << "01/12/2026" << "02/12/2026" << "Ana Paz" << "o2"
                                   << QStringList{g3, r1, a4, y4, a3, a1} << "27,15" << "15,05";
        // o3 sorts by product name, and by date within a product: the three Agua lines, then
        // Arroz, Gaseosa and Producto eliminado.
        QTest::newRow("by product") << "01/12/2026" << "02/12/2026" << "Ana Paz" << "o3"
                                    << QStringList{a1, a4, a3, r1, g3, y4} << "27,15" << "15,05";
        // Billed is 8,2 + 3,1 = 11,3 and profit 3,8 + 1,6 = 5,4; the 03/12 line shows no time of
        // day.
        QTest::newRow("other seller") << "01/12/2026" << "03/12/2026" << "Luis D'Angelo" << "o1"
                                      << QStringList{"01/12/2026 10:00:00|Gaseosa|8,2|4,4|3,8|Luis D'Angelo",
                                                     "03/12/2026|Arroz|3,1|1,5|1,6|Luis D'Angelo"}
                                      << "11,3" << "5,4";
        // Administrador has no closed sales in the month, so the grid is empty and both totals
        // read 0.
        QTest::newRow("nothing closed") << "01/12/2026" << "31/12/2026" << "Administrador" << "o1" << QStringList{}
                                        << "0" << "0";
    }
    void linesAndTotals()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, seller);
        QFETCH(QString, order);
        QFETCH(QStringList, rows);
        QFETCH(QString, facturado);
        QFETCH(QString, ganancia);
        // The order column holds the radio button's object name, found with findChild.
        ask(from, to, seller, m.window->findChild<QRadioButton *>(order));
        // A valid request shows no message at all.
        QCOMPARE(m.responder->shown().size(), 0);
        QCOMPARE(gridRows(m.window->grilla), rows);
        QCOMPARE(m.window->lf->text(), facturado);
        QCOMPARE(m.window->lg->text(), ganancia);
    }

    // Lines that show the same amount are in the order they were sold in,
    // whatever binary noise their product carries: 3 x 1,1 and 1 x 3,3 are
    // both 3,3.
    void equalAmountsKeepTheOrderSold()
    {
        // Adds a 1 x 3,3 Arroz line at 12:00 the same day, costing 1,5. Billed becomes 11,3 + 3,3
        // = 14,6 and profit 4,8 + 1,8 = 6,6.
        addArchivedLine(true, 70, kArroz, 1, 3.3, 1.5);
        addArchivedSale(true, 7, 70, 2, QStringLiteral("2026-12-01 12:00:00"), 3.3, 1.5);
        ask("01/12/2026", "01/12/2026", "Ana Paz", m.window->o2);
        QCOMPARE(gridRows(m.window->grilla),
                 (QStringList{"01/12/2026 09:15:00|Arroz|3,3|4,5|-1,2|Ana Paz",
                              "01/12/2026 12:00:00|Arroz|3,3|1,5|1,8|Ana Paz",
                              "01/12/2026 09:15:00|Agua|8|2|6|Ana Paz"}));
        QCOMPARE(m.window->lf->text(), QStringLiteral("14,6"));
        QCOMPARE(m.window->lg->text(), QStringLiteral("6,6"));
    }

    // A second request replaces the totals rather than adding to them.
    void secondRequestReplacesTheTotals()
    {
        ask("01/12/2026", "02/12/2026", "Ana Paz");
        QCOMPARE(m.window->lf->text(), QStringLiteral("27,15"));
        // This time only 02/12 is asked: 4 + 4 + 6 + 1,85 = 15,85 billed and 3 + 2 + 4,5 + 0,75 =
        // 10,25 profit, with nothing added from the first totals.
        ask("02/12/2026", "02/12/2026", "Ana Paz");
        QCOMPARE(m.window->lf->text(), QStringLiteral("15,85"));
        QCOMPARE(m.window->lg->text(), QStringLiteral("10,25"));
    }

    // Bad input shows one message, the seller first, and leaves grid and
    // totals as they were.
    void badInputChangesNothing_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("seller");
        QTest::addColumn<QString>("message");
        const QString noSeller = "Debe seleccionar un Vendedor. Reintente nuevamente";
        const QString badDate = "Debe seleccionar una fecha valida. Reintente nuevamente";
        // Both fields are wrong here, yet only the seller message is expected.
        QTest::newRow("no seller, bad date too") << "31/02/2026" << "02/12/2026" << "Seleccione" << noSeller;
        QTest::newRow("31/02") << "01/12/2026" << "31/02/2026" << "Ana Paz" << badDate;
        QTest::newRow("blank date") << "  /  /    " << "02/12/2026" << "Ana Paz" << badDate;
        // A year cut to two digits counts as an invalid date.
        QTest::newRow("half a date") << "01/12/20" << "02/12/2026" << "Ana Paz" << badDate;
    }
    void badInputChangesNothing()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, seller);
        QFETCH(QString, message);
        // A valid one-day request first fills two rows with totals 11,3 and 4,8, the state the bad
        // request must leave untouched.
        ask("01/12/2026", "01/12/2026", "Ana Paz");
        const QStringList before = gridRows(m.window->grilla);
        QCOMPARE(before.size(), 2);
        ask(from, to, seller);
        QCOMPARE(m.responder->texts(), QStringList{message});
        QCOMPARE(m.responder->shown().first().kind, QStringLiteral("error_box"));
        QCOMPARE(gridRows(m.window->grilla), before);
        QCOMPARE(m.window->lf->text(), QStringLiteral("11,3"));
        QCOMPARE(m.window->lg->text(), QStringLiteral("4,8"));
    }

    // A failing query shows one error with the window's label; the rows and
    // totals already shown stay, and the pointer is normal again.
    void failedRefreshKeepsTheRows()
    {
        ask("01/12/2026", "01/12/2026", "Ana Paz");
        const QStringList before = gridRows(m.window->grilla);
        // Renaming the products table makes the next request's query fail.
        exec(QStringLiteral("ALTER TABLE Productos RENAME TO Productos_fuera"));
        ask("01/12/2026", "02/12/2026", "Ana Paz");
        // Exactly one message is shown for the failure.
        QCOMPARE(m.responder->shown().size(), 1);
        QVERIFY2(m.responder->texts().first().startsWith(
                     "Se Produjo un Error en el Modulo<ListadoProductos.b_ejecutar_Click>. Descripcion:"),
                 qPrintable(m.responder->texts().first()));
        QVERIFY(m.responder->texts().first().endsWith(" Comunique este mensaje al Administrador"));
        QCOMPARE(gridRows(m.window->grilla), before);
        QCOMPARE(m.window->lf->text(), QStringLiteral("11,3"));
        // No override cursor may remain once the failed request returns.
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // Past the model's first batch of 256 rows, every row is listed and summed.
    void totalsSeeEveryRow()
    {
        // Three hundred one-unit Agua lines on 05/12, numbered 1000 to 1299, each billed 0,1 with
        // cost 0,05; summed, 300 x 0,1 = 30 and 300 x 0,05 = 15.
        for (int i = 0; i < 300; ++i) {
            addArchivedLine(true, 1000 + i, kAgua, 1, 0.1, 0.05);
            addArchivedSale(true, 1000 + i, 1000 + i, 2, QStringLiteral("2026-12-05 10:00:00"), 0.1, 0.05);
        }
        ask("05/12/2026", "05/12/2026", "Ana Paz");
        QCOMPARE(m.window->grilla->model()->rowCount(), 300);
        QCOMPARE(m.window->lf->text(), QStringLiteral("30"));
        QCOMPARE(m.window->lg->text(), QStringLiteral("15"));
    }
};

QTEST_MAIN(ReporteVentasBrutoTest)
#include "reporte_ventas_bruto_test.moc"
