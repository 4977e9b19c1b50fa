// The statements and work-table refills behind the general sales report and
// the various reports, on a few days of archived sales.
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include "data/Funciones.h"
#include "db/errors.h"
#include "data/general_sales_report.h"
#include "data/various_reports.h"
#include "platform/regional.h"
#include "support/fixture.h"
#include "support/stored_text.h"
#include "support/triggers.h"
#include "support/sales_archive.h"
#include "widgets/shown.h"

using namespace qvn::test;

namespace {

// Renders each row of a statement that has no bound values as shown text, with fields joined by
// '|', so whole work tables can be compared.
QStringList tableRows(const QString &select)
{
    return rowsOf(select, {}, shownText);
}

// Dates default to December 2026, the month of the archived sales; day(1, 1) is 1 January 2026, a
// month with no activity.
QDate day(int d, int m = 12, int y = 2026)
{
    return QDate(y, m, d);
}

// Ordered by rowid so the rows compare in the order the refill inserted them.
const QString kFinalClose = QStringLiteral(
    "SELECT id, rubro_desc, monto_pro, detalle, monto_anu, monto_ven FROM reporte_cierre_final ORDER BY rowid");

// Makes every insert into a work table fail from now on.
void breakInserts(const QString &table)
{
    // The trigger aborts every insert with the message disco lleno, which the refill-failure test
    // then looks for in the reported error.
    execTrigger(QStringLiteral("CREATE TRIGGER broken_%1 BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'disco lleno'); END")
                    .arg(table));
}

}  // namespace

class SalesReportsDataTest : public QObject {
    Q_OBJECT

    Environment *m_env = nullptr;
    // Ids of the archive's sellers and categories, used both to build expected rows and as
    // filters.
    SalesArchive m_shop;
    // Holds every message passed to the error reporter installed in init; tests expect it to be
    // empty or to hold exactly one entry.
    QStringList m_errors;

private slots:
    void init()
    {
        // A new Environment and a fresh database before each test, so work tables refilled or
        // triggers added by one test never carry into the next.
        m_env = new Environment;
        m_env->freshDatabase();
        m_errors.clear();
        qvn::setErrorReporter([this](const QString &m) { m_errors << m; });
        m_shop = addSalesArchive();
    }

    void cleanup()
    {
        delete m_env;
        m_env = nullptr;
    }

    void salesDetailCoversWholeDaysByCategoryAndCode()
    {
        const QString ana = QString::number(m_shop.ana), beto = QString::number(m_shop.beto);
        // Rows run by category, then by product code, and amounts use a decimal comma. The last
        // field is quantity times price, e.g. 3 × 1,5 = 4,5 for Cola. Both days of the range are
        // covered whole.
        QCOMPARE(rowsOf(qvn::salesDetailSql(day(1), day(2), std::nullopt), shownText),
                 QStringList({"2|5|7790001000012|Pan|10|14,5|Almacen|" + ana + "|10",
                              "1|5|7790001000012|Pan|10|5|Almacen|" + ana + "|5",
                              "1|6|7790001000029|Leche|5|9,3|Almacen|" + beto + "|6",
                              "3|1,5|7790002000011|Cola|-2|14,5|Bebidas|" + ana + "|4,5",
                              "3|1,1|7790002000028|Agua|0|9,3|Bebidas|" + beto + "|3,3"}));
        // Filtering by seller keeps only Beto's two rows of day 1.
        QCOMPARE(rowsOf(qvn::salesDetailSql(day(1), day(1), qint64(m_shop.beto)), shownText),
                 QStringList({"1|6|7790001000029|Leche|5|9,3|Almacen|" + beto + "|6",
                              "3|1,1|7790002000028|Agua|0|9,3|Bebidas|" + beto + "|3,3"}));
        // A range that ends before it starts gives no rows rather than an error.
        QVERIFY(rowsOf(qvn::salesDetailSql(day(3), day(2), std::nullopt), shownText).isEmpty());
    }

    void cancellationsFollowTheCancellationDayAndWhoCancelled()
    {
        // A cancellation counts by the day it was made, the fifth field, not by the sale's day:
        // the sale of 30 November cancelled on 3 December appears only once the range reaches the
        // 3rd. The seller filter matches the person in the last field.
        QCOMPARE(rowsOf(qvn::cancellationsSql(day(1), day(2), std::nullopt), shownText),
                 QStringList({"2026-12-01 09:00:00|1|5|90|2026-12-02 08:00:00|Pan|Ana Paz",
                              "2026-12-01 12:00:00|2|12|91|2026-12-01 12:30:00|Leche|Beto Gil"}));
        QCOMPARE(rowsOf(qvn::cancellationsSql(day(1), day(3), qint64(m_shop.beto)), shownText),
                 QStringList({"2026-12-01 12:00:00|2|12|91|2026-12-01 12:30:00|Leche|Beto Gil",
                              "2026-11-30 18:00:00|1|1,5|92|2026-12-03 09:00:00|Cola|Beto Gil"}));
    }

    void idleStockListsEveryNonZeroStock()
    {
        const QString a = QString::number(m_shop.almacen), b = QString::number(m_shop.bebidas),
                      l = QString::number(m_shop.limpieza);
        // The last field is price times stock, 6 × 5 = 30 for Leche. Cola's negative stock of -2
        // is listed, giving -3, while Agua, at a stock of 0, is left out.
        QCOMPARE(rowsOf(qvn::idleStockSql(std::nullopt), shownText),
                 QStringList({"Leche|6|5|" + a + "|Almacen|30", "Pan|5|10|" + a + "|Almacen|50",
                              "Cola|1,5|-2|" + b + "|Bebidas|-3", "Jabon|3|4|" + l + "|Limpieza|12"}));
        QCOMPARE(rowsOf(qvn::idleStockSql(qint64(m_shop.bebidas)), shownText), QStringList({"Cola|1,5|-2|" + b + "|Bebidas|-3"}));
    }

    void finalCloseTotalsThePeriod()
    {
        QVERIFY(qvn::shown(qvn::CalculoCierreFinal(day(1), day(2))));
        // Row 1 holds the period's purchases and row 2 its cancellations, 5 + 12 = 17. Then comes
        // one row 3 per category with its sales: Almacen 10 + 5 + 6 = 21, Bebidas 4,5 + 3,3 = 7,8.
        QCOMPARE(tableRows(kFinalClose),
                 QStringList({"1| |80,25|Compra de Mercaderia a Proveedores||",
                              "2| ||Ventas Anuladas|17|",
                              "3|Almacen||Ventas en el Periodo||21",
                              "3|Bebidas||Ventas en el Periodo||7,8"}));
        // The report's own statement reads back exactly the rows the refill stored.
        QCOMPARE(tableRows(qvn::finalCloseSql().sql), tableRows(kFinalClose));
        QVERIFY(m_errors.isEmpty());
    }

    // Two category names that differ only in case are two categories,
    // listed as written (capitals first), on the file and on a server alike.
    void categoryNamesAreGroupedAndSortedAsWritten()
    {
        // Renaming Bebidas to almacen makes two names that differ only in case; mid(2) below skips
        // the two fixed rows.
        exec(QStringLiteral("UPDATE Rubros SET descripcion = 'almacen' WHERE rubro_id = ?"), {m_shop.bebidas});
        QVERIFY(qvn::shown(qvn::CalculoCierreFinal(day(1), day(2))));
        QCOMPARE(tableRows(kFinalClose).mid(2), QStringList({"3|Almacen||Ventas en el Periodo||21",
                                                             "3|almacen||Ventas en el Periodo||7,8"}));
        QStringList categories;
        for (const QString &row : rowsOf(qvn::salesDetailSql(day(1), day(2), std::nullopt), shownText))
            categories << row.section(QLatin1Char('|'), 6, 6);
        QCOMPARE(categories, QStringList({"Almacen", "Almacen", "Almacen", "almacen", "almacen"}));
    }

    void finalCloseOfAnEmptyPeriodHasTwoEmptyRows()
    {
        // January holds no archived activity, so only the two fixed rows remain, with empty
        // amounts and no row 3.
        QVERIFY(qvn::shown(qvn::CalculoCierreFinal(day(1, 1), day(31, 1))));
        QCOMPARE(tableRows(kFinalClose), QStringList({"1| ||Compra de Mercaderia a Proveedores||",
                                                       "2| ||Ventas Anuladas||"}));
    }

    void aSecondFinalCloseReplacesTheFirst()
    {
        QVERIFY(qvn::shown(qvn::CalculoCierreFinal(day(1), day(2))));
        // The second refill covers only 3 December and the earlier rows are gone, leaving the Cola
        // cancellation of 1,5 and the Bebidas sales of 1,5.
        QVERIFY(qvn::shown(qvn::CalculoCierreFinal(day(3), day(3))));
        QCOMPARE(tableRows(kFinalClose), QStringList({"1| ||Compra de Mercaderia a Proveedores||",
                                                       "2| ||Ventas Anuladas|1,5|",
                                                       "3|Bebidas||Ventas en el Periodo||1,5"}));
    }

    void salesTotalsShowTheAmountTheyStandFor()
    {
        const int mix = addCategory(QStringLiteral("Varios"), 0);
        addProduct(1001, QStringLiteral("Uno"), 6, mix, 1);
        addProduct(1002, QStringLiteral("Dos"), 1.1, mix, 1);
        addProduct(1003, QStringLiteral("Tres"), 1.5, mix, 1);
        // The lines sum to 1 × 6 + 3 × 1,1 − 3 × 1,5 = 4,8, with the negative line subtracting;
        // the report must show 4,8 and no floating-point remainder.
        addTicket(true, 40, 40, m_shop.ana, QStringLiteral("2026-10-05 11:00:00"),
                  {{1001, 1, 6, 6, 0}, {1002, 3, 1.1, 1.1, 0}, {1003, -3, 1.5, 1.5, 0}});
        QVERIFY(qvn::shown(qvn::CalculoCierreFinal(day(5, 10), day(5, 10))));
        QCOMPARE(tableRows(QStringLiteral("SELECT rubro_desc, monto_ven FROM reporte_cierre_final WHERE id = '3'")),
                 QStringList({"Varios|4,8"}));
    }

    void dayParts_data()
    {
        QTest::addColumn<QString>("d");
        QTest::addColumn<QString>("m");
        QTest::addColumn<QString>("y");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("picked") << "5" << "3" << "2005" << QDate(2005, 3, 5);
        QTest::newRow("typed with blanks and zeros") << " 05 " << "03" << "2026" << QDate(2026, 3, 5);
        // A date that cannot exist gives no date at all rather than one rolled over into the next
        // month.
        QTest::newRow("31 February") << "31" << "2" << "2005" << QDate();
        QTest::newRow("29 February of a leap year") << "29" << "2" << "2024" << QDate(2024, 2, 29);
        QTest::newRow("month 13") << "1" << "13" << "2005" << QDate();
        // Each part must be a plain integer, so SQL fragments, an empty part or a decimal all give
        // no date.
        QTest::newRow("SQL in the month") << "3" << "3 or 1=1" << "2005" << QDate();
        QTest::newRow("SQL in the year") << "3" << "3" << "2005) OR (1=1" << QDate();
        QTest::newRow("empty day") << "" << "3" << "2005" << QDate();
        QTest::newRow("decimal day") << "1,5" << "3" << "2005" << QDate();
    }

    void dayParts()
    {
        QFETCH(QString, d);
        QFETCH(QString, m);
        QFETCH(QString, y);
        QFETCH(QDate, expected);
        const std::optional<QDate> got = qvn::dayFromParts(d, m, y);
        // A missing result becomes an invalid QDate, which is what the rejected rows expect.
        QCOMPARE(got.value_or(QDate()), expected);
    }

    void daySalesOfOneDay()
    {
        const QString ana = QString::number(m_shop.ana);
        QCOMPARE(rowsOf(qvn::daySalesSql(day(1), qint64(m_shop.ana)), shownText),
                 QStringList({"2|5|7790001000012|Pan|10|14,5|Almacen|" + ana + "|10",
                              "3|1,5|7790002000011|Cola|-2|14,5|Bebidas|" + ana + "|4,5"}));
        // Without a seller filter, all four rows of day 1 come back, one fewer than the two-day
        // detail.
        QCOMPARE(rowsOf(qvn::daySalesSql(day(1), std::nullopt), shownText).size(), 4);
    }

    void dayCancellationsFollowTheSaleDay()
    {
        // The work table gets the day-1 sales that were later cancelled, Pan and Leche. The Cola
        // cancelled on 3 December was sold on 30 November, so it is left out.
        QVERIFY(qvn::shown(qvn::ejecutoConsulta_Anu(day(1), std::nullopt)));
        QCOMPARE(rowsOf(qvn::dayCancellationsReportSql(), shownText),
                 QStringList({"7790001000012|Pan|1|5", "7790001000029|Leche|2|12"}));
        QVERIFY(qvn::shown(qvn::ejecutoConsulta_Anu(day(1), qint64(m_shop.beto))));
        // The second refill replaces the first, leaving only Beto's cancellation.
        QCOMPARE(rowsOf(qvn::dayCancellationsReportSql(), shownText), QStringList({"7790001000029|Leche|2|12"}));
    }

    void closingTotalsOfOneDay()
    {
        QVERIFY(qvn::shown(qvn::refillDayClosingTotals(day(1))));
        const QString a = QString::number(m_shop.ana), b = QString::number(m_shop.beto),
                      al = QString::number(m_shop.almacen), be = QString::number(m_shop.bebidas);
        // Totals are per seller and category, and the amounts match the day-1 detail: Ana 10 and
        // 4,5, Beto 6 and 3,3.
        QCOMPARE(rowsOf(qvn::dayClosingTotalsReportSql(), shownText),
                 QStringList({"2026-12-01 20:00:00|Ana Paz|Almacen|10|" + a + "|" + al,
                              "2026-12-01 20:00:00|Ana Paz|Bebidas|4,5|" + a + "|" + be,
                              "2026-12-01 23:59:59|Beto Gil|Almacen|6|" + b + "|" + al,
                              "2026-12-01 23:59:59|Beto Gil|Bebidas|3,3|" + b + "|" + be}));
    }

    void productTotalsOfARange()
    {
        QVERIFY(qvn::shown(qvn::ejecutoConsulta3(day(1), day(2))));
        // Quantities are summed per product over the range, so Pan's two sales of 2 and 1 give 3.
        QCOMPARE(rowsOf(qvn::rangeProductTotalsReportSql(), shownText),
                 QStringList({"7790001000012|Pan|3|5", "7790001000029|Leche|1|6", "7790002000011|Cola|3|1,5",
                              "7790002000028|Agua|3|1,1"}));
    }

    // A refill that fails halfway leaves the work table as it was and shows
    // one error.
    void aFailedRefillKeepsThePreviousRows_data()
    {
        QTest::addColumn<QString>("table");
        // Index into the test's refills array; two rows share reporte_producto_dia, filled by
        // different refills.
        QTest::addColumn<int>("which");
        QTest::newRow("final close") << "reporte_cierre_final" << 0;
        QTest::newRow("day cancellations") << "reporte_producto_dia" << 1;
        QTest::newRow("closing totals") << "Reporte_Totalizadora_Cierre" << 2;
        QTest::newRow("product totals") << "reporte_producto_dia" << 3;
    }

    void aFailedRefillKeepsThePreviousRows()
    {
        QFETCH(QString, table);
        QFETCH(int, which);
        const std::function<bool()> refills[] = {
            [] { return qvn::shown(qvn::CalculoCierreFinal(day(1), day(2))); },
            [] { return qvn::shown(qvn::ejecutoConsulta_Anu(day(1), std::nullopt)); },
            [] { return qvn::shown(qvn::refillDayClosingTotals(day(1))); },
            [] { return qvn::shown(qvn::ejecutoConsulta3(day(1), day(2))); },
        };
        // The first refill must succeed and leave rows, or an unchanged table afterwards would
        // prove nothing.
        QVERIFY(refills[which]());
        const QStringList before = tableRows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
        QVERIFY(!before.isEmpty());
        breakInserts(table);
        // Once inserts are broken the refill must fail. The earlier rows must stay in place, and
        // exactly one error must be reported, carrying the fixed prefix and the trigger's message.
        QVERIFY(!refills[which]());
        QCOMPARE(tableRows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table)), before);
        QCOMPARE(m_errors.size(), 1);
        QVERIFY(m_errors.first().startsWith(
            QStringLiteral("Error ejecutando un SQL, comuniqueselo al Administrador del Sistema. Linea de Error: ")));
        QVERIFY(m_errors.first().contains(QStringLiteral("disco lleno")));
    }
};

QTEST_GUILESS_MAIN(SalesReportsDataTest)
#include "sales_reports_data_test.moc"
