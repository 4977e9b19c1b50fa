// The same work on the shop's file and on a PostgreSQL server, in one run:
// storing a sale of 20 lines, a scan in the sale window (and its look-up
// alone), a name search over
// 100,000 products and the sales list over 100,000 sales of one month.
// Prints the median and spread of each on both engines and their ratio.
//
// The server is the one libpq's environment names, for instance a
// throwaway one: pg_virtualenv build/server_bench [rounds] (PGHOST set to
// the socket directory inside it to measure over the local socket).
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <cstdio>
#include <map>
#include <string>

#include "catalogue.h"
#include "data/Funciones.h"
#include "search/name_index_folder.h"
#include "data/products.h"
#include "db/transaction.h"
#include "data/venta.h"
#include "platform/regional.h"
#include "reports/ListadoVentas.h"
#include "reports/report_grid.h"
#include "sale/dravel.h"
#include "stats.h"
#include "support/fixture.h"
#include "support/report_window_driver.h"
#include "support/responder.h"

namespace {

// Besides sizing the catalogue, this bounds the random codes the scan and look-up draw:
// bench::kFirstCode plus 0 to kProducts - 1.
constexpr int kProducts = 100000;
// Also the least number of rows the sales list must show, or the run stops.
constexpr int kSales = 100000;
// Lines in each stored sale; the sale window's account is also restarted after every kLines scans.
constexpr int kLines = 20;
const QDate kMonth(2026, 3, 1);

using Results = std::map<std::string, bench::Spread>;

// Writes kSales archived sales with ids 1 to kSales, all by seller 1: the invoice total cycles
// through 10 to 106 and the cost through 6 to 58.
void fillSales()
{
    // One transaction, so the 100,000 inserts are committed once rather than row by row.
    qvn::Transaction t;
    QSqlQuery archived(qvn::g_db());
    archived.prepare(QStringLiteral("INSERT INTO ventas_historico (venta_id, pedido_id, vendedor_id, fecha_venta, "
                                    "Total_Factura, Total_Costo) VALUES (?, ?, ?, ?, ?, ?)"));
    const QDateTime start(kMonth, QTime(8, 0));
    for (int i = 1; i <= kSales; ++i) {
        archived.addBindValue(i);
        archived.addBindValue(i);
        archived.addBindValue(1);
        // Sales are 25 s apart from 08:00 on the month's first day: 100,000 × 25 s is about 28.9
        // days, so every sale falls inside the one month the sales list asks for.
        archived.addBindValue(qvn::dbDateTime(start.addSecs(qint64(i) * 25)));
        archived.addBindValue(10.0 + i % 97);
        archived.addBindValue(6.0 + i % 53);
        if (!archived.exec())
            qFatal("cannot fill ventas_historico");
    }
    if (!t.commit())
        qFatal("cannot commit the sales");
    // Refreshes the planner's statistics so the timed queries are planned against the full tables;
    // its result is not checked.
    QSqlQuery(qvn::g_db()).exec(QStringLiteral("ANALYZE"));
}

// Runs `work` rounds + 3 times with r from -3 upward and keeps only the times where r >= 0.
template <typename Work>
bench::Spread timed(int rounds, Work work)
{
    std::vector<double> ms;
    for (int r = -3; r < rounds; ++r) {   // 3 rounds of warm-up
        QElapsedTimer t;
        t.start();
        work(r);
        if (r >= 0)
            ms.push_back(t.nsecsElapsed() / 1e6);
    }
    return bench::spread(ms);
}

// Builds a fresh database, catalogue and sales on each call; main calls it once per engine. The
// map's keys must be the same on both calls, because main looks up each file key in the server's
// results with at().
Results measure(int rounds)
{
    Results out;
    qvn::test::Environment env;
    env.freshDatabase();
    qvn::test::Responder responder;
    qvn::SessionState &session = qvn::session();
    session.lang = 1;
    session.cant_por = 5;
    session.conf_desc = 1;
    bench::fillCatalogue(0, kProducts);
    fillSales();

    QList<qvn::SaleLineValues> lines;
    for (int i = 0; i < kLines; ++i)
        lines << qvn::SaleLineValues{bench::kFirstCode + i, QStringLiteral("Producto %1").arg(i), 2,
                                      qvn::Money::fromCents(1050), qvn::Money::fromCents(945)};
    out["store a sale of 20 lines"] = timed(rounds * 5, [&](int) {
        if (!qvn::data::storeSale(lines, QStringLiteral("1")))
            qFatal("the sale was not stored");
    });

    {
        dravel sale;
        sale.show();
        QRandomGenerator random(7);
        out["scan one code in the sale window"] = timed(rounds * 10, [&](int r) {
            // r starts at -3, and r % kLines is 0 only at 0, 20, 40 and so on. The three warm-up
            // scans therefore stay in the first account.
            if (r % kLines == 0)
                sale.reinicio_cuenta2();
            // The fixed seed makes both engines scan the same sequence of codes; the look-up below
            // does the same with seed 11.
            QTest::keyClicks(sale.tcodigo, QString::number(bench::kFirstCode + random.bounded(kProducts)));
            QTest::keyClick(sale.tcodigo, Qt::Key_Return);
        });
    }

    {
        QRandomGenerator random(11);
        out["look up one code (the scan's statement alone)"] = timed(rounds * 10, [&](int) {
            const QString code = QString::number(bench::kFirstCode + random.bounded(kProducts));
            if (!qvn::data::productWithDiscount(code))
                qFatal("the product look-up failed");
        });
    }

    qvn::productsByName(QStringLiteral("xyz"));   // the file builds its name index once
    // Waits at most 3600 × 1000 ms, one hour, so the searches below run against a finished index.
    qvn::NameIndexFolder::instance()->wait(3600 * 1000);
    // Counting rows makes each search read all of its result rather than just the first row.
    int found = 0;
    const QStringList texts{QStringLiteral("yerba"), QStringLiteral("cafe"), QStringLiteral("ñoq"),
                            QStringLiteral("jabon suave"), QStringLiteral("za")};
    out["name search (5 texts)"] = timed(rounds, [&](int) {
        for (const QString &text : texts) {
            QSqlQuery q = qvn::productsByName(text);
            while (q.next())
                ++found;
        }
    });

    {
        out["sales list of one month (100,000 rows)"] = timed(rounds, [&](int) {
            ListadoVentas window;
            window.show();
            qvn::test::typeDate(window.tfecha1, qvn::dateText(kMonth));
            // From the month's first day to its last, which is the day before the next month
            // starts.
            qvn::test::typeDate(window.tfecha2, qvn::dateText(kMonth.addMonths(1).addDays(-1)));
            qvn::test::pick(window.cvend, QStringLiteral("Todos"));
            window.b_requerir->click();
            if (window.Grilla->rowCount() < kSales)
                qFatal("the sales list shows %d rows", window.Grilla->rowCount());
        });
    }
    // Any message shown during the run means a step went wrong, so the figures are discarded.
    if (!responder.shown().isEmpty())
        qFatal("unexpected message: %s", qPrintable(responder.texts().join(QStringLiteral(" | "))));
    return out;
}

}  // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // At least 3 measured rounds, so the 10th and 90th percentiles come from more than one sample.
    const int rounds = argc > 1 ? std::max(3, atoi(argv[1])) : 20;
    if (qEnvironmentVariableIsEmpty("PGHOST") && qEnvironmentVariableIsEmpty("PGPORT"))
        qFatal("no server: run it as  pg_virtualenv %s", argv[0]);
    // The file is measured first with the variable unset, then the server with it set to 1.
    qunsetenv("QVN_TEST_SERVER");
    const Results file = measure(rounds);
    qputenv("QVN_TEST_SERVER", "1");
    const Results server = measure(rounds);
    std::printf("%d products, %d archived sales; median (p10, p90) in ms\n", kProducts, kSales);
    std::printf("%-42s %28s %28s %7s\n", "", "file", "server", "ratio");
    // std::map iterates in key order, so the rows print alphabetically by title; the ratio is the
    // server's median over the file's.
    for (const auto &[what, f] : file) {
        const bench::Spread s = server.at(what);
        std::printf("%-42s %8.3f (%7.3f, %7.3f) %8.3f (%7.3f, %7.3f) %7.2f\n", what.c_str(), f.median, f.p10, f.p90,
                    s.median, s.p10, s.p90, s.median / f.median);
    }
    return 0;
}
