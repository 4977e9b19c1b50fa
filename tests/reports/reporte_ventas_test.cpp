// The general sales report window: its four reports printed from a few days
// of archived sales, the date message, the final close and its work table.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "data/Funciones.h"
#include "db/connection.h"
#include "db/errors.h"
#include "platform/msgbox.h"
#include "platform/regional.h"
#include "reports/Reporte_Ventas.h"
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

// The one message an invalid date in any range must produce.
const QString kDateMessage = QStringLiteral(
    "Error al introducir una fecha. La fecha ingresada no es valida. Intentelo nuevamente.");
// Reads the final-close work table in insertion order; its six columns match the six cells
// tableRows reads from every row.
const QString kFinalClose = QStringLiteral(
    "SELECT id, rubro_desc, monto_pro, detalle, monto_anu, monto_ven FROM reporte_cierre_final ORDER BY rowid");

// Clears the box before typing, so the digits replace today's date instead of joining it. Tests
// type ddMMyyyy, and 01122026 then reads 01/12/2026 in the report's header.
void typeDate(QLineEdit *box, const QString &digits)
{
    box->setFocus();
    box->clear();
    QTest::keyClicks(box, digits);
}

// Fails the test with the missing text as its message when the combo lacks it. QVERIFY2 returns
// from choose only, so the caller carries on with the old selection.
void choose(QComboBox *combo, const QString &text)
{
    const int i = combo->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    combo->setCurrentIndex(i);
}

QStringList comboItems(const QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

// Turns each result row into its six cells joined by '|'. Doubles go through qvn::numberText, so
// 7.8 reads "7,8"; other values use toString, so a one-space text stays a space, as in "1|
// |80,25|...".
QStringList tableRows(const QString &sql)
{
    QStringList out;
    QSqlQuery q = qvn::Statement::run(sql);
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < 6; ++i) {
            const QVariant v = q.value(i);
            // A Null shows blank, whatever the type the engine gives it.
            cells << (v.isNull()                           ? QString()
                      : v.typeId() == QMetaType::Double ? qvn::numberText(v.toDouble())
                                                        : v.toString());
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

}  // namespace

// Every member is rebuilt in init and released in cleanup, the window first and the environment
// last, so the window closes while the capture, responder and environment are still alive.
class ReporteVentasTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Environment> m_env;
    std::unique_ptr<Responder> m_responder;
    std::unique_ptr<ReportCapture> m_capture;
    std::unique_ptr<Reporte_Ventas> m_window;
    // Handles from addSalesArchive, such as the Bebidas category and the seller Ana, for tests
    // that add their own rows.
    SalesArchive m_shop;

    // Replaces any earlier window, so a test that changes the data first can have a new window
    // built over that data.
    void openWindow()
    {
        m_window = std::make_unique<Reporte_Ventas>();
        m_window->show();
    }

private slots:
    void initTestCase()
    {
        // Application errors go to error_box::mostrar, which the responder records with the kind
        // "error_box".
        qvn::setErrorReporter([](const QString &m) { error_box::mostrar(m); });
    }

    void init()
    {
        m_env = std::make_unique<Environment>();
        m_env->freshDatabase();
        m_responder = std::make_unique<Responder>();
        m_capture = std::make_unique<ReportCapture>();
        m_shop = addSalesArchive();
        openWindow();
    }

    void cleanup()
    {
        m_window.reset();
        m_capture.reset();
        m_responder.reset();
        m_env.reset();
    }

    void opensFromItsMenuItem()
    {
        // The prepared window is dropped, so the only Reporte_Ventas seen is the one the menu
        // opens.
        m_window.reset();
        qvn::closeDatabase();
        Central central;
        central.habilitotodo(QStringLiteral("1"));
        central.show();
        QString caption, title;
        // Reads the caption and, when the dialog really is a Reporte_Ventas, its title label. It
        // then rejects the dialog so the menu action returns.
        m_responder->then([&](QDialog &d) {
            caption = d.windowTitle();
            if (auto *w = qobject_cast<Reporte_Ventas *>(&d))
                title = w->ltitulo->text();
            return int(QDialog::Rejected);
        });
        QVERIFY(central.isUsable(QStringLiteral("rep_vent")));
        central.menuItem(QStringLiteral("rep_vent"))->trigger();
        QCOMPARE(caption, QStringLiteral("REPORTE DE VENTAS"));
        QCOMPARE(title, QStringLiteral("REPORTE DETALLADO DE VENTAS POR RUBRO"));
    }

    void loadShowsTodayTheSellersAndTheCategories()
    {
        // All six date boxes open on today in dd/MM/yyyy.
        const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        for (QLineEdit *box : {m_window->tfecha1, m_window->tfecha2, m_window->tfecha3, m_window->tfecha4,
                               m_window->tfecha5, m_window->tfecha6})
            QCOMPARE(box->text(), today);
        const QStringList sellers{"Todos", "Administrador", "Ana Paz", "Beto Gil"};
        QCOMPARE(comboItems(m_window->cvend), sellers);
        QCOMPARE(comboItems(m_window->cvend2), sellers);
        QCOMPARE(m_window->cvend->currentText(), QStringLiteral("Todos"));
        QCOMPARE(comboItems(m_window->crub), QStringList({"Almacen", "Bebidas", "Limpieza", "Todos"}));
        QCOMPARE(m_window->crub->currentText(), QStringLiteral("Todos"));
        QVERIFY(m_window->breq_stock->isEnabled());
        QVERIFY(m_responder->shown().isEmpty());
    }

    void withoutCategoriesTheStockReportIsOff()
    {
        // The window is closed before the categories are deleted and opened again afterwards, so
        // its load meets an empty Rubros table.
        m_window.reset();
        exec(QStringLiteral("DELETE FROM Rubros"));
        openWindow();
        QCOMPARE(m_responder->shownOf(QStringLiteral("error_box")).size(), 1);
        QVERIFY(m_responder->texts().first().startsWith(
            QStringLiteral("Se han eliminado todos los rubros existentes, por lo cual no se puede agregar mercaderia.")));
        QVERIFY(!m_window->breq_stock->isEnabled());
        QCOMPARE(m_window->crub->count(), 0);
    }

    void salesDetailByCategory()
    {
        typeDate(m_window->tfecha1, QStringLiteral("01122026"));
        typeDate(m_window->tfecha2, QStringLiteral("02122026"));
        QTest::mouseClick(m_window->b_requerir, Qt::LeftButton);
        QCOMPARE(m_capture->count(), 1);
        QCOMPARE(m_capture->last().name, QStringLiteral("Caja2.rpt"));
        const QString text = m_capture->lastText();
        QVERIFY2(text.contains(QStringLiteral("Del 01/12/2026 al 02/12/2026")), qPrintable(text));
        // Pan appears twice, as 2 x 5 and 1 x 5. Almacen totals 2 + 1 + 1 = 4 units and 10 + 5 + 6
        // = 21,00, Bebidas 3 + 3 = 6 and 4,50 + 3,30 = 7,80, giving 10 units and 28,80 in all. The
        // last figure matches the stock in the stock report, as Pan's 10 and Cola's -2.
        QCOMPARE(linesWith(text, {"Pan", "Leche", "Cola", "Agua", "Total del Rubro", "TOTAL"}),
                 QStringList({"7790001000012 Pan 2 5 10,00 10", "7790001000012 Pan 1 5 5,00 10",
                              "7790001000029 Leche 1 6 6,00 5", "Total del Rubro 4 21,00",
                              "7790002000011 Cola 3 1,5 4,50 -2", "7790002000028 Agua 3 1,1 3,30 0",
                              "Total del Rubro 6 7,80", "TOTAL VENDIDO 10 28,80"}));

        // One seller: only his lines.
        choose(m_window->cvend, QStringLiteral("Beto Gil"));
        // Only the seller filter changed; the dates typed above still apply, as the header shows.
        QTest::mouseClick(m_window->b_requerir, Qt::LeftButton);
        QCOMPARE(linesWith(m_capture->lastText(), {"TOTAL VENDIDO", "Vendedor:"}),
                 QStringList({"Del 01/12/2026 al 02/12/2026, Vendedor: Beto Gil", "TOTAL VENDIDO 4 9,30"}));
    }

    // A price with more than two decimals (a file written before prices
    // were charged in cents, a raised list price) is printed to the cent;
    // the line's amount is its own, to the cent, and the stock's value is
    // the price printed times the stock.
    void pricesArePrintedToTheCent()
    {
        // The juice sells 2 at 2,115, printed as 2,12, for an amount of 2 x 2,115 = 4,23. Its list
        // price 2,585 prints as 2,59, and 2,59 x 3 in stock gives 7,77.
        const qint64 juice = 7790002000035;
        addProduct(juice, QStringLiteral("Jugo"), 2.585, m_shop.bebidas, 3);
        addTicket(true, 7, 7, m_shop.ana, QStringLiteral("2026-12-05 10:00:00"), {{juice, 2, 2.115, 2.35, 0.47}});
        typeDate(m_window->tfecha1, QStringLiteral("05122026"));
        typeDate(m_window->tfecha2, QStringLiteral("05122026"));
        QTest::mouseClick(m_window->b_requerir, Qt::LeftButton);
        QCOMPARE(linesWith(m_capture->lastText(), {"Jugo"}), QStringList({"7790002000035 Jugo 2 2,12 4,23 3"}));
        choose(m_window->crub, QStringLiteral("Bebidas"));
        QTest::mouseClick(m_window->breq_stock, Qt::LeftButton);
        QCOMPARE(linesWith(m_capture->lastText(), {"Jugo"}), QStringList({"Jugo 2,59 3 7,77"}));
    }

    void cancellationsOfWhoCancelled()
    {
        // cvend is set to Ana Paz and cvend2 to Beto Gil, and only Beto Gil's cancellations are
        // listed. The 03/12 one undoes a sale of 30/11, outside the range. Totals are 2 + 1 = 3
        // units and 12,00 + 1,50 = 13,50.
        typeDate(m_window->tfecha3, QStringLiteral("01122026"));
        typeDate(m_window->tfecha4, QStringLiteral("03122026"));
        choose(m_window->cvend, QStringLiteral("Ana Paz"));
        choose(m_window->cvend2, QStringLiteral("Beto Gil"));
        QTest::mouseClick(m_window->b_requerir2, Qt::LeftButton);
        QCOMPARE(m_capture->last().name, QStringLiteral("listado05.rpt"));
        QCOMPARE(linesWith(m_capture->lastText(), {"Leche", "Cola", "Pan", "TOTAL"}),
                 QStringList({"01/12/2026 12:30:00 91 01/12/2026 12:00:00 Leche 2 12,00 Beto Gil",
                              "03/12/2026 09:00:00 92 30/11/2026 18:00:00 Cola 1 1,50 Beto Gil",
                              "TOTAL ANULADO 3 13,50"}));
    }

    void stockHeldByCategory()
    {
        QTest::mouseClick(m_window->breq_stock, Qt::LeftButton);
        QCOMPARE(m_capture->last().name, QStringLiteral("listado10.rpt"));
        QCOMPARE(linesWith(m_capture->lastText(), {"Rubro:", "Leche", "Pan", "Cola", "Agua", "Jabon", "TOTAL"}),
                 QStringList({"Rubro: Todos", "Rubro: Almacen", "Leche 6 5 30,00", "Pan 5 10 50,00", "Rubro: Bebidas",
                              "Cola 1,5 -2 -3,00", "Rubro: Limpieza", "Jabon 3 4 12,00",
                              "TOTAL EN MERCADERIA 17 89,00"}));
        choose(m_window->crub, QStringLiteral("Limpieza"));
        QTest::mouseClick(m_window->breq_stock, Qt::LeftButton);
        // Limpieza alone gives a single data row.
        QCOMPARE(m_capture->last().dataRows, 1);
    }

    void finalClose()
    {
        typeDate(m_window->tfecha5, QStringLiteral("01122026"));
        typeDate(m_window->tfecha6, QStringLiteral("02122026"));
        QTest::mouseClick(m_window->b_req_cierre_final, Qt::LeftButton);
        // A good close shows only one box, an Information box titled OKA.
        QCOMPARE(m_responder->shown().size(), 1);
        const Shown oka = m_responder->shown().first();
        QCOMPARE(oka.title, QStringLiteral("OKA"));
        QCOMPARE(oka.text, QStringLiteral("El Reporte se ha calculado correctamente."));
        QCOMPARE(oka.icon, qvn::MsgIcon::Information);
        // In the work table, id 1 holds purchases from suppliers, 80,25, and id 2 the cancelled
        // sales, 17. There is one id 3 row per category with its sales, Almacen 21 and Bebidas
        // 7,8, the same totals as the sales detail over these days.
        QCOMPARE(tableRows(kFinalClose),
                 QStringList({"1| |80,25|Compra de Mercaderia a Proveedores||", "2| ||Ventas Anuladas|17|",
                              "3|Almacen||Ventas en el Periodo||21", "3|Bebidas||Ventas en el Periodo||7,8"}));
        QCOMPARE(m_capture->last().name, QStringLiteral("listado06.rpt"));
        // The printed sales total adds the category rows: 21,00 + 7,80 = 28,80.
        QCOMPARE(linesWith(m_capture->lastText(), {"Proveedores", "Ventas Anuladas", "Ventas en", "TOTALES"}),
                 QStringList({"Compra de Mercaderia a Proveedores 80,25", "Ventas Anuladas 17,00",
                              "Ventas en el Periodo Almacen 21,00", "Ventas en el Periodo Bebidas 7,80",
                              "TOTALES 80,25 17,00 28,80"}));
    }

    // An invalid date in a range: the date message and nothing else.
    void invalidDates_data()
    {
        // Only the named box gets the impossible date 31/02/2005; the other boxes keep today.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("button");
        QTest::newRow("sales, first day") << "tfecha1" << "b_requerir";
        QTest::newRow("sales, last day") << "tfecha2" << "b_requerir";
        QTest::newRow("cancellations") << "tfecha4" << "b_requerir2";
        QTest::newRow("final close, first day") << "tfecha5" << "b_req_cierre_final";
        QTest::newRow("final close, last day") << "tfecha6" << "b_req_cierre_final";
    }

    void invalidDates()
    {
        QFETCH(QString, box);
        QFETCH(QString, button);
        // A row left from an earlier close must still be the only row afterwards, so an invalid
        // date neither clears nor fills the table.
        exec(QStringLiteral("INSERT INTO reporte_cierre_final (id, detalle) VALUES ('9', 'anterior')"));
        typeDate(m_window->findChild<QLineEdit *>(box), QStringLiteral("31022005"));
        QTest::mouseClick(m_window->findChild<QPushButton *>(button), Qt::LeftButton);
        QCOMPARE(m_responder->texts(), QStringList({kDateMessage}));
        QCOMPARE(m_responder->shown().first().kind, QStringLiteral("error_box"));
        QCOMPARE(m_capture->count(), 0);
        QCOMPARE(tableRows(kFinalClose), QStringList({"9|||anterior||"}));
    }

    void aFailedFinalCloseShowsOneErrorAndNoReport()
    {
        typeDate(m_window->tfecha5, QStringLiteral("01122026"));
        typeDate(m_window->tfecha6, QStringLiteral("02122026"));
        QTest::mouseClick(m_window->b_req_cierre_final, Qt::LeftButton);
        // The table as left by a successful close over 01/12 to 02/12.
        const QStringList before = tableRows(kFinalClose);
        // Messages and captures are reset so the checks below count only the second request.
        m_responder->clear();
        m_capture = std::make_unique<ReportCapture>();
        // The trigger aborts only rows with id '3', so the new close can fail after writing its
        // earlier rows. The table must still equal before.
        execTrigger(QStringLiteral("CREATE TRIGGER broken BEFORE INSERT ON reporte_cierre_final WHEN NEW.id = '3' "
                                   "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
        // Only the first day moves, to 01/11/2026, so the new close covers a different range.
        typeDate(m_window->tfecha5, QStringLiteral("01112026"));
        QTest::mouseClick(m_window->b_req_cierre_final, Qt::LeftButton);
        QCOMPARE(m_responder->shown().size(), 1);
        QCOMPARE(m_responder->shown().first().kind, QStringLiteral("error_box"));
        QVERIFY(m_responder->texts().first().contains(QStringLiteral("disco lleno")));
        QCOMPARE(m_capture->count(), 0);
        // The failed close leaves the earlier close's rows exactly as they were.
        QCOMPARE(tableRows(kFinalClose), before);
    }

    void theFinalCloseOnPaper()
    {
        // The temporary folder is removed when the test ends; with the capture released, the click
        // runs with only pdf in place.
        QTemporaryDir folder;
        ReportsToPdf pdf(folder.path());
        m_capture.reset();
        typeDate(m_window->tfecha5, QStringLiteral("01122026"));
        typeDate(m_window->tfecha6, QStringLiteral("02122026"));
        QTest::mouseClick(m_window->b_req_cierre_final, Qt::LeftButton);
        QCOMPARE(pdf.files().size(), 1);
        const QString text = pdfText(pdf.files().first());
        QVERIFY2(text.contains(QStringLiteral("CIERRE DE CAJA FINAL")), qPrintable(text));
        // simplified folds the PDF's spacing, so the totals line compares as one run of words.
        QVERIFY2(text.simplified().contains(QStringLiteral("TOTALES 80,25 17,00 28,80")), qPrintable(text));
    }

    void salirCloses()
    {
        // boton_volver rejects the dialog exactly once and prints nothing.
        QSignalSpy rejected(m_window.get(), &QDialog::rejected);
        QTest::mouseClick(m_window->boton_volver, Qt::LeftButton);
        QCOMPARE(rejected.count(), 1);
        QCOMPARE(m_capture->count(), 0);
    }
};

QTEST_MAIN(ReporteVentasTest)
#include "reporte_ventas_test.moc"
