// The product window on a shop of 100,000 products (or the number given):
// opening it (the window built, its categories loaded, its grid filled with
// the rows a screen shows and the product count shown), then moving in its
// list as a user does: Ctrl+End, Ctrl+Home and the scroll bar dragged to the
// middle, each until the rows are painted. A jump to the middle is measured
// both before the keys of the block starts are known (the first moments
// after opening) and once they are (read while the program waits).
// Prints the median, the 10th and 90th percentiles and, for a jump, its
// ratio to its floor: the same 256 rows read on the index directly on
// SQLite, from the key of the row before them.
//
//   build-bench/product_window_bench 1000000 [rounds]
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "data/Funciones.h"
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
        prepare(m_key, "SELECT p.descripcion, p.Producto_ID FROM Productos p INNER JOIN Rubros r ON p.Rubro_ID = "
                       "r.rubro_id ORDER BY p.descripcion, p.Producto_ID LIMIT 1 OFFSET ?");
        prepare(m_rows, "SELECT p.Producto_ID, p.descripcion, p.precio, p.Rubro_ID, p.cant, p.codigo_alternativo, "
                        "p.cant_promo, p.precio_promo FROM Productos p INNER JOIN Rubros r ON p.Rubro_ID = "
                        "r.rubro_id WHERE (p.descripcion, p.Producto_ID) > (?, ?) ORDER BY p.descripcion, "
                        "p.Producto_ID LIMIT 256");
    }

    // The key of the row before a position (found once, outside the timing).
    void keyBefore(int position)
    {
        sqlite3_bind_int(m_key, 1, position - 1);
        sqlite3_step(m_key);
        m_description = reinterpret_cast<const char *>(sqlite3_column_text(m_key, 0));
        m_code = sqlite3_column_int64(m_key, 1);
        sqlite3_reset(m_key);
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

void print(const char *what, const bench::Figures &f, double aim)
{
    bench::printTimes(what, f);
    if (aim > 0)
        std::printf("  [aim %.0f ms: %s]", aim, bench::spread(f.ms).median <= aim ? "met" : "MISSED");
    std::printf("\n");
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int products = argc > 1 ? std::max(1000, atoi(argv[1])) : 100000;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : (products >= 1000000 ? 7 : 15);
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
    JumpFloor floor(env.databasePath());
    const long idle = bench::residentKb();
    std::printf("product window on %d products, %d rounds; idle program %ld MB\n", products, rounds, idle / 1024);

    bench::Figures open, end, home, middleCold, middle, keys;
    long peak = 0;
    for (int round = -2; round < rounds; ++round) {   // 2 rounds of warm-up
        bench::resetPeak();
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
        // A different middle each round, so that no block read before helps.
        const int target = products / 2 + round * 4099;
        const auto jumpTo = [&](int row) {
            return bench::elapsedMs([&] {
                bar->setValue(row);
                QCoreApplication::processEvents();
            });
        };
        floor.keyBefore(std::clamp(target, 1, products - 1));
        const double coldFloor = bench::elapsedMs([&] { floor.read(); });
        const double cold = jumpTo(target);
        const double toEnd = bench::elapsedMs([&] {
            QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
            QCoreApplication::processEvents();
        });
        floor.keyBefore(products - 256);
        const double endFloor = bench::elapsedMs([&] { floor.read(); });
        const double toHome = bench::elapsedMs([&] {
            QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
            QCoreApplication::processEvents();
        });
        const double keysRead = bench::elapsedMs([&] { window->Adodc1->completeKeys(); });
        const int warm = products / 3 + round * 4099;
        floor.keyBefore(warm);
        const double warmFloor = bench::elapsedMs([&] { floor.read(); });
        const double known = jumpTo(warm);
        peak = std::max(peak, bench::peakKb() - idle);
        delete window;
        if (round >= 0) {
            open.add(opened, 0, 0);
            end.add(toEnd, endFloor, 0);
            home.add(toHome, endFloor, 0);
            middleCold.add(cold, coldFloor, 0);
            middle.add(known, warmFloor, 0);
            keys.add(keysRead, 0, 0);
        }
    }
    open.floorMs.clear();
    keys.floorMs.clear();
    print("open the window (grid filled, count shown)", open, 0);
    print("Ctrl+End (rows painted)", end, 50);
    print("Ctrl+Home (rows painted)", home, 50);
    print("scroll bar to the middle, keys known", middle, 50);
    print("scroll bar to the middle, just opened", middleCold, 50);
    print("keys of every block start (left to read)", keys, 0);
    std::printf("peak resident memory above the idle program: %ld MB\n", peak / 1024);
    return 0;
}
