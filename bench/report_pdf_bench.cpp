// A 2,000-row report (the sales list's layout) read from the database,
// paged and written to a PDF file, as the "PrintTo" setting sends it.
// Prints the median of several runs and the number of pages.
//
//   cmake -S . -B build-bench -G Ninja -DQVN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-bench --target report_pdf_bench && build-bench/report_pdf_bench [runs]
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "data/Funciones.h"
#include "db/errors.h"
#include "db/transaction.h"
#include "platform/msgbox.h"
#include "reports/report.h"
#include "support/fixture.h"
#include "support/report_capture.h"

namespace {

// Each run must report exactly this many rows, or the benchmark stops.
constexpr int kRows = 2000;

void fill()
{
    const int seller = qvn::test::addUser(QStringLiteral("ana"), QStringLiteral("a"), 2, QStringLiteral("Ana Paz"));
    // All 2000 inserts go into one transaction and are written by a single commit; a failed insert
    // or commit ends the program.
    qvn::Transaction t;
    QSqlQuery q(qvn::g_db());
    q.prepare(QStringLiteral("INSERT INTO ventas_historico (venta_id, pedido_id, vendedor_id, fecha_venta, "
                             "Total_Factura, Total_Costo) VALUES (?, ?, ?, ?, ?, ?)"));
    // Each pass binds six values in the column order of the prepared INSERT, then runs it once.
    for (int i = 1; i <= kRows; ++i) {
        q.addBindValue(i);
        q.addBindValue(i);
        q.addBindValue(seller);
        // Hour is 8 + i/600 and minute is i%60: i=1 gives 08:01, i=2000 gives 11:20. i=61 repeats
        // 08:01, so the report's query also orders by venta_id to break ties.
        q.addBindValue(QStringLiteral("2026-12-01 %1:%2:00").arg(8 + i / 600, 2, 10, QLatin1Char('0'))
                           .arg(i % 60, 2, 10, QLatin1Char('0')));
        // Totals cycle from 10.25 to 22.25 in steps of 1.
        q.addBindValue(10.25 + i % 13);
        q.addBindValue(6.5);
        if (!q.exec())
            qFatal("cannot fill");
    }
    if (!t.commit())
        qFatal("cannot commit");
}

}  // namespace

int main(int argc, char *argv[])
{
    // The offscreen platform lets the widgets and PDF writer run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A missing argument gives 7 runs; zero, negative or non-numeric input gives 1.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    // Any reported database or report error aborts, so no failed run is timed.
    qvn::setErrorReporter([](const QString &m) { qFatal("%s", qPrintable(m)); });
    qvn::setModalHook([](QDialog &) { return int(QDialog::Accepted); });   // "saved as PDF" notice

    qvn::test::Environment env;
    env.freshDatabase();
    fill();
    qvn::test::ReportsToPdf pdf(env.root() + QStringLiteral("/pdf"));
    const qvn::reports::Query query{
        QStringLiteral("Select venta_id, fecha_venta, total_factura, total_costo, nomyape from ventas_historico "
                       "INNER JOIN usuarios on ventas_historico.vendedor_id = usuarios.vendedor_id "
                       "Order by fecha_venta Asc, venta_id"),
        {}};

    std::vector<double> ms;
    qint64 bytes = 0;
    int pages = 0;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer timer;
        timer.start();
        // Only this call is timed: reading, paging and writing the PDF.
        const qvn::reports::Outcome out = qvn::reports::run(QStringLiteral("listado04.rpt"), query);
        ms.push_back(timer.nsecsElapsed() / 1e6);
        if (!out.ok || out.rows != kRows)
            qFatal("the report did not run: %s", qPrintable(out.error));
        // Only the size of the last run's file is kept.
        bytes = QFileInfo(out.pdfPath).size();
    }
    {
        // The page count is worked out after the timed runs by composing the same layout over the
        // same rows again.
        qvn::reports::Rows rows;
        QSqlQuery q = qvn::Statement::run(query.sql);
        while (q.next())
            rows << QVariantList{q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)};
        pages = qvn::reports::pageCount(
            *qvn::reports::compose(QStringLiteral("listado04.rpt"), *qvn::reports::findLayout(QStringLiteral("listado04.rpt")), rows));
    }
    std::sort(ms.begin(), ms.end());
    // With 7 runs the median is the 4th sorted time; with an even count it is the upper middle
    // one.
    std::printf("report of %d rows to PDF (%d pages, %lld bytes): median %.1f ms, min %.1f ms, max %.1f ms over %d runs\n",
                kRows, pages, static_cast<long long>(bytes), ms[ms.size() / 2], ms.front(), ms.back(), runs);
    qvn::setModalHook({});
    return 0;
}
