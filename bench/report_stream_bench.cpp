// Reports over a large archive (100,000 sale lines, headers and close
// totals, or the number given): the sales list shown in its grid and
// printed to PDF, the profit list shown in its grid, the stock tracking of
// every product printed to PDF, and the print preview of the sales list,
// the stock tracking and the close report, each window run on its own
// statement. Each prints its median, its 10th and 90th percentiles, its
// ratio to its floor and the peak resident memory (VmHWM) of the work above
// the idle program.
//
// Floors: for a printed report, a bare QPdfWriter drawing the same rows (the
// cells of each row at fixed places, the same font, pages of the same
// length); for a grid, its statement stepped through to the last row
// directly on SQLite.
//
//   cmake -S . -B build-bench -G Ninja -DQVN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-bench --target report_stream_bench
//   build-bench/report_stream_bench 1000000 [rounds]   (rounds 0: only the grid jumps and the preview)
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTest>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

#include "data/Funciones.h"
#include "data/analysis_reports.h"
#include "db/errors.h"
#include "db/transaction.h"
#include "platform/msgbox.h"
#include "platform/regional.h"
#include "platform/registry.h"
#include "reports/Informe_Seg_Stock.h"
#include "reports/ListadoVentas.h"
#include "reports/Totalizadoras_Grilla.h"
#include "reports/Reporte_Ventas_Bruto.h"
#include "reports/report.h"
#include "reports/report_grid.h"
#include "reports/report_preview.h"
#include "widgets/block_list.h"
#include "memory.h"
#include "raw_floor.h"
#include "stats.h"
#include "support/fixture.h"
#include "support/report_capture.h"
#include "support/report_window_driver.h"

namespace {

constexpr int kSellers = 10;
constexpr int kProducts = 5000;
const QDate kFirstDay(2026, 1, 1);
constexpr int kDays = 365;

// N sale headers over a year, one line each, by ten sellers.
void fill(int n)
{
    for (int s = 1; s <= kSellers; ++s)
        qvn::test::addUser(QStringLiteral("v%1").arg(s), QStringLiteral("v"), 2, QStringLiteral("Vendedor %1").arg(s));
    qvn::test::exec(QStringLiteral("BEGIN"));
    qvn::test::exec(QStringLiteral("INSERT INTO Rubros (descripcion, descuento) VALUES ('Almacen', 0)"));
    qvn::test::exec(QStringLiteral(
                        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < ?) "
                        "INSERT INTO Productos SELECT 7790000000000 + x, 'Producto de almacen numero ' || x, "
                        "1 + x % 97, 1, x % 50, NULL, 0, 0 FROM c"),
                    {kProducts});
    const qint64 secondsPerSale = qint64(kDays) * 86400 / n;
    qvn::test::exec(QStringLiteral(
                        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < ?) "
                        "INSERT INTO ventas_historico (venta_id, pedido_id, vendedor_id, fecha_venta, Total_Factura, "
                        "Total_Costo) SELECT x, x, 2 + x % ?, strftime('%Y-%m-%d %H:%M:%S', '2026-01-01', "
                        "'+' || (x * ?) || ' seconds'), 10 + x % 97 + 0.25, 6 + x % 53 FROM c"),
                    {n, kSellers, secondsPerSale});
    qvn::test::exec(QStringLiteral(
                        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < ?) "
                        "INSERT INTO Pedido_historico (Pedido_ID, Producto_ID, Lote_ID, cantidad, importe, "
                        "precio_momento, desc_momento, precio_costo) SELECT x, 7790000000000 + 1 + x % ?, 0, "
                        "1 + x % 3, 10 + x % 97 + 0.25, 10 + x % 97 + 0.25, 0, 6 + x % 53 FROM c"),
                    {n, kProducts});
    // The amount of each category at each close: N rows.
    qvn::test::exec(QStringLiteral(
                        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < ?) "
                        "INSERT INTO Totalizadora_Cierre (vendedor_id, rubro_id, monto, fecha_cierre) SELECT "
                        "2 + x % ?, 1, 100 + x % 997 + 0.5, strftime('%Y-%m-%d %H:%M:%S', '2026-01-01', "
                        "'+' || (x * ?) || ' seconds') FROM c"),
                    {n, kSellers, secondsPerSale});
    qvn::test::exec(QStringLiteral("COMMIT"));
    qvn::test::exec(QStringLiteral("ANALYZE"));
}

using bench::Figures;

void print(const char *what, const Figures &f, double aimRatio)
{
    bench::printTimes(what, f);
    if (!f.floorMs.empty() && aimRatio > 0) {
        const double ratio = bench::spread(f.ms).median / bench::spread(f.floorMs).median;
        std::printf("  [ratio aim %.1f: %s]", aimRatio, ratio < aimRatio ? "met" : "MISSED");
    }
    std::printf("  peak +%ld MB  [memory aim 100 MB: %s]\n", f.peakKb / 1024, f.peakKb < 100 * 1024 ? "met" : "MISSED");
}

// A bare QPdfWriter drawing rows of `cells` texts read straight from SQLite:
// the same page size, font and rows per page as the report.
class PdfFloor : public qvn::bench::RawFloor {
public:
    PdfFloor(const QString &path, const char *sql, int cells)
        : RawFloor(path)
        , m_cells(cells)
    {
        prepare(m_rows, sql);
    }

    void draw(const QString &pdf, int rowsPerPage)
    {
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(36, 36, 36, 36), QPageLayout::Point));
        QPainter p(&writer);
        QFont font = QGuiApplication::font();
        font.setPointSizeF(8.5);
        p.setFont(font);
        const double u = writer.logicalDpiY() / 72.0;
        const double cellWidth = 523.0 / m_cells;
        int onPage = 0;
        while (sqlite3_step(m_rows) == SQLITE_ROW) {
            if (onPage == rowsPerPage) {
                writer.newPage();
                onPage = 0;
            }
            const double y = 74 + onPage * 12.5;
            for (int c = 0; c < m_cells; ++c)
                p.drawText(QRectF(c * cellWidth * u, y * u, cellWidth * u, 12.5 * u), Qt::AlignLeft | Qt::AlignVCenter,
                           QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_rows, c))));
            ++onPage;
        }
        sqlite3_reset(m_rows);
    }

    // The statement stepped through to its last row, every value read.
    void step()
    {
        while (sqlite3_step(m_rows) == SQLITE_ROW)
            for (int c = 0; c < m_cells; ++c)
                sqlite3_column_text(m_rows, c);
        sqlite3_reset(m_rows);
    }

private:
    sqlite3_stmt *m_rows = nullptr;
    int m_cells;
};


// A page of the preview drawn bare: 57 rows of the sales list read straight
// from SQLite from the key of the row before them, written on an image of
// an A4 page at the screen's 96 dots to the inch.
class PageFloor : public qvn::bench::RawFloor {
public:
    explicit PageFloor(const QString &path)
        : RawFloor(path)
    {
        prepare(m_rows, "SELECT venta_id, fecha_venta, total_factura, total_costo, nomyape FROM ventas_historico "
                        "INNER JOIN usuarios ON ventas_historico.vendedor_id = usuarios.vendedor_id WHERE "
                        "(fecha_venta, venta_id) > (?, ?) ORDER BY fecha_venta, venta_id LIMIT 57");
    }

    void draw(int page)
    {
        QImage image(794, 1123, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        QFont font = QGuiApplication::font();
        font.setPointSizeF(8.5);
        p.setFont(font);
        // Sales are a fixed time apart: the key before the page is known.
        sqlite3_bind_text(m_rows, 1, "2026-01-01 00:00:00", -1, SQLITE_STATIC);
        sqlite3_bind_int64(m_rows, 2, qint64(page) * 57);
        int row = 0;
        while (sqlite3_step(m_rows) == SQLITE_ROW) {
            for (int c = 0; c < 5; ++c)
                p.drawText(QRectF(48 + c * 140, 100 + row * 16.7, 140, 16.7), Qt::AlignLeft | Qt::AlignVCenter,
                           QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_rows, c))));
            ++row;
        }
        sqlite3_reset(m_rows);
    }

private:
    sqlite3_stmt *m_rows = nullptr;
};

// The same 256 rows of a grid read straight from SQLite on its index, from
// the key of the row before them (found by its ticket number, which grows
// with the date).
class GridFloor : public qvn::bench::RawFloor {
public:
    GridFloor(const QString &path, const char *sql)
        : RawFloor(path)
    {
        prepare(m_rows, sql);
    }
    void read(qint64 after)
    {
        sqlite3_bind_int64(m_rows, 1, after);
        while (sqlite3_step(m_rows) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(m_rows); ++c)
                sqlite3_column_text(m_rows, c);
        sqlite3_reset(m_rows);
    }

private:
    sqlite3_stmt *m_rows = nullptr;
};

// Milliseconds of processor time the program spent on `work`.
double cpuMs(const std::function<void()> &work)
{
    timespec start{}, end{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
    work();
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &end);
    return (end.tv_sec - start.tv_sec) * 1e3 + (end.tv_nsec - start.tv_nsec) / 1e6;
}

void printAim(const char *what, const Figures &f, double aimMs)
{
    bench::printTimes(what, f);
    std::printf("  [aim %.0f ms: %s]\n", aimMs, bench::spread(f.ms).median <= aimMs ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::max(1000, atoi(argv[1])) : 100000;
    const int rounds = argc > 2 ? std::max(0, atoi(argv[2])) : 3;   // 0: only the jumps and the preview
    qvn::setErrorReporter([](const QString &m) { qFatal("%s", qPrintable(m)); });
    qvn::setModalHook([](QDialog &) { return int(QDialog::Accepted); });   // "saved as PDF" notice

    qvn::test::Environment env;
    env.freshDatabase();
    const double fillMs = bench::elapsedMs([n] { fill(n); });
    const QString folder = env.root() + QStringLiteral("/pdf");
    qvn::test::ReportsToPdf pdf(folder);
    const long idle = bench::residentKb();
    std::printf("%d sale headers and lines over a year (filled in %.1f s), %d rounds; idle program %ld MB\n", n,
                fillMs / 1000, rounds, idle / 1024);

    const QString from = qvn::dateText(kFirstDay);
    const QString to = qvn::dateText(kFirstDay.addDays(kDays + 1));
    // The sales list's printed statement, as the window builds it (every seller, by date).
    PdfFloor salesFloor(env.databasePath(),
                        "Select venta_id, fecha_venta, total_factura, total_costo, nomyape from ventas_historico "
                        "INNER JOIN usuarios on ventas_historico.vendedor_id = usuarios.vendedor_id where "
                        "fecha_venta >= '2026-01-01 00:00:00' and fecha_venta <= '2027-01-02 23:59:59' UNION "
                        "Select venta_id, fecha_venta, total_factura, total_costo, nomyape from ventas INNER JOIN "
                        "usuarios on ventas.vendedor_id = usuarios.vendedor_id where fecha_venta >= "
                        "'2026-01-01 00:00:00' and fecha_venta <= '2027-01-02 23:59:59' Order by fecha_venta Asc, "
                        "venta_id",
                        5);
    PdfFloor trackingFloor(env.databasePath(),
                           "SELECT ventas_historico.fecha_venta, Usuarios.usuario, Pedido_historico.cantidad, "
                           "Productos.Producto_ID, Productos.descripcion, Productos.cant, Pedido_historico.rowid FROM ((ventas_historico "
                           "INNER JOIN Pedido_historico ON ventas_historico.pedido_id = Pedido_historico.Pedido_ID) "
                           "INNER JOIN Usuarios ON ventas_historico.vendedor_id = Usuarios.vendedor_id) INNER JOIN "
                           "Productos ON Pedido_historico.Producto_ID = Productos.Producto_ID WHERE "
                           "ventas_historico.fecha_venta >= '2026-01-01 00:00:00' AND ventas_historico.fecha_venta "
                           "<= '2027-01-02 23:59:59' ORDER BY Productos.Producto_ID ASC, ventas_historico.fecha_venta, "
                           "Pedido_historico.rowid",
                           6);
    PdfFloor profitFloor(env.databasePath(),
                         "SELECT ventas_historico.fecha_venta, Productos.descripcion, Pedido_historico.cantidad * "
                         "Pedido_historico.importe, Pedido_historico.cantidad * Pedido_historico.precio_costo, "
                         "Pedido_historico.cantidad * Pedido_historico.importe - Pedido_historico.cantidad * "
                         "Pedido_historico.precio_costo FROM ((Pedido_historico INNER JOIN ventas_historico ON "
                         "Pedido_historico.Pedido_ID = ventas_historico.pedido_id) INNER JOIN Usuarios ON "
                         "ventas_historico.vendedor_id = Usuarios.vendedor_id) INNER JOIN Productos ON "
                         "Pedido_historico.Producto_ID = Productos.Producto_ID WHERE ventas_historico.fecha_venta >= "
                         "'2026-01-01 00:00:00' AND ventas_historico.fecha_venta <= '2027-01-02 23:59:59' AND "
                         "ventas_historico.vendedor_id = 3 ORDER BY ventas_historico.fecha_venta, "
                         "ventas_historico.fecha_venta, Pedido_historico.rowid",
                         5);

    Figures salesGrid, salesPrint, profitGrid, trackingPrint;
    // The printed reports' processor time beside their floor's: on a busy
    // computer the time on the clock also counts the other programs' turns.
    Figures salesPrintCpu, trackingPrintCpu;
    // One round of warm-up, but for a million rows.
    for (int round = n >= 1000000 || rounds == 0 ? 0 : -1; round < rounds; ++round) {
        const bool counted = round >= 0;
        {
            ListadoVentas window;
            window.show();
            qvn::test::typeDate(window.tfecha1, from);
            qvn::test::typeDate(window.tfecha2, to);
            QCoreApplication::processEvents();
            bench::resetPeak();
            const double g = bench::elapsedMs([&] {
                window.b_requerir->click();
                QCoreApplication::processEvents();   // the first screen painted
            });
            const long gPeak = bench::peakKb() - idle;
            if (window.Grilla->rowCount() != n)
                qFatal("the sales list shows %d rows", window.Grilla->rowCount());
            bench::resetPeak();
            double pCpu = 0, pfCpu = 0;
            const double p = bench::elapsedMs([&] { pCpu = cpuMs([&] { window.bPrint->click(); }); });
            const long pPeak = bench::peakKb() - idle;
            const double gf = bench::elapsedMs([&] { salesFloor.step(); });
            const double pf = bench::elapsedMs(
                [&] { pfCpu = cpuMs([&] { salesFloor.draw(env.root() + QStringLiteral("/floor.pdf"), 57); }); });
            if (counted) {
                salesGrid.add(g, gf, gPeak);
                salesPrint.add(p, pf, pPeak);
                salesPrintCpu.add(pCpu, pfCpu, pPeak);
            }
        }
        {
            Reporte_Ventas_Bruto window;
            window.show();
            qvn::test::typeDate(window.tfecha1, from);
            qvn::test::typeDate(window.tfecha2, to);
            qvn::test::pick(window.cvend, QStringLiteral("Vendedor 2"));
            QCoreApplication::processEvents();
            bench::resetPeak();
            const double g = bench::elapsedMs([&] {
                window.b_requerir->click();
                QCoreApplication::processEvents();
            });
            const long gPeak = bench::peakKb() - idle;
            const double gf = bench::elapsedMs([&] { profitFloor.step(); });
            if (counted) {
                profitGrid.add(g, gf, gPeak);
            }
        }
        {
            bench::resetPeak();
            qvn::reports::Outcome out;
            double pCpu = 0, pfCpu = 0;
            const double p = bench::elapsedMs([&] {
                pCpu = cpuMs([&] {
                    out = qvn::reports::run(QStringLiteral("listado09.rpt"),
                                            qvn::stockTrackingLines(kFirstDay, kFirstDay.addDays(kDays + 1),
                                                                    std::nullopt, std::nullopt));
                });
            });
            const long pPeak = bench::peakKb() - idle;
            if (!out.ok || out.rows != n)
                qFatal("the stock tracking printed %d rows: %s", out.rows, qPrintable(out.error));
            const double pf = bench::elapsedMs(
                [&] { pfCpu = cpuMs([&] { trackingFloor.draw(env.root() + QStringLiteral("/floor.pdf"), 57); }); });
            if (counted) {
                trackingPrint.add(p, pf, pPeak);
                trackingPrintCpu.add(pCpu, pfCpu, pPeak);
            }
        }
        for (const QString &f : pdf.files())
            QFile::remove(f);
    }
    // Jumps in a report grid of every archived sale by date and row (read by
    // key on the date's index),
    // as a user drags its scroll bar: to the end, and to the middle before
    // and after the keys of its block starts are read.
    {
        Figures end, middle, middleCold, opened;
        GridFloor floor(env.databasePath(),
                        "SELECT venta_id, fecha_venta, total_factura, total_costo, rowid FROM ventas_historico WHERE "
                        "(fecha_venta, rowid) > (SELECT fecha_venta, rowid FROM ventas_historico WHERE "
                        "venta_id = ?) ORDER BY fecha_venta, rowid LIMIT 256");
        for (int round = 0; round < std::max(rounds, 7); ++round) {
            qvn::reports::ReportGrid grid(QStringLiteral("Grilla"));
            grid.resize(900, 600);
            grid.setColumns({{QStringLiteral("venta_id"), QStringLiteral("Venta"), qvn::reports::Format::Integer, 80},
                             {QStringLiteral("fecha_venta"), QStringLiteral("Fecha"), qvn::reports::Format::DateTime, 160},
                             {QStringLiteral("total_factura"), QStringLiteral("Total"), qvn::reports::Format::Money, 100}});
            grid.show();
            const qvn::reports::Query q = qvn::reports::Query(
                QStringLiteral("SELECT venta_id, fecha_venta, total_factura, total_costo, rowid AS fila FROM "
                               "ventas_historico WHERE fecha_venta >= ? AND fecha_venta <= ? ORDER BY fecha_venta, rowid"),
                {QStringLiteral("2026-01-01 00:00:00"), QStringLiteral("2027-01-02 23:59:59")})
                .orderedBy({{1}, {4}});
            const double o = bench::elapsedMs([&] {
                grid.refresh(q);
                QCoreApplication::processEvents();
            });
            auto *list = dynamic_cast<BlockList *>(grid.model());
            QScrollBar *bar = grid.verticalScrollBar();
            const int target = n / 2 + round * 4099;
            const double cold = bench::elapsedMs([&] {
                bar->setValue(target);
                QCoreApplication::processEvents();
            });
            const double coldFloor = bench::elapsedMs([&] { floor.read(target); });
            const double e = bench::elapsedMs([&] {
                QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
                QCoreApplication::processEvents();
            });
            const double endFloor = bench::elapsedMs([&] { floor.read(n - 256); });
            if (list)
                list->completeKeys();
            const int warm = n / 3 + round * 4099;
            const double m = bench::elapsedMs([&] {
                bar->setValue(warm);
                QCoreApplication::processEvents();
            });
            const double warmFloor = bench::elapsedMs([&] { floor.read(warm); });
            if (grid.rowCount() != n || grid.value(n - 1, QStringLiteral("venta_id")).toInt() != n)
                qFatal("the grid shows %d rows, the last one %d", grid.rowCount(),
                       grid.value(n - 1, QStringLiteral("venta_id")).toInt());
            opened.add(o, 0, 0);
            end.add(e, endFloor, 0);
            middle.add(m, warmFloor, 0);
            middleCold.add(cold, coldFloor, 0);
        }
        opened.floorMs.clear();
        printAim("sales by date grid: opened (count, first rows)", opened, 1e9);
        printAim("sales by date grid: Ctrl+End", end, 50);
        printAim("sales by date grid: to the middle, keys known", middle, 50);
        printAim("sales by date grid: to the middle, just opened", middleCold, 50);
    }
    // The print preview of three report windows, each on its own statement
    // (the window's Imprimir with the preview as the destination): the
    // sales list (the open and the archived sales by date), the stock
    // tracking (every sale line by product) and the close report (the
    // closes by date). Opened (laid out, page 1 shown), then from pages
    // spread over the report a page forward and a page back, and the last
    // page and the one before it.
    {
        const QString kept = qvn::printDestination();
        qvn::registry::writeString(QString::fromLatin1(qvn::kSettingsKey), QStringLiteral("PrintTo"), QString());
        PageFloor floor(env.databasePath());
        struct Pages {
            Figures opened, forward, back, last, nearLast;
        };
        auto measure = [&](Pages &f, const std::function<void()> &print) {
            QElapsedTimer sinceClick;
            double shownAfter = 0;
            int pages = 0;
            qvn::setModalHook([&](QDialog &d) {
                auto *preview = qobject_cast<qvn::reports::ReportPreview *>(&d);
                if (!preview)
                    return int(QDialog::Accepted);
                d.show();
                QCoreApplication::processEvents();
                shownAfter = sinceClick.nsecsElapsed() / 1e6;
                pages = preview->pageCount();
                if (!preview->ok())
                    qFatal("the preview failed: %s", qPrintable(preview->error()));
                for (int i = 0; i < 15; ++i) {
                    const int at = 1 + (i * 7919) % std::max(1, pages - 2);
                    preview->showPage(0);
                    const double l = bench::elapsedMs([&] { preview->showPage(pages - 1); });
                    const double nl = bench::elapsedMs([&] { preview->showPage(pages - 2); });
                    preview->showPage(at);
                    const double fw = bench::elapsedMs([&] { preview->showPage(at + 1); });
                    const double b = bench::elapsedMs([&] { preview->showPage(at); });
                    const double b2 = bench::elapsedMs([&] { preview->showPage(at - 1); });
                    const double pf = bench::elapsedMs([&] { floor.draw(at); });
                    f.forward.add(fw, pf, 0);
                    f.back.add(std::max(b, b2), pf, 0);
                    f.last.add(l, pf, 0);
                    f.nearLast.add(nl, pf, 0);
                }
                return int(QDialog::Rejected);
            });
            bench::resetPeak();
            sinceClick.start();
            print();
            f.opened.add(shownAfter, 0, bench::peakKb() - idle);
            f.opened.floorMs.clear();
            return pages;
        };
        auto report = [](const char *name, Pages &f, int pages) {
            std::printf("%s preview, %d pages:\n", name, pages);
            print("  opened (laid out, page 1 shown)", f.opened, 0);
            printAim("  a page forward (floor: a bare page)", f.forward, 100);
            printAim("  a page back", f.back, 100);
            printAim("  the last page, from the first", f.last, 100);
            printAim("  the page before the last, from it", f.nearLast, 100);
        };
        {
            Pages f;
            ListadoVentas window;
            window.show();
            qvn::test::typeDate(window.tfecha1, from);
            qvn::test::typeDate(window.tfecha2, to);
            QCoreApplication::processEvents();
            const int pages = measure(f, [&] { window.bPrint->click(); });
            report("sales list", f, pages);
        }
        {
            Pages f;
            Informe_Seg_Stock window;
            window.show();
            qvn::test::typeDate(window.tfecha1, from);
            qvn::test::typeDate(window.tfecha2, to);
            QCoreApplication::processEvents();
            const int pages = measure(f, [&] { window.bImpresione->click(); });
            report("stock tracking", f, pages);
        }
        {
            Pages f;
            Totalizadoras_Grilla window;
            window.show();
            qvn::test::typeDate(window.tfecha1, from);
            qvn::test::typeDate(window.tfecha2, to);
            QCoreApplication::processEvents();
            const int pages = measure(f, [&] { window.bPrint->click(); });
            report("close report", f, pages);
        }
        qvn::registry::writeString(QString::fromLatin1(qvn::kSettingsKey), QStringLiteral("PrintTo"), kept);
        qvn::setModalHook([](QDialog &) { return int(QDialog::Accepted); });
    }
    if (rounds > 0) {
        print("sales list grid (floor: its SQL)", salesGrid, 1.3);
        print("profit list grid (floor: its SQL)", profitGrid, 0);
        print("sales list printed (floor: QPdfWriter)", salesPrint, 1.5);
        print("stock tracking printed (floor: QPdfWriter)", trackingPrint, 1.5);
        print("sales list printed, processor time", salesPrintCpu, 1.5);
        print("stock tracking printed, processor time", trackingPrintCpu, 1.5);
    }
    qvn::setModalHook({});
    return 0;
}
