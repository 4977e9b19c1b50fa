// Storing a sale of 20 lines on a durable database (WAL, synchronous=FULL):
// the program's storeSale (the lines as numbers, as the sale window
// hands them over) against the floor, the same statements in one
// transaction run directly through the SQLite C API with the same settings.
// Then the same with synchronous=OFF on both sides, to see the CPU alone.
// Prints the median and the spread of each, and the ratios of the medians.
// Then the CPU-only figure again once the lists' counting triggers are on
// the sales tables. Last, what asking SQLite whether the file has moved
// costs a sale: the program asks before the transaction and again at its
// commit.
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>
#include <vector>

#include "data/Funciones.h"
#include "db/connection.h"
#include "db/list_marks.h"
#include "db/file/damage.h"
#include "widgets/venta.h"
#include "platform/regional.h"
#include "raw_floor.h"
#include "stats.h"
#include "support/fixture.h"

namespace {

constexpr int kLines = 20;
constexpr int kRounds = 300;
constexpr qint64 kFirstCode = 7790000000001;

// The lines as the sale window hands them over: as numbers.
QList<qvn::SaleLineValues> saleLines()
{
    QList<qvn::SaleLineValues> lines;
    for (int i = 0; i < kLines; ++i)
        lines << qvn::SaleLineValues{kFirstCode + i, QStringLiteral("Producto %1").arg(i), 2, qvn::Money::fromCents(1050),
                                      qvn::Money::fromCents(945)};
    return lines;
}

using qvn::bench::check;

// The floor: one transaction, statements prepared once and reused.
class Floor : public qvn::bench::RawFloor {
public:
    explicit Floor(const QString &path)
        : RawFloor(path)
    {
        prepare(m_maxOpen, "SELECT max(Pedido_ID) FROM Pedido");
        prepare(m_maxArchived, "SELECT max(Pedido_ID) FROM Pedido_historico");
        prepare(m_cost, "SELECT precio_promo FROM Productos WHERE Producto_ID = ?");
        prepare(m_stock, "UPDATE Productos SET cant = COALESCE(cant, 0) - ? WHERE Producto_ID = ?");
        prepare(m_line, "INSERT INTO Pedido (Pedido_ID, Producto_ID, cantidad, importe, precio_momento, "
                        "desc_momento, precio_costo) VALUES (?, ?, ?, ?, ?, ?, ?)");
        prepare(m_header, "INSERT INTO ventas (pedido_id, vendedor_id, fecha_venta, Total_Factura, Total_Costo) "
                          "VALUES (?, ?, ?, ?, ?)");
        prepare(m_invoice, "INSERT INTO facturas (venta_id, tipo_imp, num_venta) VALUES (?, 1, ?)");
    }
    bool store()
    {
        bool ok = check(sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), m_db, "begin");
        const qint64 order = std::max(scalar(m_maxOpen), scalar(m_maxArchived)) + 1;
        double total = 0, cost = 0;
        for (int i = 0; i < kLines && ok; ++i) {
            const qint64 code = kFirstCode + i;
            sqlite3_bind_int64(m_cost, 1, code);
            ok = check(sqlite3_step(m_cost), m_db, "cost");
            const double unitCost = sqlite3_column_double(m_cost, 0);
            sqlite3_reset(m_cost);
            sqlite3_bind_int(m_stock, 1, 2);
            sqlite3_bind_int64(m_stock, 2, code);
            ok = ok && check(sqlite3_step(m_stock), m_db, "stock");
            sqlite3_reset(m_stock);
            sqlite3_bind_int64(m_line, 1, order);
            sqlite3_bind_int64(m_line, 2, code);
            sqlite3_bind_int(m_line, 3, 2);
            sqlite3_bind_double(m_line, 4, 9.45);
            sqlite3_bind_double(m_line, 5, 10.5);
            sqlite3_bind_double(m_line, 6, 2.1);
            sqlite3_bind_double(m_line, 7, unitCost);
            ok = ok && check(sqlite3_step(m_line), m_db, "line");
            sqlite3_reset(m_line);
            total += 2 * 9.45;
            cost += 2 * unitCost;
        }
        const QByteArray now = qvn::dbDateTime(QDateTime::currentDateTime()).toUtf8();
        sqlite3_bind_int64(m_header, 1, order);
        sqlite3_bind_int64(m_header, 2, 1);
        sqlite3_bind_text(m_header, 3, now.constData(), int(now.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(m_header, 4, total);
        sqlite3_bind_double(m_header, 5, cost);
        ok = ok && check(sqlite3_step(m_header), m_db, "header");
        sqlite3_reset(m_header);
        const qint64 ticket = sqlite3_last_insert_rowid(m_db);
        const QByteArray number = qvn::numVenta(ticket).toUtf8();
        sqlite3_bind_int64(m_invoice, 1, ticket);
        sqlite3_bind_text(m_invoice, 2, number.constData(), int(number.size()), SQLITE_TRANSIENT);
        ok = ok && check(sqlite3_step(m_invoice), m_db, "invoice");
        sqlite3_reset(m_invoice);
        ok = ok && check(sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr), m_db, "commit");
        if (!ok)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return ok;
    }

private:
    qint64 scalar(sqlite3_stmt *s)
    {
        sqlite3_step(s);
        const qint64 v = sqlite3_column_int64(s, 0);
        sqlite3_reset(s);
        return v;
    }

    sqlite3_stmt *m_maxOpen = nullptr, *m_maxArchived = nullptr, *m_cost = nullptr, *m_stock = nullptr,
                 *m_line = nullptr, *m_header = nullptr, *m_invoice = nullptr;
};

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qvn::test::Environment env;
    env.freshDatabase();
    const int category = qvn::test::addCategory(QStringLiteral("Almacen"), 10);
    for (int i = 0; i < kLines; ++i)
        qvn::test::addProduct(kFirstCode + i, QStringLiteral("Producto %1").arg(i), 10.5, category, 100000, 6.25);

    // The floor works on a copy of the same database, in the same folder.
    const QString floorPath = env.root() + QStringLiteral("/floor.db");
    qvn::test::exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    QFile::copy(env.databasePath(), floorPath);
    Floor floor(floorPath);

    const QList<qvn::SaleLineValues> lines = saleLines();
    QElapsedTimer t;
    // Alternate which of the two goes first, so that neither always pays
    // for the other's disk writes.
    auto timed = [&t](auto &&run) {
        t.start();
        const bool ok = run();
        return ok ? t.nsecsElapsed() / 1e3 : -1.0;
    };
    double lastMedian = 0;
    auto measure = [&](const char *title) {
        std::vector<double> ours, base;
        for (int round = -10; round < kRounds; ++round) {   // 10 rounds of warm-up
            double a = 0, b = 0;
            auto ourRun = [&] { return qvn::storeSale(lines, QStringLiteral("1")).ok(); };
            auto floorRun = [&] { return floor.store(); };
            if (round % 2 == 0) {
                a = timed(ourRun);
                b = timed(floorRun);
            } else {
                b = timed(floorRun);
                a = timed(ourRun);
            }
            if (a < 0 || b < 0)
                std::exit(1);
            if (round >= 0) {
                ours.push_back(a);
                base.push_back(b);
            }
        }
        const bench::Spread o = bench::spread(ours), b = bench::spread(base);
        const double mo = o.median, mb = b.median;
        lastMedian = mo;
        std::printf("store a sale of %d lines, %s, %d rounds\n", kLines, title, kRounds);
        std::printf("  storeSale        median %9.1f us   p10 %9.1f us   p90 %9.1f us\n", mo, o.p10, o.p90);
        std::printf("  floor (C API)    median %9.1f us   p10 %9.1f us   p90 %9.1f us\n", mb, b.p10, b.p90);
        return mo / mb;
    };
    const double durable = measure("durable (WAL, synchronous=FULL)");
    // The same with the disk's sync taken away on both sides: the CPU alone.
    qvn::test::exec(QStringLiteral("PRAGMA synchronous=OFF"));
    floor.noSync();
    const double cpu = measure("CPU only (synchronous=OFF on both sides)");
    std::printf("store ratio to floor: durable %.2f, CPU only %.2f\n", durable, cpu);
    const double withoutCounting = lastMedian;

    // Once a report list has watched the sales tables (the sales list, the
    // stock tracking), their rows added are counted by triggers: a sale
    // then pays one counter update for each row it adds.
    if (!qvn::watchList(qvn::ListSource::of(
            QStringLiteral("SELECT 1 FROM ventas INNER JOIN Pedido ON ventas.pedido_id = Pedido.Pedido_ID "
                           "INNER JOIN Usuarios ON ventas.vendedor_id = Usuarios.vendedor_id "
                           "WHERE ventas.fecha_venta >= ? AND Pedido.Producto_ID = ?")))) {
        std::fprintf(stderr, "the lists' counting could not be set up\n");
        return 1;
    }
    const double counted = measure("CPU only, the sales tables' rows counted for the lists");
    std::printf("store with the lists' counting: CPU only %.2f to floor, %.1f us more a sale (%.1f %%)\n", counted,
                lastMedian - withoutCounting, 100 * (lastMedian - withoutCounting) / withoutCounting);

    // The check alone, a thousand times a round.
    constexpr int kChecks = 1000;
    std::vector<double> checks;
    for (int round = -10; round < kRounds; ++round) {
        bool ok = true;
        t.start();
        for (int i = 0; i < kChecks; ++i)
            ok = qvn::checkBeforeWrite().ok() && ok;
        const double us = t.nsecsElapsed() / 1e3 / kChecks;
        if (!ok)
            std::exit(1);
        if (round >= 0)
            checks.push_back(us);
    }
    const bench::Spread c = bench::spread(checks);
    std::printf("file moved check   median %9.3f us   p10 %9.3f us   p90 %9.3f us\n", c.median, c.p10, c.p90);
    std::printf("  twice a sale: %.3f us, %.3f %% of storing a sale of %d lines (CPU only median %.1f us)\n",
                2 * c.median, 100 * 2 * c.median / withoutCounting, kLines, withoutCounting);
    return 0;
}
