// The start of the program up to its main window on the screen, with a
// year's file (1,000,000 products and 200,000 archived sales, each with a
// line) beside the same start with an empty database, both in one run: the
// file in the system's cache (a till that starts again) and, where the
// system lets us drop it, read from the disk. The aim: the year's file
// starts within 1.3 times the empty one. Also the first sale stored right
// after the window shows (the whole-file check still reading the file in the
// background) and the time that check takes.
//
// Measured on the shared build machine (154 MB file, 7 rounds): to the main
// window 5.9 ms against 6.5 ms empty in the cache (ratio 0.91), 7.5 against
// 8.1 ms from the disk (0.93); the first sale 14.8 ms (10.2 empty); the
// check ends 0.37 s after the start in the cache, 2.9 s from the disk.
//
//   cmake -S . -B build-bench -G Ninja -DQVN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-bench --target start_bench && build-bench/start_bench [rounds]
#include <QApplication>
#include <QFileInfo>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "catalogue.h"
#include "data/Funciones.h"
#include "db/connection.h"
#include "db/file/file_check.h"
#include "page_cache.h"
#include "shell/Central.h"
#include "support/responder.h"

namespace {

struct Start {
    double window = 0;      // to the main window shown
    double firstSale = 0;   // a sale stored right after
    double check = 0;       // until the whole-file check has ended
};

Start startOnce(qvn::test::Environment &env, const QString &path, int sale)
{
    qvn::test::endRun();
    env.writeDataSource(path);
    Start s;
    QElapsedTimer clock;
    clock.start();
    auto *central = new Central;
    central->show();
    if (!QTest::qWaitForWindowExposed(central) || !central->CONECTED_BD)
        qFatal("the start failed");
    s.window = clock.nsecsElapsed() / 1e6;
    const QElapsedTimer saleClock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    if (!EjecutoSQL(QStringLiteral("INSERT INTO ventas (venta_id, pedido_id, vendedor_id, fecha_venta, "
                                   "Total_Factura, Total_Costo) VALUES (?, ?, 1, '2026-12-13 09:00:00', 10, 6)"),
                    {sale, sale}))
        qFatal("the first sale failed");
    s.firstSale = saleClock.nsecsElapsed() / 1e6;
    while (qvn::fileCheckPending())
        QTest::qWait(1);
    s.check = clock.nsecsElapsed() / 1e6;
    central->close();
    delete central;
    qvn::test::endRun();
    return s;
}

void line(const char *what, const std::vector<double> &v, const std::vector<double> &floor)
{
    bench::Figures f;
    f.ms = v;
    f.floorMs = floor;
    bench::printTimes(what, f);
    std::printf("\n");
}

}  // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(3, atoi(argv[1])) : 7;
    qvn::test::Environment env;
    qvn::test::Responder responder;
    env.freshDatabase();
    const QString year = env.databasePath();
    bench::fillCatalogue(0, 1000000);
    {
        qvn::Transaction t;
        qvn::test::exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
            "INSERT INTO ventas_historico (venta_id, pedido_id, vendedor_id, fecha_venta, Total_Factura, Total_Costo) "
            "SELECT i, i, 1, datetime('2026-01-01', '+' || (i / 600) || ' days'), 10 + i % 90, 6 FROM n"));
        qvn::test::exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
            "INSERT INTO Pedido_historico (Pedido_ID, Producto_ID, Lote_ID, cantidad, importe, precio_momento, "
            "desc_momento, precio_costo) SELECT i, 7790000000000 + i * 5, 0, 1, 10, 10, 0, 6 FROM n"));
        t.commit();
    }
    qvn::test::endRun();
    const QString empty = env.root() + QStringLiteral("/vacia.db");
    if (!qvn::deliverDatabase(empty))
        qFatal("cannot deliver the empty database");
    std::printf("year's file %.1f MB, empty file %.1f MB, %d rounds\n", QFileInfo(year).size() / 1e6,
                QFileInfo(empty).size() / 1e6, rounds);

    int sale = 500000;
    std::vector<Start> warmYear, warmEmpty, coldYear, coldEmpty;
    bool cold = true;
    startOnce(env, year, ++sale);   // the first start of the process pays for loading Qt's pieces
    startOnce(env, empty, ++sale);
    for (int r = 0; r < rounds; ++r) {
        warmYear.push_back(startOnce(env, year, ++sale));
        warmEmpty.push_back(startOnce(env, empty, ++sale));
        if (cold && bench::dropFromCache(year) && bench::dropFromCache(empty)) {
            coldYear.push_back(startOnce(env, year, ++sale));
            bench::dropFromCache(empty);
            coldEmpty.push_back(startOnce(env, empty, ++sale));
        } else {
            cold = false;
        }
    }
    auto pick = [](const std::vector<Start> &v, double Start::*field) {
        std::vector<double> out;
        for (const Start &s : v)
            out.push_back(s.*field);
        return out;
    };
    std::printf("floor: the same start with an empty database; aim ratio <= 1.30\n");
    line("start to main window, in the cache", pick(warmYear, &Start::window), pick(warmEmpty, &Start::window));
    if (!coldYear.empty())
        line("start to main window, from the disk", pick(coldYear, &Start::window), pick(coldEmpty, &Start::window));
    line("first sale after the start, in the cache", pick(warmYear, &Start::firstSale),
         pick(warmEmpty, &Start::firstSale));
    if (!coldYear.empty())
        line("first sale after the start, from the disk", pick(coldYear, &Start::firstSale),
             pick(coldEmpty, &Start::firstSale));
    line("whole-file check ended (background)", pick(warmYear, &Start::check), pick(warmEmpty, &Start::check));
    if (!coldYear.empty())
        line("whole-file check ended, from the disk", pick(coldYear, &Start::check), pick(coldEmpty, &Start::check));
    return 0;
}
