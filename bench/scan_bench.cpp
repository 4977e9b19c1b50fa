// What the cashier waits for at each scan, with 100,000 products: from Enter
// in the code box until the new line and the totals are painted (the key,
// then the passes of the event loop until nothing more is painted; usually
// one). Sales grow to 100 lines; the medians at line 1 and at line 100 are
// printed, and the resident memory before the first sale and after the last.
//
// The floor: the same two look-ups prepared once on the SQLite C API, and the
// six texts written into a row that already exists in a grid of the same
// size, then painted; its median at line 100 is the one line 100 is
// compared with.
//
// It runs offscreen unless QT_QPA_PLATFORM says otherwise; under a real X
// server (Xvfb) the paints go to the display:
//
//   cmake -S . -B build-bench -G Ninja -DQVN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-bench --target scan_bench && build-bench/scan_bench [sales]
//   QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" build-bench/scan_bench [sales]
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "catalogue.h"
#include "data/session.h"
#include "platform/regional.h"
#include "sale/dravel.h"
#include "support/responder.h"

namespace {

constexpr int kProducts = 100000;
constexpr int kLines = 100;

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Passes of the event loop until the widget (when given) has been painted
// and a pass paints nothing more anywhere (a view may finish its layout on a
// timer of its own, one pass later): the whole wait is charged to the one who
// caused it.
void untilPainted(const PaintCounter *counter, const PaintCounter &everything)
{
    const int before = counter ? counter->paints : 0;
    for (int i = 0; i < 100; ++i) {
        const int all = everything.paints;
        QApplication::processEvents();
        if ((!counter || counter->paints != before) && everything.paints == all)
            break;
    }
}

// The floor's look-ups, prepared once on the connection's own handle.
class FloorLookup {
public:
    FloorLookup()
    {
        sqlite3 *db = bench::rawHandle();
        sqlite3_prepare_v2(db,
                           "SELECT Producto_ID, descripcion, precio, Rubro_ID, cant, codigo_alternativo "
                           "FROM Productos WHERE Producto_ID = ?1 OR codigo_alternativo = ?1 "
                           "ORDER BY Producto_ID <> ?1, Producto_ID LIMIT 1",
                           -1, &m_product, nullptr);
        sqlite3_prepare_v2(db, "SELECT descuento FROM Rubros WHERE rubro_id = ?", -1, &m_discount, nullptr);
    }
    ~FloorLookup()
    {
        sqlite3_finalize(m_product);
        sqlite3_finalize(m_discount);
    }

    // The six texts of a new line of one unit.
    QStringList line(qint64 code)
    {
        sqlite3_bind_int64(m_product, 1, code);
        if (sqlite3_step(m_product) != SQLITE_ROW)
            qFatal("floor: no product %lld", static_cast<long long>(code));
        const qint64 id = sqlite3_column_int64(m_product, 0);
        const QString description = QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(m_product, 1)), sqlite3_column_bytes(m_product, 1));
        const double price = sqlite3_column_double(m_product, 2);
        const int category = sqlite3_column_int(m_product, 3);
        sqlite3_reset(m_product);
        sqlite3_bind_int(m_discount, 1, category);
        const int percent = sqlite3_step(m_discount) == SQLITE_ROW ? sqlite3_column_int(m_discount, 0) : 0;
        sqlite3_reset(m_discount);
        const double discount = price * percent / 100;
        return {QString::number(id), description, QStringLiteral("1"), qvn::numberText(price),
                qvn::numberText(discount), qvn::numberText(price - discount)};
    }

private:
    sqlite3_stmt *m_product = nullptr;
    sqlite3_stmt *m_discount = nullptr;
};

// The process's resident memory in KiB, from /proc.
long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

}  // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));   // as the program does
    const int sales = argc > 1 ? std::max(3, atoi(argv[1])) : 30;
    qvn::test::Environment env;
    env.freshDatabase();
    qvn::test::Responder responder;
    bench::fillCatalogue(0, kProducts);
    qvn::SessionState &session = qvn::session();
    session.lang = 1;
    session.cant_por = 5;
    session.conf_desc = 1;   // category discounts on: one more look-up per scan

    QMdiArea area;
    area.resize(1280, 900);
    area.show();
    auto *sale = new dravel;
    area.addSubWindow(sale);
    sale->showMaximized();
    QApplication::processEvents();
    PaintCounter salePaints, allPaints;
    sale->Grilla->viewport()->installEventFilter(&salePaints);
    app.installEventFilter(&allPaints);

    // The floor's grid: the same size and columns, its rows already there.
    QTableWidget floorGrid(kLines, 6);
    floorGrid.verticalHeader()->hide();
    floorGrid.resize(sale->Grilla->size());
    for (int c = 0; c < 6; ++c)
        floorGrid.setColumnWidth(c, sale->Grilla->columnWidth(c));
    floorGrid.show();
    QApplication::processEvents();
    PaintCounter floorPaints;
    floorGrid.viewport()->installEventFilter(&floorPaints);
    FloorLookup floorLookup;

    QRandomGenerator random(7);
    const long rssBefore = residentKiB();
    std::vector<std::vector<double>> ours(kLines), floor(kLines), keyOnly(kLines);
    QElapsedTimer timer;
    for (int s = 0; s < sales; ++s) {
        sale->reinicio_cuenta2();
        floorGrid.clearContents();
        floorGrid.scrollToTop();
        // The cashier scans the next sale's first code well after the last
        // one closed: whatever the clearing left to paint is done by then.
        untilPainted(nullptr, allPaints);
        std::vector<qint64> codes;
        while (codes.size() < kLines) {   // every scan a new line
            const qint64 code = bench::kFirstCode + random.bounded(kProducts);
            if (std::find(codes.begin(), codes.end(), code) == codes.end())
                codes.push_back(code);
        }
        for (int line = 0; line < kLines; ++line) {
            QTest::keyClicks(sale->tcodigo, QString::number(codes[line]));
            timer.start();
            QTest::keyClick(sale->tcodigo, Qt::Key_Return);
            keyOnly[line].push_back(timer.nsecsElapsed() / 1e6);
            untilPainted(&salePaints, allPaints);
            ours[line].push_back(timer.nsecsElapsed() / 1e6);

            timer.start();
            const QStringList cells = floorLookup.line(codes[line]);
            for (int c = 0; c < 6; ++c)
                floorGrid.setItem(line, c, new QTableWidgetItem(cells[c]));
            floorGrid.scrollToItem(floorGrid.item(line, 0));
            untilPainted(&floorPaints, allPaints);
            floor[line].push_back(timer.nsecsElapsed() / 1e6);
        }
        if (sale->total_filas != kLines + 1)
            qFatal("the sale has %d lines, not %d", sale->total_filas - 1, kLines);
    }
    const long rssAfter = residentKiB();
    if (!responder.shown().isEmpty())
        qFatal("unexpected messages: %lld", static_cast<long long>(responder.shown().size()));

    const bench::Spread first = bench::spread(ours.front()), last = bench::spread(ours.back()),
                        base = bench::spread(floor.front()), baseLast = bench::spread(floor.back());
    std::printf("scan to painted line, %d products, %d sales of %d lines, platform %s\n", kProducts, sales, kLines,
                qPrintable(QGuiApplication::platformName()));
    std::printf("  line 1    median %6.3f ms  (p10 %6.3f, p90 %6.3f)\n", first.median, first.p10, first.p90);
    std::printf("  line 100  median %6.3f ms  (p10 %6.3f, p90 %6.3f)\n", last.median, last.p10, last.p90);
    std::printf("  (of which the key's own handling, before the paint: line 1 %.3f ms, line 100 %.3f ms)\n",
                bench::spread(keyOnly.front()).median, bench::spread(keyOnly.back()).median);
    std::printf("  floor at line 1    median %6.3f ms  (p10 %6.3f, p90 %6.3f)\n", base.median, base.p10, base.p90);
    std::printf("  floor at line 100  median %6.3f ms  (p10 %6.3f, p90 %6.3f)\n", baseLast.median, baseLast.p10,
                baseLast.p90);
    std::printf("scan ratio to floor: line 1 %.2f, line 100 %.2f\n", first.median / base.median,
                last.median / baseLast.median);
    std::printf("resident memory: %ld KiB before the first sale, %ld KiB after the last (%+ld KiB)\n", rssBefore,
                rssAfter, rssAfter - rssBefore);
    return 0;
}
