// The opening of the database file and the check of the whole file
// (SQLite's quick_check), which runs after the start in the background, at
// 1,000,000 products: the time of the opening and of the check alone, the
// file already in the system's cache (a till that starts again) and, where
// the system lets us drop its cache, read from the disk. start_bench
// measures the start to the main window against an empty database.
//
//   cmake -S . -B build-bench -G Ninja -DQVN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-bench --target open_check_bench && build-bench/open_check_bench [rounds]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "catalogue.h"
#include "db/connection.h"
#include "db/file/damage.h"
#include "page_cache.h"

namespace {

constexpr qint64 kProducts = 1000000;

double ms(const QElapsedTimer &clock)
{
    return clock.nsecsElapsed() / 1e6;
}

void print(const char *what, const std::vector<double> &times)
{
    const bench::Spread s = bench::spread(times);
    std::printf("%-34s median %8.1f ms   p10 %8.1f   p90 %8.1f\n", what, s.median, s.p10, s.p90);
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(3, atoi(argv[1])) : 7;
    qvn::test::Environment env;
    env.freshDatabase();
    bench::fillCatalogue(0, kProducts);
    const QString path = env.databasePath();
    qvn::closeDatabase();   // checkpointed: the whole catalogue is in the file
    std::printf("%lld products, file %.1f MB\n", kProducts, QFileInfo(path).size() / 1e6);

    std::vector<double> open, check, coldOpen;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer clock;
        clock.start();
        if (!qvn::openDatabase(path, QString()))
            qFatal("cannot open the catalogue");
        open.push_back(ms(clock));
        {
            QSqlDatabase db = qvn::g_db();
            clock.restart();
            if (const qvn::Done whole = qvn::checkWholeFile(db); !whole)
                qFatal("the catalogue is damaged: %s", qPrintable(whole.failure));
            check.push_back(ms(clock));
        }
        qvn::closeDatabase();
        if (bench::dropFromCache(path)) {
            clock.restart();
            if (!qvn::openDatabase(path, QString()))
                qFatal("cannot open the catalogue");
            coldOpen.push_back(ms(clock));
            qvn::closeDatabase();
        }
    }
    print("opening, file in the cache", open);
    print("quick_check alone, in the cache", check);
    if (!coldOpen.empty())
        print("opening, file read from the disk", coldOpen);
    return 0;
}
