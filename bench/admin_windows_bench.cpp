// The administrator's windows on a large shop (100,000 products, or the
// number given): the product window opened and refreshed with F1, the mass
// price change window opened, and a +5 % change of every price. Each is
// printed with its median, its 10th and 90th percentiles, its ratio to its
// floor (the same work done directly on SQLite) and the peak resident memory
// (VmHWM) of the work above the idle program.
//
//   cmake -S . -B build-bench -G Ninja -DQVN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-bench --target admin_windows_bench
//   build-bench/admin_windows_bench 1000000 [rounds]
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTest>
#include <cstdio>
#include <functional>
#include <vector>

#include "data/Funciones.h"
#include "data/price_change.h"
#include "data/session.h"
#include "merchandise/Agregar_Productos.h"
#include "merchandise/Aumento_Precios.h"
#include "platform/msgbox.h"
#include "raw_floor.h"
#include "memory.h"
#include "stats.h"
#include "support/fixture.h"
#include "support/responder.h"

namespace {

void fill(int products)
{
    qvn::test::exec(QStringLiteral("BEGIN"));
    qvn::test::exec(QStringLiteral(
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 30) "
        "INSERT INTO Rubros (descripcion, descuento) SELECT 'Rubro ' || x, x % 15 FROM c"));
    // Every 1,000th product's category is gone (it is not listed).
    qvn::test::exec(QStringLiteral(
                        "WITH RECURSIVE c(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM c WHERE x < ? - 1) "
                        "INSERT INTO Productos SELECT 7790000000000 + x * 7, "
                        "'Producto ' || ((x * 7919) % ?) || ' ' || x, 1 + (x % 500) * 0.25, "
                        "CASE WHEN x % 1000 = 999 THEN 99 ELSE 1 + x % 30 END, x % 40, NULL, 0, 0 FROM c"),
                    {products, products});
    qvn::test::exec(QStringLiteral("COMMIT"));
    qvn::test::exec(QStringLiteral("ANALYZE"));
}

// The same reads and the same change written directly on SQLite.
class Floor : public qvn::bench::RawFloor {
public:
    explicit Floor(const QString &path)
        : RawFloor(path)
    {
        prepare(m_screen, "SELECT p.Producto_ID, p.descripcion, p.precio, p.Rubro_ID, p.cant, p.codigo_alternativo, "
                          "p.cant_promo, p.precio_promo FROM Productos p INNER JOIN Rubros r ON p.Rubro_ID = "
                          "r.rubro_id ORDER BY p.descripcion, p.Producto_ID LIMIT 256");
        prepare(m_count, "SELECT count(*) FROM Productos p INNER JOIN Rubros r ON p.Rubro_ID = r.rubro_id");
        prepare(m_screenAll, "SELECT p.Producto_ID, p.descripcion, p.precio, p.Rubro_ID, p.cant, "
                             "p.codigo_alternativo, p.cant_promo, p.precio_promo FROM Productos p "
                             "ORDER BY p.descripcion, p.Producto_ID LIMIT 256");
        prepare(m_countAll, "SELECT count(*) FROM Productos p");
        prepare(m_prices, "SELECT p.producto_id, p.descripcion, p.precio, r.descripcion FROM Productos p "
                          "INNER JOIN Rubros r ON p.rubro_id = r.rubro_id ORDER BY p.producto_id LIMIT 256");
        prepare(m_begin, "BEGIN IMMEDIATE");
        prepare(m_raise, "UPDATE Productos SET precio = precio + (precio * 5) / 100.0");
        prepare(m_commit, "COMMIT");
    }
    // The first screen of the product list and the count: of the products
    // with a category (opening), or of all of them (F1).
    void productScreen(bool withCategory)
    {
        step(withCategory ? m_screen : m_screenAll);
        step(withCategory ? m_count : m_countAll);
    }
    void priceScreen() { step(m_prices); }
    void raise()
    {
        step(m_begin);
        step(m_raise);
        step(m_commit);
    }

private:
    void step(sqlite3_stmt *s)
    {
        while (sqlite3_step(s) == SQLITE_ROW) {
        }
        sqlite3_reset(s);
    }
    sqlite3_stmt *m_screen = nullptr, *m_count = nullptr, *m_screenAll = nullptr, *m_countAll = nullptr;
    sqlite3_stmt *m_prices = nullptr;
    sqlite3_stmt *m_begin = nullptr, *m_raise = nullptr, *m_commit = nullptr;
};

using bench::Figures;

// Each change starts from the same place: the write-ahead log copied back
// into the database file, so that no change pays for the one before it.
void settle()
{
    qvn::test::exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

void print(const char *what, const Figures &f, double aim)
{
    bench::printTimes(what, f);
    std::printf("  peak +%ld MB", f.peakKb / 1024);
    if (aim > 0)
        std::printf("  aim %s %.0f ms", bench::spread(f.ms).median < aim ? "met:" : "MISSED:", aim);
    std::printf("\n");
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int products = argc > 1 ? std::max(1000, atoi(argv[1])) : 100000;
    const int rounds = argc > 2 ? std::max(3, atoi(argv[2])) : 11;
    qvn::test::Environment env;
    env.freshDatabase();
    qvn::test::Responder responder;   // answers the warning and the questions (Yes / OK)
    qvn::session().lang = 1;
    fill(products);
    Floor floor(env.databasePath());
    floor.noSync();
    qvn::test::exec(QStringLiteral("PRAGMA synchronous=OFF"));   // the change is timed for its work, not the disk

    const long idle = bench::residentKb();
    std::printf("%d products, %d rounds (idle program %ld MB resident)\n", products, rounds, idle / 1024);

    Figures open, f1, prices, raise, changeAlone;
    for (int round = -2; round < rounds; ++round) {   // 2 rounds of warm-up
        const bool counted = round >= 0;
        bench::resetPeak();
        Agregar_Productos *window = nullptr;
        const double o = bench::elapsedMs([&] {
            window = new Agregar_Productos;
            window->resize(1200, 800);
            window->show();
            QCoreApplication::processEvents();   // laid out and painted once
        });
        if (window->ltotal->text() != QString::number(products - products / 1000)) {
            std::fprintf(stderr, "the product window counted %s\n", qPrintable(window->ltotal->text()));
            return 1;
        }
        const double k = bench::elapsedMs([&] {
            QTest::keyClick(window->tcodigo, Qt::Key_F1);
            QCoreApplication::processEvents();
        });
        const long peak = bench::peakKb() - idle;
        if (window->ltotal->text() != QString::number(products)) {
            std::fprintf(stderr, "after F1 the product window counted %s\n", qPrintable(window->ltotal->text()));
            return 1;
        }
        delete window;
        const double fo = bench::elapsedMs([&] { floor.productScreen(true); });
        const double fk = bench::elapsedMs([&] { floor.productScreen(false); });
        if (counted) {
            open.add(o, fo, peak);
            f1.add(k, fk, peak);
        }

        bench::resetPeak();
        Aumento_Precios *priceWindow = nullptr;
        const double p = bench::elapsedMs([&] {
            priceWindow = new Aumento_Precios;
            priceWindow->show();
            QCoreApplication::processEvents();
        });
        const long pricePeak = bench::peakKb() - idle;
        const double fp = bench::elapsedMs([&] { floor.priceScreen(); });
        priceWindow->tnuevo_precio->setText(QStringLiteral("5"));
        settle();
        bench::resetPeak();
        const double r = bench::elapsedMs([&] {
            priceWindow->b_requerir->click();
            QCoreApplication::processEvents();
        });
        const long raisePeak = bench::peakKb() - idle;
        delete priceWindow;
        settle();
        const double fr = bench::elapsedMs([&] { floor.raise(); });
        settle();
        const double alone = bench::elapsedMs([&] { qvn::data::CambioPrecios(5, true, std::nullopt); });
        if (counted) {
            prices.add(p, fp, pricePeak);
            raise.add(r, fr, raisePeak);
            changeAlone.add(alone, fr, 0);
        }
    }
    const bool large = products >= 1000000;
    print("product window, open", open, large ? 50 : 0);
    print("product window, F1", f1, large ? 50 : 0);
    print("price change window, open", prices, large ? 100 : 0);
    print("price change +5 % (floor: UPDATE)", raise, 0);
    print("  the change alone, no window", changeAlone, 0);
    const bench::Spread rs = bench::spread(raise.ms);
    const bench::Spread fs = bench::spread(raise.floorMs);
    std::printf("  +5 %% against its UPDATE: %.2fx (aim under 1.3x: %s)\n", rs.median / fs.median,
                rs.median / fs.median < 1.3 ? "met" : "MISSED");
    return 0;
}
