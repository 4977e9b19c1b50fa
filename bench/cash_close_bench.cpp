// The cash close of a busy seller: 2,000 open sales of 10 lines each (plus
// another seller's 200 open sales, which stay), summed, recorded, archived
// and logged in one durable transaction. Prints the median of several runs,
// and that of the log's checkpoint the close leaves to the event loop (the
// copy of its pages from the log into the database file).
//
//   cmake -S . -B build-bench -G Ninja -DQVN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-bench --target cash_close_bench && build-bench/cash_close_bench [runs] [sales]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "data/Funciones.h"
#include "data/cash_close.h"
#include "db/errors.h"
#include "db/transaction.h"
#include "support/fixture.h"

namespace {

int kSales = 2000;
constexpr int kLines = 10;
constexpr int kOtherSales = 200;
constexpr qint64 kSeller = 3;
constexpr qint64 kOther = 4;

void fill()
{
    for (int c = 1; c <= 8; ++c)
        qvn::test::addCategory(QStringLiteral("Rubro %1").arg(c), 0);
    for (int p = 0; p < 200; ++p)
        qvn::test::addProduct(7790000000000 + p, QStringLiteral("Producto %1").arg(p), 1.25 + p, 1 + p % 8, 1000);

    qvn::Transaction t;
    QSqlQuery line(qvn::g_db());
    line.prepare(QStringLiteral("INSERT INTO Pedido (Pedido_ID, Producto_ID, Lote_ID, cantidad, importe, "
                                "precio_momento, desc_momento, precio_costo) VALUES (?, ?, 0, ?, ?, ?, 0, 1)"));
    QSqlQuery header(qvn::g_db());
    header.prepare(QStringLiteral("INSERT INTO ventas (pedido_id, vendedor_id, fecha_venta, Total_Factura, "
                                  "Total_Costo) VALUES (?, ?, '2026-12-10 10:00:00', 0, 0)"));
    for (int order = 1; order <= kSales + kOtherSales; ++order) {
        for (int l = 0; l < kLines; ++l) {
            const int p = (order * 7 + l * 13) % 200;
            line.addBindValue(order);
            line.addBindValue(qint64(7790000000000) + p);
            line.addBindValue(1 + l % 3);
            line.addBindValue(1.25 + p);
            line.addBindValue(1.25 + p);
            if (!line.exec())
                qFatal("cannot fill Pedido");
        }
        header.addBindValue(order);
        header.addBindValue(qint64(order <= kSales ? kSeller : kOther));
        if (!header.exec())
            qFatal("cannot fill ventas");
    }
    if (!t.commit())
        qFatal("cannot commit the sales");
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    if (argc > 2)
        kSales = std::max(1, atoi(argv[2]));
    qvn::setErrorReporter([](const QString &m) { qFatal("%s", qPrintable(m)); });

    qvn::SessionState seller;
    seller.usuario_id = QString::number(kSeller);
    seller.lang = 1;
    seller.c_caja = 1;
    seller.perfil = QStringLiteral("2");

    std::vector<double> ms;
    std::vector<double> checkpointMs;
    for (int r = 0; r < runs; ++r) {
        qvn::test::Environment env;
        env.freshDatabase();
        fill();
        QElapsedTimer timer;
        timer.start();
        const qvn::Result<qvn::CashClose> result = qvn::closeCashBox(seller);
        const double elapsed = timer.nsecsElapsed() / 1e6;
        if (!result.ok() || qvn::test::countRows(QStringLiteral("Pedido_historico")) != kSales * kLines
            || qvn::test::countRows(QStringLiteral("Pedido")) != kOtherSales * kLines)
            qFatal("the close did not archive what it should");
        ms.push_back(elapsed);

        // The checkpoint the close leaves to the event loop, run here.
        timer.restart();
        QSqlQuery checkpoint(qvn::g_db());
        if (!checkpoint.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)")) || !checkpoint.next()
            || checkpoint.value(0).toInt() != 0 || checkpoint.value(1).toInt() != checkpoint.value(2).toInt())
            qFatal("the checkpoint did not copy the whole log");
        checkpointMs.push_back(timer.nsecsElapsed() / 1e6);
        checkpoint.finish();
    }
    std::sort(ms.begin(), ms.end());
    std::printf("cash close of %d sales x %d lines (durable): median %.1f ms, min %.1f ms, max %.1f ms over %d runs\n",
                kSales, kLines, ms[ms.size() / 2], ms.front(), ms.back(), runs);
    std::sort(checkpointMs.begin(), checkpointMs.end());
    std::printf("then its checkpoint from the event loop: median %.1f ms, min %.1f ms, max %.1f ms\n",
                checkpointMs[checkpointMs.size() / 2], checkpointMs.front(), checkpointMs.back());
    return 0;
}
