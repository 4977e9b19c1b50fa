// The final close of a busy month: 1,000,000 archived sale lines in the
// month (100,000 tickets of 10 lines by 4 sellers), with the months before
// and after in the archive too, 2,000 products in 20 categories, purchases
// and cancellations. Times the refill of the final-close work table (its
// three sums, in one transaction) and prints the median of several runs.
//
//   cmake -S . -B build-bench -G Ninja -DQVN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-bench --target final_close_bench && build-bench/final_close_bench [runs]
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "data/Funciones.h"
#include "db/errors.h"
#include "data/general_sales_report.h"
#include "db/transaction.h"
#include "platform/regional.h"
#include "support/fixture.h"
#include "widgets/shown.h"

namespace {

// Each product p gets category 1 + p % kCategories, so the 2,000 products fall 100 to each of the
// 20 categories.
constexpr int kProducts = 2000;
constexpr int kCategories = 20;
constexpr int kLines = 10;
constexpr int kMonthTickets = 100000;    // x 10 lines = 1,000,000 lines in the month
constexpr int kOtherTickets = 20000;     // in each of the months before and after
constexpr qint64 kFirstCode = 7790000000000;

// Prepares the statement once on the program's connection so the fill can bind and run it for
// every row; a statement that does not prepare stops the program.
QSqlQuery prepared(const char *sql)
{
    QSqlQuery q(qvn::g_db());
    if (!q.prepare(QString::fromLatin1(sql)))
        qFatal("cannot prepare %s", sql);
    return q;
}

// Binds the values by position, 0 upward in the order given, so each list must follow the
// placeholders of its statement.
void run(QSqlQuery &q, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    if (!q.exec())
        qFatal("cannot fill the archive");
}

void fill()
{
    for (int c = 1; c <= kCategories; ++c)
        qvn::test::addCategory(QStringLiteral("Rubro %1").arg(c), 0);
    // All 1,400,000 lines, 140,000 headers, lots and cancellations go in one transaction; the
    // categories above are added before it.
    qvn::Transaction t;
    QSqlQuery product = prepared("INSERT INTO Productos (Producto_ID, descripcion, precio, Rubro_ID, cant) "
                                 "VALUES (?, ?, ?, ?, 100)");
    for (int p = 0; p < kProducts; ++p)
        run(product, {kFirstCode + p, QStringLiteral("Producto %1").arg(p), 1.1 + p % 50, 1 + p % kCategories});

    QSqlQuery line = prepared("INSERT INTO Pedido_historico (Pedido_ID, Producto_ID, Lote_ID, cantidad, importe, "
                              "precio_momento, desc_momento, precio_costo) VALUES (?, ?, 0, ?, ?, ?, 0, 1)");
    QSqlQuery header = prepared("INSERT INTO ventas_historico (venta_id, pedido_id, vendedor_id, fecha_venta, "
                                "Total_Factura, Total_Costo) VALUES (?, ?, ?, ?, 0, 0)");
    const QDateTime monthStart(QDate(2026, 11, 1), QTime(8, 0));
    // The ticket number runs on across the three calls so pedido_id and venta_id never repeat: 1
    // to 20,000 before the month, 20,001 to 120,000 in it, 120,001 to 140,000 after.
    int order = 0;
    auto tickets = [&](const QDateTime &start, int count, int days) {
        for (int i = 0; i < count; ++i) {
            ++order;
            // Tickets are spread evenly over the given days: in the month, 100,000 over 29 days
            // puts the last one at 2,505,574 s after 1 November 08:00, just before 30 November
            // 08:00, so every one falls inside the closed period.
            const QDateTime when = start.addSecs(qint64(i) * days * 86400 / count);
            for (int l = 0; l < kLines; ++l) {
                // Spreads each ticket's lines over the products: ticket 1 takes products 7, 20, 33
                // and so on.
                const int p = (order * 7 + l * 13) % kProducts;
                const double price = 1.1 + p % 50;
                run(line, {order, kFirstCode + p, 1 + l % 3, price, price});
            }
            // Sellers 1 to 4 take turns by ticket number.
            run(header, {order, order, 1 + order % 4, qvn::dbDateTime(when)});
        }
    };
    tickets(monthStart.addMonths(-1), kOtherTickets, 30);
    tickets(monthStart, kMonthTickets, 29);
    tickets(monthStart.addMonths(1), kOtherTickets, 30);

    QSqlQuery lot = prepared("INSERT INTO Lote_Producto (lote_id, producto_id, precio_lote, cantidad_lote, "
                             "fecha_vencimiento, fecha_compra, Proveedor_id) VALUES (?, ?, ?, 10, "
                             "'2100-01-01 00:00:00', ?, 0)");
    // Three lots per product, bought on days spread over 90 days from 1 October, so the purchases
    // fall before, in and after the month.
    for (int i = 0; i < 6000; ++i)
        run(lot, {i, kFirstCode + i % kProducts, 25.5, qvn::dbDayStart(QDate(2026, 10, 1).addDays(i % 90))});
    QSqlQuery cancelled = prepared("INSERT INTO Anulados (producto_id, vendedor_id, fecha_venta, cantidad, monto, "
                                   "venta_id, fecha_anulacion, motivo) VALUES (?, 1, ?, 1, 3.5, ?, ?, 'x')");
    // The cancellations use the same 90 days at noon, each with its own venta_id.
    for (int i = 0; i < 9000; ++i) {
        const QString when = qvn::dbDateTime(QDateTime(QDate(2026, 10, 1).addDays(i % 90), QTime(12, 0)));
        run(cancelled, {kFirstCode + i % kProducts, when, i, when});
    }
    if (!t.commit())
        qFatal("cannot commit the archive");
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    qvn::setErrorReporter([](const QString &m) { qFatal("%s", qPrintable(m)); });

    qvn::test::Environment env;
    env.freshDatabase();
    QElapsedTimer fillTimer;
    fillTimer.start();
    fill();
    std::printf("archive filled in %.1f s\n", fillTimer.elapsed() / 1000.0);

    std::vector<double> ms;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer timer;
        timer.start();
        // The same period is closed every run, so each refill of the work table does the same
        // work; the table's row count, 2 + kCategories, is checked after each run.
        const bool ok = qvn::shown(qvn::CalculoCierreFinal(QDate(2026, 11, 1), QDate(2026, 11, 30)));
        const double elapsed = timer.nsecsElapsed() / 1e6;
        if (!ok || qvn::test::countRows(QStringLiteral("reporte_cierre_final")) != 2 + kCategories)
            qFatal("the final close did not fill its table");
        ms.push_back(elapsed);
    }
    // Counted after the runs, with the same month bounds as text, for the printed size (1,000,000
    // with these constants).
    const double lines = qvn::test::value(QStringLiteral(
        "SELECT count(*) FROM Pedido_historico WHERE Pedido_ID IN (SELECT pedido_id FROM ventas_historico "
        "WHERE fecha_venta >= '2026-11-01 00:00:00' AND fecha_venta <= '2026-11-30 23:59:59')")).toDouble();
    // After the sort, ms[size / 2] is the median; for an even number of runs it is the higher of
    // the two middle values.
    std::sort(ms.begin(), ms.end());
    std::printf("final close of a month with %.0f archived sale lines: median %.1f ms, min %.1f ms, max %.1f ms "
                "over %d runs\n",
                lines, ms[ms.size() / 2], ms.front(), ms.back(), runs);
    return 0;
}
