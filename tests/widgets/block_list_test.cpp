// Long lists read a block at a time by key: whatever the way a user moves
// (on, back, a jump to the end or the middle, before or after the keys of
// the block starts are known), every row is the one a read by position
// gives, at each block edge, with Null and repeated values in the order, in
// either direction; also after another till added and deleted rows. A jump
// reads only about the rows it shows (counted in the database's own steps).
// The keys of the block starts come in whatever else runs (every processor
// busy, the file's check, another till selling); a sale leaves them, a change
// to the list's own rows is shown right at once and the keys come again.
#include <QApplication>
#include <QDate>
#include <QTest>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "data/analysis_reports.h"
#include "db/file/file_check.h"
#include "data/merchandise.h"
#include "data/price_change.h"
#include "db/statement.h"
#include "reports/report_grid.h"
#include "widgets/block_list.h"
#include "support/fixture.h"
#include "support/other_till.h"
#include "support/read_steps.h"

using namespace qvn::test;

namespace {

constexpr int kBlock = BlockList::kBlockRows;

// "1d,0": field 1 descending, then field 0.
QList<qvn::SortKey> keysOf(const QString &text)
{
    QList<qvn::SortKey> keys;
    for (const QString &k : text.split(QLatin1Char(','))) {
        const bool descending = k.endsWith(QLatin1Char('d'));
        keys << qvn::SortKey{QString(k).remove(QLatin1Char('d')).toInt(), descending};
    }
    return keys;
}

// The row at a position, read by position on the database as it is now.
QVariantList rowAt(const qvn::Statement &s, int position)
{
    const auto rows = s.readBlock(position, 1);
    return rows && !rows->rows.isEmpty() ? rows->rows.first() : QVariantList();
}

qint64 countOf(const qvn::Statement &s)
{
    return value(QStringLiteral("SELECT count(*) FROM (") + s.sql + QStringLiteral(") AS counted"), s.values)
        .toLongLong();
}

// Positions at and around every block edge, in the order of a way of moving.
QList<int> positions(const QString &way, int rows)
{
    QList<int> edges;
    for (int b = 0; b * kBlock < rows; ++b)
        for (int r : {b * kBlock - 1, b * kBlock, b * kBlock + 1, b * kBlock + 128})
            if (r >= 0 && r < rows && !edges.contains(r))
                edges << r;
    edges << rows - 1;
    if (way == QLatin1String("backwards"))
        std::reverse(edges.begin(), edges.end());
    if (way == QLatin1String("jumps")) {
        QList<int> jumped{rows - 1, rows / 2, rows / 2 - kBlock, 5 * kBlock - 1, rows - kBlock - 1, 3 * kBlock,
                          kBlock, 0};
        return jumped + edges;
    }
    return edges;
}

}  // namespace

class BlockListTest : public QObject {
    Q_OBJECT

private:
    Environment *env = nullptr;

    void compareAll(const BlockList &list, const qvn::Statement &s, const QList<int> &at)
    {
        for (int r : at) {
            const QVariantList *shown = list.rowValues(r);
            QVERIFY2(shown, qPrintable(QStringLiteral("row %1 not read").arg(r)));
            QCOMPARE(*shown, rowAt(s, r));
        }
    }

private slots:
    void init()
    {
        env = new Environment;
        env->freshDatabase();
        exec(QStringLiteral("INSERT INTO Rubros (descripcion, descuento) VALUES ('Almacen', 0), ('Bebidas', 0)"));
        // Repeated descriptions, some missing; stocks that repeat; a
        // category that does not exist for some.
        exec(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 2100) "
                            "INSERT INTO Productos SELECT 7790000000000 + (x * 7919) % 100003, "
                            "CASE WHEN x % 70 = 0 THEN NULL ELSE 'Producto ' || (x % 733) END, 1 + x % 97, "
                            "1 + x % 3, CASE WHEN x % 50 = 0 THEN NULL ELSE x % 40 END, NULL, 0, 0 FROM c"));
    }
    void cleanup()
    {
        delete env;
        env = nullptr;
    }

    void everyRowIsTheOneAReadByPositionGives_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("keysFirst");
        const QString grid = qvn::productGridSql().sql;
        const QString down = QStringLiteral(
            "SELECT Producto_ID, descripcion, precio FROM Productos ORDER BY descripcion DESC, Producto_ID DESC");
        const QString mixed = QStringLiteral(
            "SELECT Producto_ID, descripcion, cant FROM Productos ORDER BY cant DESC, descripcion, Producto_ID");
        const QString prices = qvn::productosConRubro().sql;
        for (const QString &way : {QStringLiteral("on"), QStringLiteral("backwards"), QStringLiteral("jumps")}) {
            for (bool keysFirst : {false, true}) {
                const QString tag = way + (keysFirst ? QStringLiteral(", keys known") : QString());
                QTest::addRow("product list, %s", qPrintable(tag)) << grid << "1,0" << way << keysFirst;
                QTest::addRow("descending with Nulls, %s", qPrintable(tag)) << down << "1d,0d" << way << keysFirst;
                QTest::addRow("mixed directions, %s", qPrintable(tag)) << mixed << "2d,1,0" << way << keysFirst;
                QTest::addRow("price list, %s", qPrintable(tag)) << prices << "0" << way << keysFirst;
            }
        }
    }

    void everyRowIsTheOneAReadByPositionGives()
    {
        QFETCH(QString, sql);
        QFETCH(QString, keys);
        QFETCH(QString, way);
        QFETCH(bool, keysFirst);
        const qvn::Statement s = qvn::Statement(sql).orderedBy(keysOf(keys));
        const qint64 rows = countOf(s);
        QVERIFY(rows > 4 * kBlock);
        BlockList list;
        QVERIFY(list.show(s, rows));
        if (keysFirst) {
            list.completeKeys();
            QVERIFY(list.keysComplete());
        }
        compareAll(list, s, positions(way, int(rows)));
    }

    // Another till adds rows that sort among those shown and deletes others
    // while the list is open and partly read: the rows read from then on are
    // those a read by position gives on the database as it is.
    void afterAnotherTillAddedAndDeletedRows_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("added") << QStringLiteral(
            "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 300) "
            "INSERT INTO Productos (Producto_ID, descripcion, precio, Rubro_ID, cant) "
            "SELECT 8880000000000 + x, 'Producto ' || (x % 400), 1, 1, 1 FROM c");
        QTest::newRow("deleted") << QStringLiteral("DELETE FROM Productos WHERE Producto_ID % 5 = 0");
        QTest::newRow("renamed") << QStringLiteral(
            "UPDATE Productos SET descripcion = 'A ' || descripcion WHERE Producto_ID % 3 = 0");
    }

    void afterAnotherTillAddedAndDeletedRows()
    {
        QFETCH(QString, change);
        const qvn::Statement s = qvn::productGridSql();
        const qint64 rows = countOf(s);
        BlockList list;
        QVERIFY(list.show(s, rows));
        list.completeKeys();
        for (int r : {0, kBlock, int(rows) / 2, int(rows) - 1})
            QVERIFY(list.rowValues(r));
        QVERIFY(otherTillWrites(env->databasePath(), change));
        const int now = int(std::min<qint64>(rows, countOf(s)));
        // The first row asked for lies in a block not read before.
        compareAll(list, s, {3 * kBlock + 7, now - 1, now / 2, 2 * kBlock - 1, 2 * kBlock, kBlock - 1, kBlock, 0});
        list.completeKeys();
        compareAll(list, s, positions(QStringLiteral("jumps"), now));
    }

    // The keys of every block start come in, without being asked for,
    // while other threads keep every processor busy, while the file's check
    // runs and while another till keeps selling; then every row is the one
    // a read by position gives.
    void theKeysComeInWhateverElseRuns_data()
    {
        QTest::addColumn<QString>("load");
        QTest::newRow("every processor busy") << QStringLiteral("busy");
        QTest::newRow("the file check running") << QStringLiteral("check");
        QTest::newRow("another till selling") << QStringLiteral("selling");
    }

    void theKeysComeInWhateverElseRuns()
    {
        QFETCH(QString, load);
        exec(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 20000) "
                            "INSERT INTO Productos SELECT 7800000000000 + x, 'Articulo ' || (x % 997), 1, 1, 5, "
                            "NULL, 0, 0 FROM c"));
        const qvn::Statement s = qvn::productGridSql();
        const qint64 rows = countOf(s);
        std::atomic<bool> stop{false};
        std::vector<std::thread> spinning;
        if (load == QLatin1String("busy"))
            for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i)
                spinning.emplace_back([&stop] {
                    volatile double x = 1;
                    while (!stop.load(std::memory_order_relaxed))
                        x = x * 1.0000001 + 1e-9;
                });
        if (load == QLatin1String("check") && !onTestServer()) {
            qvn::checkFileInBackground(env->databasePath());
            QVERIFY(qvn::fileCheckPending());
        }
        std::unique_ptr<SalesAtAnotherTill> till;
        if (load == QLatin1String("selling"))
            till = std::make_unique<SalesAtAnotherTill>(env->databasePath(), qint64(7800000000001));
        BlockList list;
        QVERIFY(list.show(s, rows));
        QTRY_VERIFY_WITH_TIMEOUT(list.keysComplete(), 60000);
        if (till) {
            QTRY_VERIFY(till->sales() > 5);
            QVERIFY(list.keysComplete());   // the sales left the keys
            till.reset();
        }
        stop = true;
        for (std::thread &t : spinning)
            t.join();
        qvn::stopFileCheck();
        compareAll(list, s, positions(QStringLiteral("jumps"), int(rows)));
    }

    // A sale (this till's or another's) leaves the keys as they are; a
    // product added, renamed or deleted is shown right at once, before the
    // keys come again and after.
    void aChangeToTheListsOwnRowsIsShownRight_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("byAnotherTill");
        QTest::addColumn<bool>("keysKept");
        const QString sale = QStringLiteral("UPDATE Productos SET cant = cant - 1 WHERE Producto_ID IN "
                                            "(SELECT Producto_ID FROM Productos ORDER BY Producto_ID LIMIT 3)");
        const QString added = QStringLiteral(
            "INSERT INTO Productos (Producto_ID, descripcion, precio, Rubro_ID, cant) VALUES "
            "(8880000000001, 'A primero', 1, 1, 1), (8880000000002, 'Producto 5 bis', 1, 1, 1)");
        const QString renamed = QStringLiteral(
            "UPDATE Productos SET descripcion = 'A ' || descripcion WHERE Producto_ID IN "
            "(SELECT Producto_ID FROM Productos WHERE descripcion IS NOT NULL ORDER BY descripcion DESC LIMIT 40)");
        const QString deleted = QStringLiteral("DELETE FROM Productos WHERE Producto_ID IN "
                                               "(SELECT Producto_ID FROM Productos ORDER BY descripcion LIMIT 30)");
        for (bool other : {false, true}) {
            const char *who = other ? "another till" : "this till";
            QTest::addRow("a sale at %s", who) << sale << other << true;
            QTest::addRow("products added at %s", who) << added << other << false;
            QTest::addRow("products renamed at %s", who) << renamed << other << false;
            QTest::addRow("products deleted at %s", who) << deleted << other << false;
        }
    }

    void aChangeToTheListsOwnRowsIsShownRight()
    {
        QFETCH(QString, change);
        QFETCH(bool, byAnotherTill);
        QFETCH(bool, keysKept);
        const qvn::Statement s = qvn::productGridSql();
        const qint64 rows = countOf(s);
        BlockList list;
        QVERIFY(list.show(s, rows));
        QTRY_VERIFY_WITH_TIMEOUT(list.keysComplete(), 60000);
        QVERIFY(list.rowValues(int(rows) / 2));
        if (byAnotherTill)
            QVERIFY(otherTillWrites(env->databasePath(), change));
        else
            exec(change);
        // A block not held is read (the change is looked for) first.
        QVERIFY(list.rowValues(3 * kBlock + 1));
        if (keysKept)
            QVERIFY(list.keysComplete());
        const int now = int(std::min<qint64>(rows, countOf(s)));
        compareAll(list, s, positions(QStringLiteral("jumps"), now));
        QTRY_VERIFY_WITH_TIMEOUT(list.keysComplete(), 60000);
        compareAll(list, s, positions(QStringLiteral("jumps"), now));
    }

    // A jump reads about the rows it shows, not every row before them.
    void aJumpReadsOnlyTheRowsItShows()
    {
        if (onTestServer())
            QSKIP("the server's change mark moves with any write on the server (its own upkeep included), so "
                  "the rows a jump reads there are not a stable count");
        exec(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 30000) "
                            "INSERT INTO Productos SELECT 7800000000000 + x, 'Articulo ' || x, 1, 1, 1, NULL, 0, 0 "
                            "FROM c"));
        // The server plans its reads on what it knows of the table: told of
        // the new rows, as its own background analysis would tell it soon.
        if (onTestServer())
            exec(QStringLiteral("ANALYZE Productos"));
        const qvn::Statement s = qvn::productGridSql();
        const qint64 rows = countOf(s);
        BlockList list;
        QVERIFY(list.show(s, rows));
        list.completeKeys();
        ReadSteps steps;
        for (int r : {int(rows) - 1, int(rows) / 2, int(rows) / 3, 0, int(rows) - 1})
            QVERIFY(list.rowValues(r));
        // Four blocks read (the last one is still held): a few thousand
        // steps, where a read by position would walk some 60,000 rows.
        QVERIFY2(steps.steps() < 40000, qPrintable(QString::number(steps.steps())));
    }

    // Right after the list opens, while its keys are still coming in, a jump
    // to a far row still reads about the rows it shows: it takes the key the
    // pass is reading towards rather than walk every row up to it.
    void aJumpWhileTheKeysComeInReadsOnlyTheRowsItShows()
    {
        if (onTestServer())
            QSKIP("on the server the rows read are counted for every connection, the key pass's included");
        exec(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 60000) "
                            "INSERT INTO Productos SELECT 7800000000000 + x, 'Articulo ' || x, 1, 1, 1, NULL, 0, 0 "
                            "FROM c"));
        const qvn::Statement s = qvn::productGridSql();
        const qint64 rows = countOf(s);
        BlockList list;
        QVERIFY(list.show(s, rows));
        // Nearer the start than the end: no read back from the end serves.
        const int far = int(rows) * 2 / 5;
        ReadSteps steps;
        const QVariantList *shown = list.rowValues(far);
        const long long jump = steps.steps();
        QVERIFY(shown);
        QCOMPARE(*shown, rowAt(s, far));
        // A block read from its key: a few thousand steps, where a walk to
        // it costs several for each of the 24,000 rows before it.
        QVERIFY2(jump < 20000, qPrintable(QString::number(jump)));
    }

    // A report grid (profit by seller, by date or by product) shows at each
    // 256-row block edge the row a read by position gives, reached by a jump
    // first, then on and back.
    void aReportGridAtItsBlockEdges_data()
    {
        QTest::addColumn<int>("order");
        QTest::newRow("by date") << int(qvn::ProfitOrder::Fecha);
        QTest::newRow("by product") << int(qvn::ProfitOrder::Producto);
    }

    void aReportGridAtItsBlockEdges()
    {
        QFETCH(int, order);
        const int seller = addUser(QStringLiteral("v1"), QStringLiteral("v"), 2, QStringLiteral("Vendedor Uno"));
        const int lines = 5 * kBlock + 17;
        // Three sales every ten minutes from 1 March on.
        const QString saleTime = onTestServer()
            ? QStringLiteral("to_char(TIMESTAMP '2026-03-01' + (x / 3 * 600) * INTERVAL '1 second', "
                             "'YYYY-MM-DD HH24:MI:SS')")
            : QStringLiteral("strftime('%Y-%m-%d %H:%M:%S', '2026-03-01', '+' || (x / 3 * 600) || ' seconds')");
        exec(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < ?) "
                            "INSERT INTO ventas_historico (venta_id, pedido_id, vendedor_id, fecha_venta, "
                            "Total_Factura, Total_Costo) SELECT x, x, ?, %1, 10, 6 FROM c")
                 .arg(saleTime),
             {lines / 2, seller});
        exec(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < ?) "
                            "INSERT INTO Pedido_historico (Pedido_ID, Producto_ID, Lote_ID, cantidad, importe, "
                            "precio_momento, desc_momento, precio_costo) SELECT 1 + x % ?, "
                            "7790000000000 + ((1 + x % 900) * 7919) % 100003, 0, "
                            "1 + x % 3, 10, 10, 0, 6 FROM c"),
             {lines, lines / 2});
        const qvn::Statement s = qvn::profitBySeller(QDate(2026, 3, 1), QDate(2026, 3, 31), seller,
                                                     qvn::ProfitOrder(order));
        QVERIFY(!s.order.isEmpty());
        qvn::reports::ReportGrid grid(QStringLiteral("grilla"));
        grid.setColumns({{QStringLiteral("Fecha_venta"), QStringLiteral("Fecha"), qvn::reports::Format::DateTime, 120},
                         {QStringLiteral("Descripcion"), QStringLiteral("Producto"), qvn::reports::Format::Text, 200}});
        QVERIFY(grid.refresh(s));
        QCOMPARE(grid.rowCount(), lines);
        QList<int> at{lines - 1, 3 * kBlock, 3 * kBlock - 1, 2 * kBlock};
        for (int b = 1; b * kBlock < lines; ++b)
            at << b * kBlock - 1 << b * kBlock;
        at << 0 << lines - 1;
        for (int r : at) {
            const QVariantList expected = rowAt(s, r);
            QCOMPARE(grid.value(r, QStringLiteral("linea")), expected.value(6));
            QCOMPARE(grid.value(r, QStringLiteral("Fecha_venta")), expected.value(0));
            QCOMPARE(grid.text(r, 1), expected.value(1).toString());
        }
    }
};

QTEST_MAIN(BlockListTest)
#include "block_list_test.moc"
