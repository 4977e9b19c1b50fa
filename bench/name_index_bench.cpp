// The name index on a catalogue without it and after another tool renamed
// 400,000 products, at 100,000 and at 1,000,000 products, while another
// till stores sales all along (a sale every few milliseconds, each waiting
// up to 5 s for the write lock as the program's writes do):
// - the first searches of 3 letters (their first 256 rows, as the grid
//   reads them) while the index is built or catches up in the background,
//   against the floor of the same search read on every row directly;
// - the whole building / catching up, against the floor of building the
//   same index in one statement on the SQLite C API with nobody else
//   writing;
// - the longest the upkeep held the write lock (aim: 100 ms), and the other
//   till's sales: their time beside the same sales with no upkeep running,
//   and how many failed (aim: none).
//
// Measured on the shared build machine at 1,000,000 products: the first
// search 2.0 ms; the building 27.7 s in 407 steps (bare build 14.2 s), lock
// held 16 ms median, 28 ms p90, 145 ms at the longest; the catching up after
// 400,000 renames 101 s in 1664 steps, 14 / 25 / 124 ms; searches meanwhile
// about 0.1-0.2 s; the other till's sales 2.9 ms median, none failed.
//
//   cmake -S . -B build-bench -G Ninja -DQVN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-bench --target name_index_bench && build-bench/name_index_bench
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <sqlite3.h>
#include <thread>
#include <vector>

#include "catalogue.h"
#include "search/name_index.h"
#include "search/name_index_folder.h"
#include "data/products.h"

namespace {

const QStringList kTexts = {"aceit", "ñoq", "jamó", "CAFE", "frances", "té fu", "azucar", "9999"};

// Another till selling: one sale a transaction, a few milliseconds apart.
class Till {
public:
    explicit Till(const QString &path)
        : m_thread([this, path] {
            sqlite3 *db = nullptr;
            sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
            sqlite3_busy_timeout(db, 5000);
            sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
            while (!m_stop.load()) {
                const qint64 sale = s_next++;
                const QByteArray sql =
                    QStringLiteral("BEGIN IMMEDIATE; INSERT INTO ventas (pedido_id, vendedor_id, fecha_venta, "
                                   "Total_Factura, Total_Costo) VALUES (%1, 1, '2026-03-02 10:00:00', 10, 6); "
                                   "INSERT INTO Pedido (Pedido_ID, Producto_ID, cantidad, importe, precio_momento, "
                                   "desc_momento, precio_costo) VALUES (%1, %2, 1, 10, 10, 0, 6); UPDATE Productos "
                                   "SET cant = cant - 1 WHERE Producto_ID = %2; COMMIT")
                        .arg(sale)
                        .arg(bench::kFirstCode + sale % 1000)
                        .toUtf8();
                QElapsedTimer clock;
                clock.start();
                const bool ok = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
                const double ms = clock.nsecsElapsed() / 1e6;
                if (!ok)
                    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                {
                    std::lock_guard<std::mutex> hold(m_lock);
                    m_times.push_back(ms);
                    m_failures += ok ? 0 : 1;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            sqlite3_close(db);
        })
    {
    }
    ~Till() { stop(); }
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    std::vector<double> times() const { return m_times; }
    int failures() const { return m_failures; }

private:
    static inline std::atomic<qint64> s_next{1000000};   // sale numbers, never the same twice
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_lock;
    std::vector<double> m_times;
    int m_failures = 0;
    std::thread m_thread;
};

// The first 256 rows of a search, as the search window's grid reads them.
double firstRows(const QString &text, qvn::NameSearch how)
{
    QElapsedTimer clock;
    clock.start();
    const qvn::Result<qvn::Statement> s = qvn::productsByNameSql(text, how);
    if (!s || !s->readBlock(0, 256))
        qFatal("search failed");
    return clock.nsecsElapsed() / 1e6;
}

// The bare building: the same index made in one statement on the C API.
double bareBuild()
{
    sqlite3 *db = bench::rawHandle();
    QElapsedTimer clock;
    clock.start();
    sqlite3_exec(db, "CREATE VIRTUAL TABLE temp.bare USING fts5(texto, content='', tokenize='trigram case_sensitive 1')",
                 nullptr, nullptr, nullptr);
    if (sqlite3_exec(db, "INSERT INTO temp.bare (rowid, texto) SELECT Producto_ID, qvn_fold(descripcion) FROM Productos",
                     nullptr, nullptr, nullptr)
        != SQLITE_OK)
        qFatal("bare build: %s", sqlite3_errmsg(db));
    const double ms = clock.nsecsElapsed() / 1e6;
    sqlite3_exec(db, "DROP TABLE temp.bare", nullptr, nullptr, nullptr);
    return ms;
}

void dropIndex()
{
    sqlite3 *db = bench::rawHandle();
    for (const char *sql : {"DROP TRIGGER IF EXISTS Productos_busqueda_antes_alta",
                            "DROP TRIGGER IF EXISTS Productos_busqueda_alta", "DROP TRIGGER IF EXISTS Productos_busqueda_baja",
                            "DROP TRIGGER IF EXISTS Productos_busqueda_antes_cambio",
                            "DROP TRIGGER IF EXISTS Productos_busqueda_cambio",
                            "DROP TABLE IF EXISTS Productos_busqueda_cambios", "DROP TABLE IF EXISTS Productos_busqueda_estado",
                            "DROP TABLE IF EXISTS Productos_busqueda"})
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Sales with nobody else writing: the till's floor.
std::vector<double> quietSales(const QString &path)
{
    Till till(path);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    till.stop();
    return till.times();
}

void upkeep(const char *title, const QString &path, double floorMs, const std::vector<double> &quiet)
{
    Till till(path);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    bench::Figures first, during;
    QElapsedTimer clock;
    clock.start();
    // The first search starts the upkeep; the next ones run while it works.
    for (int round = 0; round < 3; ++round) {
        for (const QString &t : kTexts) {
            const double every = firstRows(t, qvn::NameSearch::EveryRow);
            const double ours = firstRows(t, qvn::NameSearch::Indexed);
            (round == 0 && t == kTexts.first() ? first : during).add(ours, every, 0);
        }
    }
    qvn::NameIndexFolder *folder = qvn::NameIndexFolder::instance();
    if (!folder->wait(3600 * 1000))
        qFatal("the upkeep did not end");
    const double whole = clock.nsecsElapsed() / 1e6;
    till.stop();
    std::printf("%s\n", title);
    bench::printTimes("  the first search (its first 256 rows)", first);
    std::printf("\n");
    bench::printTimes("  searches while the upkeep runs", during);
    std::printf("\n");
    std::printf("  the whole upkeep %10.1f ms in %d steps   floor (bare one-statement build) %9.1f ms  ratio %.2f\n",
                whole, folder->steps(), floorMs, whole / floorMs);
    const bench::Spread holds = bench::spread(folder->holdsMs());
    std::printf("  write-lock hold of a step: median %.1f ms  p90 %.1f  longest %.1f ms   aim <= 100.0 ms\n",
                holds.median, holds.p90, folder->longestHoldMs());
    bench::Figures sales;
    sales.ms = till.times();
    sales.floorMs = quiet;
    bench::printTimes("  the other till's sales meanwhile", sales);
    std::printf("\n");
    const std::vector<double> times = till.times();
    std::printf("  the other till's longest sale %.1f ms; %zu sales, %d failed (aim 0)\n", *std::max_element(times.begin(), times.end()),
                times.size(), till.failures());
    // Searches with the index whole.
    bench::Figures after;
    for (int round = 0; round < 3; ++round)
        for (const QString &t : kTexts)
            after.add(firstRows(t, qvn::NameSearch::Indexed), firstRows(t, qvn::NameSearch::EveryRow), 0);
    bench::printTimes("  searches with the index whole", after);
    std::printf("\n");
}

void measure(qint64 products, const QString &path)
{
    const std::vector<double> quiet = quietSales(path);
    dropIndex();
    const double floorMs = bareBuild();
    upkeep(qPrintable(QStringLiteral("%1 products, no index yet").arg(products)), path, floorMs, quiet);
    // Another tool renames 400,000 products (at 100,000: 40 %).
    const qint64 renames = std::min<qint64>(400000, products * 2 / 5);
    {
        sqlite3 *tool = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &tool, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(tool, 5000);
        const QByteArray sql = QStringLiteral("UPDATE Productos SET descripcion = descripcion || ' nuevo' "
                                              "WHERE Producto_ID - %1 < %2")
                                   .arg(bench::kFirstCode)
                                   .arg(renames)
                                   .toUtf8();
        if (sqlite3_exec(tool, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            qFatal("renames: %s", sqlite3_errmsg(tool));
        sqlite3_close(tool);
    }
    upkeep(qPrintable(QStringLiteral("%1 products, after another tool renamed %2 of them").arg(products).arg(renames)),
           path, floorMs, quiet);
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    qvn::test::Environment env;
    env.freshDatabase();
    const QString path = env.databasePath();
    bench::fillCatalogue(0, 100000);
    measure(100000, path);
    bench::fillCatalogue(100000, 1000000);
    measure(1000000, path);
    return 0;
}
