// The sales list over a large archive: 1,000,000 archived sale headers over
// 1,000 days (about 30,000 in one month) and 2,000 open ones, 10 sellers.
// Times the window's "Requerir" for one month (grid filled and counted),
// for every seller and for one, and prints the medians.
//
//   cmake -S . -B build-bench -G Ninja -DQVN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-bench --target sales_list_bench && build-bench/sales_list_bench [runs]
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "data/Funciones.h"
#include "db/errors.h"
#include "db/transaction.h"
#include "platform/regional.h"
#include "reports/ListadoVentas.h"
#include "reports/report_grid.h"
#include "support/fixture.h"
#include "support/report_window_driver.h"

namespace {

constexpr int kArchived = 1000000;
constexpr int kOpen = 2000;
constexpr int kDays = 1000;
constexpr int kSellers = 10;
const QDate kFirstDay(2024, 1, 1);

void fill()
{
    for (int s = 1; s <= kSellers; ++s)
        qvn::test::addUser(QStringLiteral("v%1").arg(s), QStringLiteral("v"), 2, QStringLiteral("Vendedor %1").arg(s));
    // Both insert loops run inside one transaction, committed once at the end, so the million rows
    // are not written one commit at a time.
    qvn::Transaction t;
    QSqlQuery archived(qvn::g_db());
    archived.prepare(QStringLiteral("INSERT INTO ventas_historico (venta_id, pedido_id, vendedor_id, fecha_venta, "
                                    "Total_Factura, Total_Costo) VALUES (?, ?, ?, ?, ?, ?)"));
    // Integer division: 1000 × 86400 / 1000000 = 86 s between archived sales, so they span about
    // 995 days at about 1,004 a day.
    const qint64 secondsPerSale = qint64(kDays) * 86400 / kArchived;
    const QDateTime start(kFirstDay, QTime(0, 0));
    for (int i = 1; i <= kArchived; ++i) {
        archived.addBindValue(i);
        archived.addBindValue(i);
        // vendedor_id cycles through 2 to 11, so each seller gets a tenth of the rows.
        archived.addBindValue(2 + i % kSellers);
        archived.addBindValue(qvn::dbDateTime(start.addSecs(qint64(i) * secondsPerSale)));
        archived.addBindValue(10.0 + i % 97);
        archived.addBindValue(6.0 + i % 53);
        if (!archived.exec())
            qFatal("cannot fill ventas_historico");
    }
    QSqlQuery open(qvn::g_db());
    open.prepare(QStringLiteral("INSERT INTO ventas (pedido_id, vendedor_id, fecha_venta, Total_Factura, "
                                "Total_Costo) VALUES (?, ?, ?, ?, ?)"));
    // The open sales start on day 1000 at 08:00, 10 s apart, so all 2,000 fall within that one day
    // and outside the timed month.
    const QDateTime last(kFirstDay.addDays(kDays), QTime(8, 0));
    for (int i = 1; i <= kOpen; ++i) {
        open.addBindValue(kArchived + i);
        open.addBindValue(2 + i % kSellers);
        open.addBindValue(qvn::dbDateTime(last.addSecs(i * 10)));
        open.addBindValue(12.5);
        open.addBindValue(7.0);
        if (!open.exec())
            qFatal("cannot fill ventas");
    }
    if (!t.commit())
        qFatal("cannot commit the sales");
    // Refreshes the planner's statistics over the filled tables before any query is timed.
    QSqlQuery(qvn::g_db()).exec(QStringLiteral("ANALYZE"));
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    // Takes a copy so the caller's order stays; with an even count it returns the upper of the two
    // middle values (4 runs give index 2).
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A non-numeric or zero argument becomes 1 run through atoi and max; with no argument, 9 runs.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    // Any reported error aborts the benchmark rather than waiting on a dialog.
    qvn::setErrorReporter([](const QString &m) { qFatal("%s", qPrintable(m)); });

    qvn::test::Environment env;
    env.freshDatabase();
    QElapsedTimer fillTimer;
    fillTimer.start();
    fill();
    std::printf("filled %d archived and %d open sale headers in %.1f s\n", kArchived, kOpen,
                fillTimer.nsecsElapsed() / 1e9);

    // Days 400 to 429 inclusive, 30 days, hold only archived sales, about 30,000 of them.
    const QDate from = kFirstDay.addDays(400);
    const QDate to = from.addDays(29);
    for (const char *seller : {"Todos", "Vendedor 3"}) {
        std::vector<double> ms;
        int rows = 0;
        for (int r = 0; r < runs; ++r) {
            // A fresh window each run, so no grid state from the previous run carries over.
            ListadoVentas window;
            window.show();
            qvn::test::typeDate(window.tfecha1, qvn::dateText(from));
            qvn::test::typeDate(window.tfecha2, qvn::dateText(to));
            qvn::test::pick(window.cvend, QString::fromLatin1(seller));
            QElapsedTimer timer;
            // Only the click and the row count are timed; showing the window and typing the
            // filters are left out.
            timer.start();
            window.b_requerir->click();
            // The row count printed is the one from the last run.
            rows = window.Grilla->rowCount();
            ms.push_back(timer.nsecsElapsed() / 1e6);
        }
        std::printf("sales list, one month, %s: %d rows, median %.1f ms, min %.1f ms, max %.1f ms over %d runs\n",
                    seller, rows, median(ms), *std::min_element(ms.begin(), ms.end()),
                    *std::max_element(ms.begin(), ms.end()), runs);
    }
    return 0;
}
