// The cash-close totals: the range bounds, the orders, the seller filter,
// closes of deleted categories and sellers still counted, bad dates, and
// the printed report read back from its PDF file; a real close of a real
// sale agrees with the report.
#include <QApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <memory>

#include "data/cash_close.h"
#include "db/connection.h"
#include "db/errors.h"
#include "platform/regional.h"
#include "reports/Totalizadoras_Grilla.h"
#include "widgets/error_box.h"
#include "support/fixture.h"
#include "support/grocery_shop.h"
#include "support/report_capture.h"
#include "support/report_window_driver.h"
#include "support/responder.h"
#include "support/ticket_rows.h"

using namespace qvn::test;

// Checks the window that lists cash-box closes for a date range: the grid rows, their order, the
// seller filter, the placeholders for deleted categories and sellers, and the report printed to
// PDF. Every test starts in init from the same seven closes, placed on and around 5 March 2026 so
// the range bounds can be tested, and opens its own window afterwards with open(). requerir types
// both dates and presses the request button, and rows() reads the grid back as
// "category|seller|amount|date" strings. The last test makes a close through the real close
// routine and reads it back.
class TotalizadorasTest : public QObject {
    Q_OBJECT

    GroceryShopRun m_shop;
    // Built per test by open(), after the data it will show.
    std::unique_ptr<Totalizadoras_Grilla> m_window;
    // Ids taken from the database; Almacen is taken to be category 1.
    int m_ana = 0, m_luis = 0, m_pepe = 0;
    int m_almacen = 0, m_bebidas = 0, m_limpieza = 0;

    // Writes one close row straight into the table, bypassing the close routine, with its values
    // bound as parameters.
    void close(int seller, int category, double amount, const QString &when)
    {
        exec(QStringLiteral("INSERT INTO Totalizadora_Cierre (vendedor_id, rubro_id, monto, fecha_cierre) "
                            "VALUES (?, ?, ?, ?)"),
             {seller, category, amount, when});
    }
    void open()
    {
        m_window = std::make_unique<Totalizadoras_Grilla>();
        m_window->show();
    }
    void requerir(const QString &from, const QString &to)
    {
        typeDate(m_window->tfecha1, from);
        typeDate(m_window->tfecha2, to);
        QTest::mouseClick(m_window->b_requerir, Qt::LeftButton);
    }
    // Joins the grid's first four columns. A close at midnight shows its date alone, for example
    // "05/03/2026".
    QStringList rows() const
    {
        QStringList out;
        for (int r = 0; r < m_window->Grilla->rowCount(); ++r)
            out << QStringList{m_window->Grilla->text(r, 0), m_window->Grilla->text(r, 1),
                               m_window->Grilla->text(r, 2), m_window->Grilla->text(r, 3)}
                       .join(QLatin1Char('|'));
        return out;
    }

private slots:
    void init()
    {
        // start() readies the shop and returns Ana's seller id.
        m_ana = m_shop.start();
        m_almacen = 1;
        // A lower-case "bebidas" next to "Limpieza" lets the category order show whether letter
        // case is ignored.
        m_bebidas = addCategory(QStringLiteral("bebidas"), 0);
        m_limpieza = addCategory(QStringLiteral("Limpieza"), 0);
        // The quote in Luis's full name tests the seller filter on quoted text.
        m_luis = addUser(QStringLiteral("luis"), QStringLiteral("luis"), 2, QStringLiteral("Luis D'Angelo"));
        m_pepe = addUser(QStringLiteral("pepe"), QStringLiteral("pepe"), 2, QStringLiteral("Pepe Viejo"),
                         QStringLiteral("No"));
        // Four closes sit on the edges of 5 March. 23:59:59 the day before and 00:00:00 the day
        // after fall outside it; 00:00:00 and 23:59:59 of the day itself fall inside.
        close(m_ana, m_almacen, 100, QStringLiteral("2026-03-04 23:59:59"));
        close(m_ana, m_almacen, 50.5, QStringLiteral("2026-03-05 00:00:00"));
        close(m_ana, m_bebidas, 20, QStringLiteral("2026-03-05 00:00:00"));
        close(m_luis, m_limpieza, 80, QStringLiteral("2026-03-05 13:30:00"));
        close(m_pepe, m_bebidas, 7.25, QStringLiteral("2026-03-05 23:59:59"));
        close(m_luis, m_almacen, 999, QStringLiteral("2026-03-06 00:00:00"));
        // Read month first, 05/03/2026 would mean 3 May, so this close would appear if the date's
        // parts were swapped.
        close(m_ana, m_almacen, 555, QStringLiteral("2026-05-03 12:00:00"));   // 3 May
    }

    void cleanup()
    {
        m_window.reset();
        m_shop.end();
    }

    void opensEmpty()
    {
        open();
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Consultas por Cierres de Caja"));
        // The grid stays empty until a request is made; the first order option and all sellers are
        // the defaults.
        QCOMPARE(m_window->Grilla->rowCount(), 0);
        QVERIFY(m_window->o1->isChecked());
        QCOMPARE(m_window->cvend->currentText(), QStringLiteral("Todos"));
    }

    void rangesOrdersAndSellers_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("seller");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QStringList>("expected");
        const QString day = QStringLiteral("05/03/2026");
        // Ordered by date: Ana's two midnight closes first, then 13:30, then 23:59:59.
        QTest::newRow("by date, both bounds") << day << day << "Todos" << "o1"
            << QStringList{"Almacen|Ana Paz|50,5|05/03/2026", "bebidas|Ana Paz|20|05/03/2026",
                           "Limpieza|Luis D'Angelo|80|05/03/2026 13:30:00",
                           "bebidas|Pepe Viejo|7,25|05/03/2026 23:59:59"};
        // Largest amount first: 80, 50,5, 20 and 7,25.
        QTest::newRow("largest first") << day << day << "Todos" << "o2"
            << QStringList{"Limpieza|Luis D'Angelo|80|05/03/2026 13:30:00", "Almacen|Ana Paz|50,5|05/03/2026",
                           "bebidas|Ana Paz|20|05/03/2026", "bebidas|Pepe Viejo|7,25|05/03/2026 23:59:59"};
        // With case ignored, "bebidas" sorts between "Almacen" and "Limpieza"; a case-sensitive
        // order would put it last.
        QTest::newRow("by category, case ignored") << day << day << "Todos" << "o3"
            << QStringList{"Almacen|Ana Paz|50,5|05/03/2026", "bebidas|Ana Paz|20|05/03/2026",
                           "bebidas|Pepe Viejo|7,25|05/03/2026 23:59:59",
                           "Limpieza|Luis D'Angelo|80|05/03/2026 13:30:00"};
        QTest::newRow("one seller") << day << day << "Ana Paz" << "o1"
            << QStringList{"Almacen|Ana Paz|50,5|05/03/2026", "bebidas|Ana Paz|20|05/03/2026"};
        // Across March Luis has 80 and 999; the 999 close at midnight on 6 March shows its date
        // alone.
        QTest::newRow("a seller with a quote") << "01/03/2026" << "31/03/2026" << "Luis D'Angelo" << "o1"
            << QStringList{"Limpieza|Luis D'Angelo|80|05/03/2026 13:30:00", "Almacen|Luis D'Angelo|999|06/03/2026"};
        QTest::newRow("a day without closes") << "10/03/2026" << "10/03/2026" << "Todos" << "o1" << QStringList{};
        // A reversed range gives no rows and shows no box.
        QTest::newRow("start after end") << "06/03/2026" << "05/03/2026" << "Todos" << "o1" << QStringList{};
    }
    void rangesOrdersAndSellers()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, seller);
        QFETCH(QString, option);
        QFETCH(QStringList, expected);
        open();
        // pick fails when the seller is not in the list, which stops the test here.
        QVERIFY(pick(m_window->cvend, seller));
        choose(m_window->findChild<QRadioButton *>(option));
        requerir(from, to);
        QCOMPARE(rows(), expected);
        QVERIFY(m_shop.responder->shown().isEmpty());
    }

    void deletedCategoriesAndSellersStillCount()
    {
        exec(QStringLiteral("DELETE FROM Rubros WHERE rubro_id = ?"), {m_limpieza});
        exec(QStringLiteral("DELETE FROM Usuarios WHERE vendedor_id = ?"), {m_pepe});
        open();
        requerir(QStringLiteral("05/03/2026"), QStringLiteral("05/03/2026"));
        QCOMPARE(m_window->Grilla->rowCount(), 4);
        // The deleted category shows as "Sin Rubro", and the deleted seller as "Vendedor" followed
        // by the id.
        QCOMPARE(rows()[2], QStringLiteral("Sin Rubro|Luis D'Angelo|80|05/03/2026 13:30:00"));
        QCOMPARE(rows()[3], QStringLiteral("bebidas|Vendedor %1|7,25|05/03/2026 23:59:59").arg(m_pepe));
        // The day's sum is 50,5 + 20 + 80 + 7,25 = 157,75.
        QCOMPARE(m_window->Grilla->sum(QStringLiteral("monto")), 157.75);
    }

    void aBadDateShowsTheMessageOnly()
    {
        open();
        // A good request comes first, so the grid holds four rows that the bad request must not
        // clear.
        requerir(QStringLiteral("05/03/2026"), QStringLiteral("05/03/2026"));
        // The capture starts after the good request, so it counts only what follows.
        ReportCapture capture;
        requerir(QStringLiteral("31/02/2005"), QStringLiteral("05/03/2026"));
        QTest::mouseClick(m_window->bPrint, Qt::LeftButton);
        const QString message =
            QStringLiteral("Error al introducir una fecha. La fecha ingresada no es valida. Intentelo nuevamente.");
        // The bad start date gives the message twice: once for the request and once for the print.
        QCOMPARE(m_shop.responder->texts(), (QStringList{message, message}));
        QCOMPARE(m_window->Grilla->rowCount(), 4);
        QCOMPARE(capture.count(), 0);
    }

    void aFailedRefreshKeepsTheRows()
    {
        open();
        requerir(QStringLiteral("05/03/2026"), QStringLiteral("05/03/2026"));
        // Renaming the table makes the next refresh's query fail.
        exec(QStringLiteral("ALTER TABLE Totalizadora_Cierre RENAME TO fuera"));
        QTest::mouseClick(m_window->b_requerir, Qt::LeftButton);
        QCOMPARE(m_window->Grilla->rowCount(), 4);
        const auto boxes = m_shop.responder->shownOf(QStringLiteral("error_box"));
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes[0].text.startsWith(
            QStringLiteral("Se Produjo un Error en el Modulo<ListadoProductos.ActualizoGrilla>. Descripcion:")));
        // No busy cursor is left behind after the error.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void printsToAPdfFileThatReadsBack()
    {
        // Printed reports land as PDF files under this test's folder.
        ReportsToPdf pdf(m_shop.env->root() + QStringLiteral("/pdf"));
        open();
        typeDate(m_window->tfecha1, QStringLiteral("05/03/2026"));
        typeDate(m_window->tfecha2, QStringLiteral("05/03/2026"));
        choose(m_window->o2);
        // The dates are typed but no request is made before printing.
        QTest::mouseClick(m_window->bPrint, Qt::LeftButton);
        QCOMPARE(m_window->Grilla->rowCount(), 0);   // the print leaves the grid alone
        QCOMPARE(pdf.files().size(), 1);
        const QString text = pdfText(pdf.files().first());
        QVERIFY2(text.contains(QStringLiteral("INFORME DE CIERRE DE CAJA")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Del 05/03/2026 al 05/03/2026, Vendedor: Todos")));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("Fecha de Cierre +Vendedor +Rubro +Total Facturado"))));
        const int limpieza = int(text.indexOf(QStringLiteral("Limpieza")));
        const int almacen = int(text.indexOf(QStringLiteral("Almacen")));
        // Limpieza (80) coming before Almacen shows that the print uses the largest-first option
        // too.
        QVERIFY(limpieza > 0 && almacen > limpieza);   // largest first
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("05/03/2026 23:59:59 +Pepe Viejo +bebidas +7,25"))));
        // The printed total matches the day's sum of 157,75.
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("TOTAL +157,75"))));
    }

    void aRealCloseAgreesWithTheReport()
    {
        // Only the close made below is left to find.
        exec(QStringLiteral("DELETE FROM Totalizadora_Cierre"));
        const QDateTime now = QDateTime::currentDateTime();
        // A ticket 30 seconds before the close: bread 2 × 5 and milk 1 × 6, 16 in all.
        addTicket(false, 1, 1, m_ana, qvn::dbDateTime(now.addSecs(-30)), {{kBread, 2, 5, 5, 0}, {kMilk, 1, 6, 6, 0}});
        qvn::SessionState state;
        state.usuario_id = QString::number(m_ana);
        state.lang = 1;
        QVERIFY(qvn::closeCashBox(state, now).ok());
        open();
        // No dates are typed, so the boxes' starting range must cover the close just made.
        QTest::mouseClick(m_window->b_requerir, Qt::LeftButton);
        QCOMPARE(m_window->Grilla->rowCount(), 1);
        QCOMPARE(m_window->Grilla->text(0, 0), QStringLiteral("Almacen"));
        QCOMPARE(m_window->Grilla->text(0, 1), QStringLiteral("Ana Paz"));
        // Both products end up in one Almacen row of 10 + 6 = 16.
        QCOMPARE(m_window->Grilla->text(0, 2), QStringLiteral("16"));
    }
};

QTEST_MAIN(TotalizadorasTest)
#include "totalizadoras_test.moc"
