// The product window on a shop of 100,000 products (or the number given,
// from 1,000 on), as a user drives it: the window opened (built, its
// categories loaded, its grid filled with the rows a screen shows and the
// product count shown), then the scroll bar dragged to a far row at once,
// Ctrl+End and Ctrl+Home, and, once the window has been open a second, the
// scroll bar dragged to another far row; each until the rows are painted.
// The keys of the block starts come in the background as they would for a
// user (nothing here waits for them); how long they take to come is timed
// apart. Each figure is measured three ways: on an idle computer, with
// every processor kept busy by other threads, and while the program's own
// check of the whole file runs.
// Prints the median, the 10th and 90th percentiles, the floor (the same 256
// rows read on the index directly on SQLite, from the key of the row before
// them) and the aim.
//
//   build-bench/product_window_bench 1000000 [rounds]
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "data/Funciones.h"
#include "db/file/file_check.h"
#include "data/session.h"
#include "merchandise/Agregar_Productos.h"
#include "widgets/product_pages.h"
#include "memory.h"
#include "raw_floor.h"
#include "stats.h"
#include "support/fixture.h"
#include "support/responder.h"

namespace {

// 256 rows of the product list read straight from SQLite, from the key of
// the row before them (the description and the code), on its index.
class JumpFloor : public qvn::bench::RawFloor {
public:
    explicit JumpFloor(const QString &path)
        : RawFloor(path)
    {
        // (Every product here has its category: the key is found on the
        // index alone.)
        prepare(m_key, "SELECT descripcion, Producto_ID FROM Productos INDEXED BY productos_descripcion "
                       "ORDER BY descripcion, Producto_ID LIMIT 1 OFFSET ?");
        prepare(m_rows, "SELECT p.Producto_ID, p.descripcion, p.precio, p.Rubro_ID, p.cant, p.codigo_alternativo, "
                        "p.cant_promo, p.precio_promo FROM Productos p INNER JOIN Rubros r ON p.Rubro_ID = "
                        "r.rubro_id WHERE (p.descripcion, p.Producto_ID) > (?, ?) ORDER BY p.descripcion, "
                        "p.Producto_ID LIMIT 256");
    }

    // The key of the row before a position of the list (found once, outside
    // the timing); false when the list has no such row.
    bool keyBefore(int position)
    {
        sqlite3_bind_int(m_key, 1, std::max(0, position - 1));
        const bool found = sqlite3_step(m_key) == SQLITE_ROW;
        if (found) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_key, 0));
            m_description = text ? text : "";
            m_code = sqlite3_column_int64(m_key, 1);
        }
        sqlite3_reset(m_key);
        return found;
    }

    void read()
    {
        sqlite3_bind_text(m_rows, 1, m_description.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(m_rows, 2, m_code);
        while (sqlite3_step(m_rows) == SQLITE_ROW)
            for (int c = 0; c < 8; ++c)
                sqlite3_column_text(m_rows, c);
        sqlite3_reset(m_rows);
    }

private:
    sqlite3_stmt *m_key = nullptr;
    sqlite3_stmt *m_rows = nullptr;
    std::string m_description;
    sqlite3_int64 m_code = 0;
};

// Other programs keeping every processor busy while it lives.
class BusyProcessors {
public:
    explicit BusyProcessors(bool on)
    {
        if (!on)
            return;
        const unsigned n = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < n; ++i)
            m_threads.emplace_back([this] {
                volatile double x = 1;
                while (!m_stop.load(std::memory_order_relaxed))
                    for (int k = 0; k < 10000; ++k)
                        x = x * 1.0000001 + 1e-9;
            });
    }
    ~BusyProcessors()
    {
        m_stop = true;
        for (std::thread &t : m_threads)
            t.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

enum class Load { Idle, Busy, FileCheck };
const char *const kLoadNames[] = {"idle", "every processor busy", "file check running"};

void print(const char *what, const bench::Figures &f, double aim)
{
    bench::printTimes(what, f);
    if (aim > 0)
        std::printf("  [aim %.0f ms: %s]", aim, bench::spread(f.ms).median <= aim ? "met" : "MISSED");
    std::printf("\n");
}

void runEvents(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int products = argc > 1 ? std::max(1000, atoi(argv[1])) : 100000;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : (products >= 1000000 ? 5 : 9);
    qvn::test::Environment env;
    env.freshDatabase();
    qvn::test::Responder responder;
    qvn::session().lang = 1;
    QList<int> categories;
    for (int c = 0; c < 30; ++c)
        categories << qvn::test::addCategory(QStringLiteral("Rubro %1").arg(c), c % 15);
    qvn::test::exec(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM c WHERE x < ? - 1) "
                                   "INSERT INTO Productos SELECT 7790000000000 + x * 7, 'Producto ' || ((x * 7919) % ?) "
                                   "|| ' ' || x, 1 + (x % 500) * 0.25, ? + x % 30, x % 40, NULL, 0, 0 FROM c"),
                    {products, products, categories.first()});
    qvn::test::exec(QStringLiteral("ANALYZE"));
    qvn::stopFileCheck();   // the one the opening started
    JumpFloor floor(env.databasePath());
    const long idle = bench::residentKb();
    std::printf("product window on %d products, %d rounds each way, %u processors; idle program %ld MB\n", products,
                rounds, std::max(1u, std::thread::hardware_concurrency()), idle / 1024);

    // A far row for each drag: spread over the list, never the same twice.
    int drags = 0;
    const auto farRow = [&] { return int((qint64(++drags) * 7919 * 8191 + products / 3) % products); };
    long peak = 0;
    for (Load load : {Load::Idle, Load::Busy, Load::FileCheck}) {
        bench::Figures open, cold, end, home, warm, keys;
        for (int round = -1; round < rounds; ++round) {   // 1 round of warm-up
            BusyProcessors busy(load == Load::Busy);
            if (load == Load::FileCheck)
                qvn::checkFileInBackground(env.databasePath());
            bench::resetPeak();
            QElapsedTimer sinceOpen;
            sinceOpen.start();
            Agregar_Productos *window = nullptr;
            const double opened = bench::elapsedMs([&] {
                window = new Agregar_Productos;
                window->resize(1200, 800);
                window->show();
                QCoreApplication::processEvents();   // laid out and painted once
            });
            if (window->ltotal->text() != QString::number(products) || window->Adodc1->rowCount() != products) {
                std::fprintf(stderr, "the window did not list the products (%s)\n", qPrintable(window->ltotal->text()));
                return 1;
            }
            QTableView *grid = window->DataGrid1;
            QScrollBar *bar = grid->verticalScrollBar();
            const auto dragTo = [&](int row, double *floorMs) {
                if (floor.keyBefore(row))
                    *floorMs = bench::elapsedMs([&] { floor.read(); });
                return bench::elapsedMs([&] {
                    bar->setValue(std::min(row, bar->maximum()));
                    QCoreApplication::processEvents();
                });
            };
            const auto key = [&](Qt::Key k) {
                return bench::elapsedMs([&] {
                    QTest::keyClick(grid, k, Qt::ControlModifier);
                    QCoreApplication::processEvents();
                });
            };
            double coldFloor = 0, endFloor = 0, warmFloor = 0;
            const double toCold = dragTo(farRow(), &coldFloor);
            const double toEnd = key(Qt::Key_End);
            if (floor.keyBefore(products - 256))
                endFloor = bench::elapsedMs([&] { floor.read(); });
            const double toHome = key(Qt::Key_Home);
            runEvents(std::max<int>(0, 1000 - int(sinceOpen.elapsed())));
            const double toWarm = dragTo(farRow(), &warmFloor);
            delete window;
            // The keys alone: a window opened and left to wait for them.
            sinceOpen.restart();
            window = new Agregar_Productos;
            window->resize(1200, 800);
            window->show();
            QCoreApplication::processEvents();
            while (!window->Adodc1->keysComplete() && sinceOpen.elapsed() < 60000) {
                QCoreApplication::processEvents();
                QThread::msleep(1);
            }
            const double keysIn = sinceOpen.nsecsElapsed() / 1e6;
            peak = std::max(peak, bench::peakKb() - idle);
            delete window;
            qvn::stopFileCheck();
            if (round >= 0) {
                open.add(opened, 0, 0);
                cold.add(toCold, coldFloor, 0);
                end.add(toEnd, endFloor, 0);
                home.add(toHome, endFloor, 0);
                warm.add(toWarm, warmFloor, 0);
                keys.add(keysIn, 0, 0);
            }
        }
        open.floorMs.clear();
        keys.floorMs.clear();
        std::printf("-- %s\n", kLoadNames[int(load)]);
        print("open the window (grid filled, count shown)", open, 0);
        print("drag to a far row, just opened", cold, 300);
        print("Ctrl+End (rows painted)", end, 50);
        print("Ctrl+Home (rows painted)", home, 50);
        print("drag to a far row, open 1 s", warm, 100);
        print("every block start's key in, from the opening", keys, load == Load::Idle ? 500 : 0);
    }
    std::printf("peak resident memory above the idle program: %ld MB\n", peak / 1024);
    return 0;
}
