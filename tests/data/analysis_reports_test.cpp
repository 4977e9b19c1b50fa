// The statements of the profit, employee-activity and stock-tracking reports
// run on a closed week of a small shop.
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include "data/Funciones.h"
#include "data/analysis_reports.h"
#include "platform/regional.h"
#include "support/archive_sales.h"
#include "support/fixture.h"
#include "support/stored_text.h"

using namespace qvn::test;

namespace {

// Runs the statement's SQL with its bound values and lists the result's column names in order, so
// a test can pin the names the grids read by.
QStringList columnsOf(const qvn::Statement &s)
{
    QSqlQuery q = qvn::Statement::run(s.sql, s.values);
    QStringList out;
    for (int i = 0; i < q.record().count(); ++i)
        out << q.record().fieldName(i);
    return out;
}

// Every test day is a day of the one fixed month that holds the archive shop's closed week; d is
// the day number.
QDate day(int d) { return QDate(2026, 12, d); }

}  // namespace

// Each test starts on a fresh database with the archive shop added in init; cleanup deletes the
// Environment so nothing carries over to the next test.
class AnalysisReportsTest : public QObject {
    Q_OBJECT
    Environment *env = nullptr;
    ArchiveShop shop;

private slots:
    void init()
    {
        env = new Environment;
        env->freshDatabase();
        shop = addArchiveShop();
    }
    void cleanup()
    {
        delete env;
        env = nullptr;
    }

    // Each expected row reads time|product|charged|cost|profit|seller in the shop's number text,
    // with a decimal comma. The profit is charged minus cost, so the rice line, 3,3 charged
    // against 4,5 cost, shows a loss of -1,2.
    void profitLinesOfOneSeller_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<bool>("luis");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("rows");

        const QString a1 = QStringLiteral("2026-12-01 09:15:00|Agua|8|2|6|Ana Paz");
        const QString r1 = QStringLiteral("2026-12-01 09:15:00|Arroz|3,3|4,5|-1,2|Ana Paz");
        const QString a4 = QStringLiteral("2026-12-02 11:00:00|Agua|4|1|3|Ana Paz");
        const QString a3 = QStringLiteral("2026-12-02 23:59:59|Agua|6|1,5|4,5|Ana Paz");
        const QString g3 = QStringLiteral("2026-12-02 23:59:59|Gaseosa|1,85|1,1|0,75|Ana Paz");
        const QString y4 = QStringLiteral("2026-12-02 11:00:00|Producto eliminado|4|2|2|Ana Paz");
        // The deleted product's line stays; the open sale never shows.
        QTest::newRow("by date") << 1 << 2 << false << int(qvn::ProfitOrder::Fecha)
                                 << QStringList{a1, r1, a4, y4, a3, g3};
        // Ascending by the amount charged: 1,85, 3,3, 4, 4, 6 and 8.
        QTest::newRow("by amount charged") << 1 << 2 << false << int(qvn::ProfitOrder::Monto)
                                           << QStringList{g3, r1, a4, y4, a3, a1};
        // By product description, and by time within one product: the three water lines come first
        // and the deleted product's line comes last.
        QTest::newRow("by product") << 1 << 2 << false << int(qvn::ProfitOrder::Producto)
                                    << QStringList{a1, a4, a3, r1, g3, y4};
        // A range of one day runs up to 23:59:59 of that day, so the line at that second is in.
        QTest::newRow("last day up to 23:59:59") << 2 << 2 << false << int(qvn::ProfitOrder::Fecha)
                                                 << QStringList{a4, y4, a3, g3};
        // The second seller's sale at 00:00:00 of day 3 belongs to day 3, so a range ending on day
        // 2 leaves it out.
        QTest::newRow("other seller, midnight is the next day")
            << 1 << 2 << true << int(qvn::ProfitOrder::Fecha)
            << QStringList{QStringLiteral("2026-12-01 10:00:00|Gaseosa|8,2|4,4|3,8|Luis D'Angelo")};
        // A range starting on day 3 takes that same sale in from 00:00:00.
        QTest::newRow("first day from 00:00:00") << 3 << 3 << true << int(qvn::ProfitOrder::Fecha)
            << QStringList{QStringLiteral("2026-12-03 00:00:00|Arroz|3,1|1,5|1,6|Luis D'Angelo")};
        // A start after the end gives an empty list, not a failure.
        QTest::newRow("start after end") << 3 << 1 << true << int(qvn::ProfitOrder::Fecha) << QStringList{};
    }
    void profitLinesOfOneSeller()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(bool, luis);
        QFETCH(int, order);
        QFETCH(QStringList, rows);
        // The luis column picks the shop's second seller, otherwise the first. The order travels
        // through the data table as an int and is cast back to ProfitOrder.
        const auto s = qvn::profitBySeller(day(first), day(last), luis ? shop.luis : shop.ana,
                                           qvn::ProfitOrder(order));
        // Each line ends with its own number (for a grid read by key), left out here.
        QStringList shown = rowsOf(s, shownText);
        // section(…, 0, 5) keeps the first six fields and drops the seventh.
        for (QString &r : shown)
            r = r.section(QLatin1Char('|'), 0, 5);
        QCOMPARE(shown, rows);
        // Checked apart from the rows, because the row text above drops the last column.
        QCOMPARE(columnsOf(s), (QStringList{QStringLiteral("Fecha_venta"), QStringLiteral("Descripcion"),
                                           QStringLiteral("Total_Facturado"), QStringLiteral("Total_Costos"),
                                           QStringLiteral("Ganancia"), QStringLiteral("nomyape"),
                                           QStringLiteral("linea")}));
    }

    // Rows read day|time|amount|user|movement. The day field is the day's start at 00:00:00, and
    // the time is HH:mm kept apart from it.
    void employeeActivity_data()
    {
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("user");   // 0 everybody, 1 Ana
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("rows");

        const QString anaIn = QStringLiteral("2026-12-01 00:00:00|09:00|0|Ana Paz|Ingreso al Sistema");
        const QString luisIn = QStringLiteral("2026-12-01 00:00:00|09:55|0|Luis D'Angelo|Ingreso al Sistema");
        const QString anaClose = QStringLiteral("2026-12-01 00:00:00|18:30|11,3|Ana Paz|Cierre de Caja");
        const QString luisClose = QStringLiteral("2026-12-01 00:00:00|19:05|8,2|Luis D'Angelo|Cierre de Caja");
        const QString admin = QStringLiteral("2026-12-02 00:00:00|10:40|0|Administrador|Intervencion del Administrador");
        const QString cancel = QStringLiteral("2026-12-02 00:00:00|10:45|4,5|Ana Paz|Anulacion de Boleta");
        const QString late = QStringLiteral("2026-12-03 00:00:00|00:05|15,85|Ana Paz|Cierre de Caja");
        QTest::newRow("by date") << 2 << 0 << int(qvn::ActivityOrder::Fecha)
                                 << QStringList{anaIn, luisIn, anaClose, luisClose, admin, cancel};
        // Descending by amount: 11,3, 8,2 and 4,5, then the three movements of 0.
        QTest::newRow("largest amounts first") << 2 << 0 << int(qvn::ActivityOrder::Monto)
                                               << QStringList{anaClose, luisClose, cancel, anaIn, luisIn, admin};
        // Alphabetical by movement name, so the cancellation comes before the cash closes and the
        // log-ins.
        QTest::newRow("by movement") << 2 << 0 << int(qvn::ActivityOrder::Movimiento)
                                     << QStringList{cancel, anaClose, luisClose, anaIn, luisIn, admin};
        // With the range ending on day 3, the close at 00:05 of that day is in, and only the first
        // seller's movements show.
        QTest::newRow("one user, last day included") << 3 << 1 << int(qvn::ActivityOrder::Fecha)
                                                     << QStringList{anaIn, anaClose, cancel, late};
    }
    void employeeActivity()
    {
        QFETCH(int, last);
        QFETCH(int, user);
        QFETCH(int, order);
        QFETCH(QStringList, rows);
        // A user of 0 passes no user, which lists everybody.
        const std::optional<qint64> who = user ? std::optional<qint64>(shop.ana) : std::nullopt;
        QCOMPARE(rowsOf(qvn::employeeActivity(day(1), day(last), who, qvn::ActivityOrder(order)), shownText), rows);
    }

    // Rows read product code|units|day|seller, one row per product, day and seller, with the day
    // in day/month/year form.
    void stockTrackingSummary_data()
    {
        QTest::addColumn<int>("seller");   // 0 everybody, 2 Luis
        QTest::addColumn<qint64>("product");   // 0 every product
        QTest::addColumn<QStringList>("rows");
        // Units are summed per day: the two water lines of 2 and 3 on day 2 give the 5.
        QTest::newRow("everything") << 0 << qint64(0)
            << QStringList{QStringLiteral("7790001|4|01/12/2026|Ana Paz"), QStringLiteral("7790001|5|02/12/2026|Ana Paz"),
                           QStringLiteral("7790002|4|01/12/2026|Luis D'Angelo"),
                           QStringLiteral("7790002|1|02/12/2026|Ana Paz"), QStringLiteral("7790003|3|01/12/2026|Ana Paz"),
                           QStringLiteral("7790003|1|03/12/2026|Luis D'Angelo"),
                           QStringLiteral("7790009|1|02/12/2026|Ana Paz")};
        QTest::newRow("one product") << 0 << kAgua
            << QStringList{QStringLiteral("7790001|4|01/12/2026|Ana Paz"), QStringLiteral("7790001|5|02/12/2026|Ana Paz")};
        // A seller of 2 stands for the second seller; only that seller's two rows remain.
        QTest::newRow("one seller") << 2 << qint64(0)
            << QStringList{QStringLiteral("7790002|4|01/12/2026|Luis D'Angelo"),
                           QStringLiteral("7790003|1|03/12/2026|Luis D'Angelo")};
        // A product id that matches nothing gives an empty list.
        QTest::newRow("unknown product") << 0 << qint64(123) << QStringList{};
    }
    void stockTrackingSummary()
    {
        QFETCH(int, seller);
        QFETCH(qint64, product);
        QFETCH(QStringList, rows);
        // The range is fixed at days 1 to 3; seller and product go in as empty optionals when they
        // are not chosen.
        const auto s = qvn::stockTrackingSummary(day(1), day(3), seller ? std::optional<qint64>(shop.luis) : std::nullopt,
                                                 product ? std::optional<qint64>(product) : std::nullopt);
        QCOMPARE(rowsOf(s, shownText), rows);
        QCOMPARE(columnsOf(s), (QStringList{QStringLiteral("producto_id"), QStringLiteral("cant"),
                                           QStringLiteral("fecha"), QStringLiteral("nomyape")}));
    }

    // Rows read time|login|units|code|description|stock|line number. They are ordered by product
    // code and then by time, with each sale line shown by itself rather than summed.
    void stockTrackingLines()
    {
        // The last field is the line's own number, in the order written.
        const QStringList all{
            QStringLiteral("2026-12-01 09:15:00|ana|4|7790001|Agua|30|1"),
            QStringLiteral("2026-12-02 11:00:00|ana|2|7790001|Agua|30|4"),
            QStringLiteral("2026-12-02 23:59:59|ana|3|7790001|Agua|30|6"),
            QStringLiteral("2026-12-01 10:00:00|luis|4|7790002|Gaseosa|12|3"),
            QStringLiteral("2026-12-02 23:59:59|ana|1|7790002|Gaseosa|12|7"),
            QStringLiteral("2026-12-01 09:15:00|ana|3|7790003|Arroz|7|2"),
            QStringLiteral("2026-12-03 00:00:00|luis|1|7790003|Arroz|7|8"),
            QStringLiteral("2026-12-02 11:00:00|ana|1|7790009|Producto eliminado||5")};
        QCOMPARE(rowsOf(qvn::stockTrackingLines(day(1), day(3), std::nullopt, std::nullopt), shownText), all);
        // One seller and one product over days 1 and 2 leave only the fourth line.
        QCOMPARE(rowsOf(qvn::stockTrackingLines(day(1), day(2), shop.luis, kGaseosa), shownText),
                 QStringList{all.at(3)});
        // The deleted product keeps its line, with no stock.
        QCOMPARE(rowsOf(qvn::stockTrackingLines(day(1), day(3), std::nullopt, kYerba), shownText), QStringList{all.at(7)});
    }

    // A value typed by a person is a bound value, never part of the statement.
    void typedValuesAreBound()
    {
        // All four statements are built with the first seller and the same two-day range, so the
        // same bound values are expected of each.
        for (const auto &s : {qvn::profitBySeller(day(1), day(2), shop.ana, qvn::ProfitOrder::Fecha),
                              qvn::employeeActivity(day(1), day(2), shop.ana, qvn::ActivityOrder::Monto),
                              qvn::stockTrackingSummary(day(1), day(2), shop.ana, kAgua),
                              qvn::stockTrackingLines(day(1), day(2), shop.ana, kAgua)}) {
            // Neither the year of the range nor the product id appears in the SQL text.
            QVERIFY(!s.sql.contains(QStringLiteral("2026")));
            QVERIFY(!s.sql.contains(QString::number(kAgua)));
            // The range is bound as the first day's start at 00:00:00 and the last day's end at
            // 23:59:59, which is how the whole last day is counted.
            QVERIFY(s.values.contains(QVariant(QStringLiteral("2026-12-01 00:00:00"))));
            QVERIFY(s.values.contains(QVariant(QStringLiteral("2026-12-02 23:59:59"))));
        }
    }
};

// QTEST_MAIN builds the test application and runs every private slot, each once per row of its
// _data slot.
QTEST_MAIN(AnalysisReportsTest)
#include "analysis_reports_test.moc"
