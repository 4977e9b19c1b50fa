// Storing one stock intake on a durable database (WAL, synchronous=FULL):
// the program's Insertolotes against the floor, the same statements in one
// transaction run directly through the SQLite C API with the same settings.
// Prints the median and the 90th percentile of each, and their ratio.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

#include "data/Funciones.h"
#include "widgets/products.h"
#include "raw_floor.h"
#include "stats.h"
#include "support/fixture.h"

namespace {

// Rounds kept for the figures, after the warm-up ones.
constexpr int kRounds = 300;
constexpr qint64 kCode = 7790000000001;

using qvn::bench::check;

// The floor: one transaction, statements prepared once and reused.
class Floor : public qvn::bench::RawFloor {
public:
    // The five statements are prepared once here and reset after each step, so store() times only
    // binding and running.
    explicit Floor(const QString &path)
        : RawFloor(path)
    {
        prepare(m_supplier, "SELECT 1 FROM Proveedores WHERE proveedor_id = ?");
        prepare(m_stock, "UPDATE Productos SET cant = coalesce(cant, 0) + ? WHERE Producto_ID = ?");
        prepare(m_next, "SELECT coalesce(max(lote_id) + 1, 0) FROM producto");
        prepare(m_counter, "INSERT INTO producto (producto_id, lote_id) VALUES (?, ?)");
        prepare(m_lot, "INSERT INTO Lote_Producto (lote_id, producto_id, precio_lote, cantidad_lote, "
                       "fecha_vencimiento, fecha_compra, Proveedor_id) VALUES (?, ?, ?, ?, ?, ?, ?)");
    }
    // Chained with &&: after the first failed step the later steps are not run, and the
    // transaction is rolled back.
    bool store()
    {
        // IMMEDIATE takes the write lock when the transaction begins.
        bool ok = check(sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), m_db, "begin");
        sqlite3_bind_int(m_supplier, 1, 1);
        ok = ok && sqlite3_step(m_supplier) == SQLITE_ROW;
        sqlite3_reset(m_supplier);
        sqlite3_bind_int64(m_stock, 1, 12);
        sqlite3_bind_int64(m_stock, 2, kCode);
        // The stock change must touch exactly one row, so the product has to exist.
        ok = ok && check(sqlite3_step(m_stock), m_db, "stock") && sqlite3_changes(m_db) == 1;
        sqlite3_reset(m_stock);
        // The next lot number is one past the highest, or 0 while the table is empty: the first
        // store gets lot 0, the next lot 1.
        ok = ok && check(sqlite3_step(m_next), m_db, "next");
        const qint64 lot = sqlite3_column_int64(m_next, 0);
        sqlite3_reset(m_next);
        sqlite3_bind_int64(m_counter, 1, kCode);
        sqlite3_bind_int64(m_counter, 2, lot);
        ok = ok && check(sqlite3_step(m_counter), m_db, "counter");
        sqlite3_reset(m_counter);
        sqlite3_bind_int64(m_lot, 1, lot);
        sqlite3_bind_int64(m_lot, 2, kCode);
        sqlite3_bind_double(m_lot, 3, 150.5);
        sqlite3_bind_int64(m_lot, 4, 12);
        // SQLITE_STATIC is enough because the literals live as long as the program.
        sqlite3_bind_text(m_lot, 5, "2100-01-01 00:00:00", -1, SQLITE_STATIC);
        sqlite3_bind_text(m_lot, 6, "2026-12-12 00:00:00", -1, SQLITE_STATIC);
        sqlite3_bind_int(m_lot, 7, 1);
        ok = ok && check(sqlite3_step(m_lot), m_db, "lot");
        sqlite3_reset(m_lot);
        ok = ok && check(sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr), m_db, "commit");
        if (!ok)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return ok;
    }

private:
    sqlite3_stmt *m_supplier = nullptr, *m_stock = nullptr, *m_next = nullptr, *m_counter = nullptr, *m_lot = nullptr;
};

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qvn::test::Environment env;
    env.freshDatabase();
    const int category = qvn::test::addCategory(QStringLiteral("Almacen"), 10);
    qvn::test::addProduct(kCode, QStringLiteral("Fideos"), 10.5, category, 0, 6.25);
    qvn::test::exec(QStringLiteral("INSERT INTO Proveedores (proveedor_id, proveedor_nombre, activo) "
                                   "VALUES (1, 'Sur', 'Si')"));

    // The floor writes to its own copy of the database, so the two sides never share a file.
    const QString floorPath = env.root() + QStringLiteral("/floor.db");
    // The checkpoint copies the log into the database file first; without it the copy could miss
    // rows still in the log.
    qvn::test::exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    QFile::copy(env.databasePath(), floorPath);
    Floor floor(floorPath);
    if (qEnvironmentVariableIsSet("QVN_BENCH_NOSYNC")) {   // to see the CPU cost alone
        qvn::test::exec(QStringLiteral("PRAGMA synchronous=OFF"));
        floor.noSync();
    }

    const QString code = QString::number(kCode);
    std::vector<double> ours, base;
    QElapsedTimer t;
    // Gives microseconds, or -1 when the run reports failure.
    auto timed = [&t](auto &&run) {
        t.start();
        const bool ok = run();
        return ok ? t.nsecsElapsed() / 1e3 : -1.0;
    };
    // Rounds -10 to -1 run but are not kept.
    for (int round = -10; round < kRounds; ++round) {   // 10 rounds of warm-up
        double a = 0, b = 0;
        auto ourRun = [&] {
            // The same values the floor binds: 15050 cents is its 150.5, 12 units, the same two
            // dates and supplier 1.
            return Insertolotes(code, 0, qvn::Money::fromCents(15050), QStringLiteral("01/01/2100"), 12,
                                QStringLiteral("12/12/2026"), 1);
        };
        auto floorRun = [&] { return floor.store(); };
        // The order changes every round so that neither side always runs first.
        if (round % 2 == 0) {
            a = timed(ourRun);
            b = timed(floorRun);
        } else {
            b = timed(floorRun);
            a = timed(ourRun);
        }
        // A failure on either side ends the program with 1 and prints nothing.
        if (a < 0 || b < 0)
            return 1;
        if (round >= 0) {
            ours.push_back(a);
            base.push_back(b);
        }
    }

    const bench::Spread o = bench::spread(ours), b = bench::spread(base);
    const double mo = o.median, mb = b.median;
    std::printf("store one stock intake, durable (WAL, synchronous=FULL), %d rounds\n", kRounds);
    std::printf("  Insertolotes     median %9.1f us   p90 %9.1f us\n", mo, o.p90);
    std::printf("  floor (C API)    median %9.1f us   p90 %9.1f us\n", mb, b.p90);
    // Above 1 means Insertolotes took longer than the floor.
    std::printf("  ratio of medians %.2f\n", mo / mb);
    return 0;
}
