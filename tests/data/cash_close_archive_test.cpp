// The stored cash close checked against figures worked out here, line by
// line, on shops of several shapes: prices with awkward binary fractions,
// two tills whose order numbers interleave and whose sales were stored out of
// number order, lines of deleted products and of unknown categories, a line
// without a sale, triggers on the open tables. The close must store the exact
// sums, move exactly the seller's rows (in the same order) to the archive and
// leave every other row as it was, number included.
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <map>
#include <numeric>
#include <optional>
#include <random>

#include "data/Funciones.h"
#include "data/cash_close.h"
#include "db/errors.h"
#include "widgets/cash_close_steps.h"
#include "platform/regional.h"
#include "support/fixture.h"
#include "support/triggers.h"


using namespace qvn::test;

namespace {

constexpr qint64 kSeller = 5;
constexpr qint64 kOther = 6;
constexpr qint64 kDeletedProduct = 7799999;   // sold, then deleted from the catalogue
constexpr qint64 kNoCategoryProduct = 7790009;   // Rubro_ID is null
constexpr qint64 kUnknownCategoryProduct = 7790010;   // Rubro_ID names no category

struct Line {
    qint64 product;
    qint64 quantity;
    double importe;
};

struct Sale {
    qint64 order;
    qint64 seller;
    QList<Line> lines;
};

// Every row of a query with its rowid-like first columns, each value with its
// storage type and all its digits, so that two lists are equal only when the
// rows are the same to the last bit.
QStringList typedRows(const QString &sql, const QVariantList &values = {})
{
    QStringList out;
    QSqlQuery q = qvn::Statement::run(sql, values);
    if (!q.isActive())
        qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i) {
            const QVariant v = q.value(i);
            if (v.isNull())
                cells << QStringLiteral("null");
            else if (v.typeId() == QMetaType::Double)
                cells << QStringLiteral("r:") + QString::number(v.toDouble(), 'g', 17);
            else if (v.typeId() == QMetaType::ULongLong)   // the server's driver reads a positive BIGINT so
                cells << QStringLiteral("qlonglong:") + v.toString();
            else
                cells << QStringLiteral("%1:%2").arg(QString::fromLatin1(v.typeName()), v.toString());
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// The columns of the lines and of the sales, named: the server's tables
// have a rowid column of their own besides.
#define LINE_COLUMNS "Pedido_ID, Producto_ID, Lote_ID, cantidad, importe, precio_momento, desc_momento, precio_costo"
#define SALE_COLUMNS "venta_id, pedido_id, vendedor_id, fecha_venta, Total_Factura, Total_Costo"

// The counter of the ticket numbers: its row of the counters' table.
QString ticketCounterSql()
{
    return QStringLiteral("SELECT name, seq FROM %1 WHERE name = 'ventas'").arg(countersTable());
}

QString bits(double d)
{
    return QString::number(d, 'g', 17);
}

// The shape of one shop.
struct Shape {
    int sellerSales = 0;
    int otherSales = 0;
    bool interleaved = false;        // two tills: numbers alternate, stored out of number order
};

}  // namespace

Q_DECLARE_METATYPE(QList<qint64>)

class CashCloseArchiveTest : public QObject {
    Q_OBJECT
private:
    Environment *env = nullptr;
    QStringList errors;
    QList<int> categories;
    QList<Sale> sales;   // in the order they were stored

    qvn::SessionState sellerSession()
    {
        qvn::SessionState s;
        s.usuario_id = QString::number(kSeller);
        s.perfil = QStringLiteral("2");
        s.lang = 1;
        s.c_caja = 1;
        return s;
    }

    // The category a product's lines are totalled under, as the catalogue
    // says: null for a deleted product and for a product without category.
    QVariant categoryOf(qint64 product)
    {
        return value(QStringLiteral("SELECT Rubro_ID FROM Productos WHERE Producto_ID = ?"), {product});
    }

    // The built sales stored with their plain columns only.
    void storePlainSales()
    {
        for (const Sale &s : sales) {
            for (const Line &l : s.lines)
                exec(QStringLiteral("INSERT INTO Pedido (Pedido_ID, Producto_ID, Lote_ID, cantidad, importe) "
                                    "VALUES (?, ?, 0, ?, ?)"),
                     {s.order, l.product, l.quantity, l.importe});
            exec(QStringLiteral("INSERT INTO ventas (pedido_id, vendedor_id, fecha_venta) VALUES (?, ?, '2026-12-10')"),
                 {s.order, s.seller});
        }
    }

    void build(const Shape &shape)
    {
        std::mt19937 random(20261213);
        auto pick = [&random](int n) { return int(random() % unsigned(n)); };
        const double prices[] = {0.1, 0.7, 1.05, 2.2, 3.3, 19.99, 0.01, 7.77, 1234.56, 0.3, 2.0, 5.0 / 3.0};
        const qint64 products[] = {7790001, 7790002, 7790003, 7790004, 7790005, kNoCategoryProduct,
                                   kUnknownCategoryProduct, kDeletedProduct};

        QList<Sale> made;
        int seller = 0;
        int other = 0;
        qint64 order = 100;
        while (seller < shape.sellerSales || other < shape.otherSales) {
            const bool mine = other >= shape.otherSales
                || (seller < shape.sellerSales && (shape.interleaved ? pick(2) == 0 : seller * shape.otherSales <= other * shape.sellerSales));
            order += 3;   // numbers in between stay free
            Sale s{order, mine ? kSeller : kOther, {}};
            const int count = 1 + pick(6);
            for (int i = 0; i < count; ++i) {
                const double price = prices[pick(12)];
                const double discount = pick(4) == 0 ? 0.1 * pick(4) : 0.0;
                s.lines << Line{products[pick(8)], qint64(1 + pick(9)), price * (1 - discount)};
            }
            made << s;
            (mine ? seller : other)++;
        }
        // Two tills store their sales out of number order (a sale is
        // numbered when it starts and stored when it is paid).
        if (shape.interleaved)
            for (int i = 0; i + 1 < made.size(); i += 8)
                std::shuffle(made.begin() + i, made.begin() + std::min<qsizetype>(i + 8, made.size()), random);
        sales = made;
    }

    // The lines of one seller in the order the close adds them: by sale
    // number, then in the order they were stored.
    QList<std::pair<qint64, Line>> linesOf(qint64 who)
    {
        QList<const Sale *> mine;
        for (const Sale &s : sales)
            if (s.seller == who)
                mine << &s;
        std::stable_sort(mine.begin(), mine.end(), [](const Sale *a, const Sale *b) { return a->order < b->order; });
        QList<std::pair<qint64, Line>> out;
        for (const Sale *s : mine)
            for (const Line &l : s->lines)
                out << std::pair{s->order, l};
        return out;
    }

private slots:
    void init()
    {
        env = new Environment;
        env->freshDatabase();
        errors.clear();
        qvn::setErrorReporter([this](const QString &m) { errors << m; });
        categories = {addCategory(QStringLiteral("Bebidas"), 0), addCategory(QStringLiteral("Almacen"), 10),
                      addCategory(QStringLiteral("Limpieza"), 0)};
        addProduct(7790001, QStringLiteral("Agua"), 1.5, categories[0], 100);
        addProduct(7790002, QStringLiteral("Gaseosa"), 2.05, categories[0], 100);
        addProduct(7790003, QStringLiteral("Arroz"), 3.1, categories[1], 100);
        addProduct(7790004, QStringLiteral("Fideos"), 1.3, categories[1], 100);
        addProduct(7790005, QStringLiteral("Lavandina"), 0.7, categories[2], 100);
        exec(QStringLiteral("INSERT INTO Productos (Producto_ID, descripcion, precio, Rubro_ID, cant) "
                            "VALUES (?, 'Suelto', 1, NULL, 5), (?, 'Importado', 1, 97, 5)"),
             {kNoCategoryProduct, kUnknownCategoryProduct});
    }
    void cleanup()
    {
        qvn::setErrorReporter({});
        delete env;
        env = nullptr;
    }

    void closeMatchesFiguresWorkedOutLineByLine_data()
    {
        QTest::addColumn<int>("sellerSales");
        QTest::addColumn<int>("otherSales");
        QTest::addColumn<bool>("interleaved");
        QTest::addColumn<QList<qint64>>("linesWithoutSale");
        QTest::addColumn<bool>("triggers");
        QTest::addColumn<QString>("journal");
        const QString wal = QStringLiteral("wal");
        const QString rollback = QStringLiteral("delete");   // no second connection reads beside the close

        QTest::newRow("busy seller, a few sales of another") << 400 << 7 << false << QList<qint64>{} << false << wal;
        QTest::newRow("two tills, numbers interleaved") << 250 << 230 << true << QList<qint64>{} << false << wal;
        QTest::newRow("a few sales among many of another") << 6 << 300 << true << QList<qint64>{} << false << wal;
        QTest::newRow("the placeholder line of an emptied database")
            << 300 << 5 << false << QList<qint64>{0} << false << wal;
        QTest::newRow("a line without sale among the seller's numbers")
            << 300 << 5 << false << QList<qint64>{251} << false << wal;
        QTest::newRow("lines without sale above every number")
            << 300 << 5 << false << QList<qint64>{5000, 5000} << false << wal;
        QTest::newRow("triggers on the lines") << 300 << 5 << false << QList<qint64>{0} << true << wal;
        QTest::newRow("only this seller") << 350 << 0 << false << QList<qint64>{} << false << wal;
        QTest::newRow("nothing of this seller") << 0 << 40 << false << QList<qint64>{} << false << wal;
        QTest::newRow("busy seller, rollback journal") << 400 << 7 << false << QList<qint64>{0} << false << rollback;
        QTest::newRow("two tills, rollback journal") << 250 << 230 << true << QList<qint64>{} << false << rollback;
    }
    void closeMatchesFiguresWorkedOutLineByLine()
    {
        QFETCH(int, sellerSales);
        QFETCH(int, otherSales);
        QFETCH(bool, interleaved);
        QFETCH(QList<qint64>, linesWithoutSale);
        QFETCH(bool, triggers);
        QFETCH(QString, journal);

        if (!onTestServer())   // the server keeps its log by itself
            QCOMPARE(value(QStringLiteral("PRAGMA journal_mode = ") + journal).toString(), journal);
        build(Shape{sellerSales, otherSales, interleaved});
        for (const Sale &s : sales) {
            for (const Line &l : s.lines)
                exec(QStringLiteral("INSERT INTO Pedido (Pedido_ID, Producto_ID, Lote_ID, cantidad, importe, "
                                    "precio_momento, desc_momento, precio_costo) VALUES (?, ?, ?, ?, ?, ?, 0.15, 0.1)"),
                     {s.order, l.product, l.quantity % 3 == 0 ? QVariant() : QVariant(l.quantity * 11), l.quantity,
                      l.importe, l.importe});
            exec(QStringLiteral("INSERT INTO ventas (pedido_id, vendedor_id, fecha_venta, Total_Factura, Total_Costo) "
                                "VALUES (?, ?, '2026-12-10 10:00:00', ?, 0.3)"),
                 {s.order, s.seller, 0.1 * s.order});
        }
        for (qint64 order : linesWithoutSale)
            exec(QStringLiteral("INSERT INTO Pedido (Pedido_ID, Producto_ID, Lote_ID) VALUES (?, 7790001, 0)"), {order});
        // An archive that already holds an earlier close.
        exec(QStringLiteral("INSERT INTO Pedido_historico (Pedido_ID, Producto_ID, cantidad, importe) VALUES (7, 7790001, 1, 0.1)"));
        exec(QStringLiteral("INSERT INTO ventas_historico (venta_id, pedido_id, vendedor_id, Total_Factura) VALUES (1, 7, 5, 0.1)"));
        if (triggers) {
            exec(QStringLiteral("CREATE TABLE line_log (what TEXT, line BIGINT)"));
            execTrigger(QStringLiteral("CREATE TRIGGER log_line_delete AFTER DELETE ON Pedido "
                                "BEGIN INSERT INTO line_log VALUES ('delete', OLD.rowid); END"));
            execTrigger(QStringLiteral("CREATE TRIGGER log_line_insert AFTER INSERT ON Pedido "
                                "BEGIN INSERT INTO line_log VALUES ('insert', NEW.rowid); END"));
        }

        // What must come out, worked out here.
        struct Expected {
            qint64 units = 0;
            qvn::Money amount;   // each line's amount to the cent, added exactly
        };
        std::map<std::optional<qint64>, Expected> perCategory;   // no category sorts first here
        for (const auto &[order, l] : linesOf(kSeller)) {
            const QVariant category = categoryOf(l.product);
            Expected &e = perCategory[category.isNull() ? std::nullopt : std::optional<qint64>(category.toLongLong())];
            e.units += l.quantity;
            e.amount += qvn::Money::fromAmount(l.importe * double(l.quantity));
        }
        QList<std::pair<std::optional<qint64>, Expected>> shown(perCategory.begin(), perCategory.end());
        if (!shown.isEmpty() && !shown.first().first)
            shown.append(shown.takeFirst());   // lines under no category come last
        qvn::Money running;
        qint64 units = 0;
        for (const auto &[category, e] : shown) {
            running += e.amount;
            units += e.units;
        }

        const QString sellerLines = QStringLiteral("SELECT Pedido.rowid, " LINE_COLUMNS " FROM Pedido WHERE Pedido_ID IN "
                                                   "(SELECT pedido_id FROM ventas WHERE vendedor_id = ?) "
                                                   "ORDER BY Pedido_ID, Pedido.rowid");
        QStringList archivedLines = typedRows(sellerLines, {kSeller});
        for (QString &row : archivedLines)
            row = row.section(QLatin1Char('|'), 1);   // the archive does not keep the open table's row numbers
        const QStringList archivedHeaders =
            typedRows(QStringLiteral("SELECT " SALE_COLUMNS " FROM ventas WHERE vendedor_id = ? ORDER BY venta_id"), {kSeller});
        const QStringList keptLines = typedRows(QStringLiteral(
            "SELECT rowid, " LINE_COLUMNS " FROM Pedido WHERE rowid NOT IN (SELECT Pedido.rowid FROM Pedido WHERE Pedido_ID IN "
            "(SELECT pedido_id FROM ventas WHERE vendedor_id = ?)) ORDER BY rowid"), {kSeller});
        const QStringList keptHeaders =
            typedRows(QStringLiteral("SELECT " SALE_COLUMNS " FROM ventas WHERE vendedor_id <> ? ORDER BY venta_id"), {kSeller});
        const QStringList earlierLines = typedRows(QStringLiteral("SELECT " LINE_COLUMNS " FROM Pedido_historico ORDER BY rowid"));
        const QStringList earlierHeaders = typedRows(QStringLiteral("SELECT " SALE_COLUMNS " FROM ventas_historico ORDER BY rowid"));
        const QStringList sequence = typedRows(ticketCounterSql());
        QStringList deletedLines;
        for (const QString &row : typedRows(sellerLines, {kSeller}))
            deletedLines << QStringLiteral("QString:delete|") + row.section(QLatin1Char('|'), 0, 0);
        // The file's settings for the close are put back after it (the
        // server has none of them).
        const bool file = !onTestServer();
        const QVariant cache = file ? value(QStringLiteral("PRAGMA cache_size")) : QVariant();
        const QVariant secureDelete = file ? value(QStringLiteral("PRAGMA secure_delete")) : QVariant();
        const QVariant autoCheckpoint = file ? value(QStringLiteral("PRAGMA wal_autocheckpoint")) : QVariant();
        QCOMPARE(archivedLines.size(), qsizetype(std::accumulate(
                                           sales.begin(), sales.end(), 0, [](int n, const Sale &s) {
                                               return n + (s.seller == kSeller ? int(s.lines.size()) : 0);
                                           })));

        const QDateTime when(QDate(2026, 12, 10), QTime(21, 30, 5));
        const qvn::Result<qvn::CashClose> r = qvn::closeAndDescribe(sellerSession(), when);
        QVERIFY(r.ok());
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));

        // The figures shown.
        QCOMPARE(r->detail.categories.size(), shown.size());
        for (int i = 0; i < shown.size(); ++i) {
            const qvn::CategoryTotal &c = r->detail.categories.at(i);
            const auto &[category, e] = shown.at(i);
            QCOMPARE(c.rubroId.isNull(), !category.has_value());
            if (category)
                QCOMPARE(c.rubroId.toLongLong(), *category);
            QCOMPARE(c.units, e.units);
            QCOMPARE(c.amount.cents(), e.amount.cents());
        }
        QCOMPARE(r->detail.units, units);
        QCOMPARE(r->detail.total.cents(), running.cents());

        // The figures stored.
        QStringList totals;
        for (const auto &[category, e] : shown)
            totals << QStringLiteral("qlonglong:%1|%2|r:%3|QString:%4")
                          .arg(kSeller)
                          .arg(category ? QStringLiteral("qlonglong:") + QString::number(*category) : QStringLiteral("null"),
                               bits(e.amount.toDouble()), qvn::dbDateTime(when));
        QCOMPARE(typedRows(QStringLiteral("SELECT vendedor_id, rubro_id, monto, fecha_cierre FROM Totalizadora_Cierre "
                                          "ORDER BY totalizadora_id")),
                 totals);
        QCOMPARE(typedRows(QStringLiteral("SELECT vendedor_id, Importe, cantidad FROM Cierre_Caja_Historial")),
                 QStringList{QStringLiteral("qlonglong:%1|r:%2|qlonglong:%3")
                                 .arg(kSeller)
                                 .arg(bits(running.toDouble()))
                                 .arg(units)});

        // The rows moved, in the order they were sold, after the earlier ones.
        QCOMPARE(typedRows(QStringLiteral("SELECT " LINE_COLUMNS " FROM Pedido_historico ORDER BY rowid")), earlierLines + archivedLines);
        QCOMPARE(typedRows(QStringLiteral("SELECT " SALE_COLUMNS " FROM ventas_historico ORDER BY rowid")), earlierHeaders + archivedHeaders);
        // Everything else as it was, row numbers included; ticket numbers go on.
        QCOMPARE(typedRows(QStringLiteral("SELECT rowid, " LINE_COLUMNS " FROM Pedido ORDER BY rowid")), keptLines);
        QCOMPARE(typedRows(QStringLiteral("SELECT " SALE_COLUMNS " FROM ventas ORDER BY venta_id")), keptHeaders);
        QCOMPARE(typedRows(ticketCounterSql()), sequence);
        if (triggers) {
            QStringList log = typedRows(QStringLiteral("SELECT what, line FROM line_log"));
            std::sort(log.begin(), log.end());
            std::sort(deletedLines.begin(), deletedLines.end());
            QCOMPARE(log, deletedLines);
        }
        if (!onTestServer()) {
            QCOMPARE(value(QStringLiteral("PRAGMA cache_size")), cache);
            QCOMPARE(value(QStringLiteral("PRAGMA secure_delete")), secureDelete);
            QCOMPARE(value(QStringLiteral("PRAGMA wal_autocheckpoint")), autoCheckpoint);
            QCOMPARE(value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        }

        // The next close finds nothing of this seller and leaves the rest.
        QVERIFY(qvn::closeAndDescribe(sellerSession(), when.addSecs(60)).ok());
        QCOMPARE(typedRows(QStringLiteral("SELECT rowid, " LINE_COLUMNS " FROM Pedido ORDER BY rowid")), keptLines);
        QCOMPARE(typedRows(QStringLiteral("SELECT " SALE_COLUMNS " FROM ventas ORDER BY venta_id")), keptHeaders);
        QCOMPARE(countRows(QStringLiteral("Pedido_historico")), earlierLines.size() + archivedLines.size());
    }

    // The close's pages reach the database file from the event loop shortly
    // after the close, not at its commit.
    void closeReachesTheDatabaseFileSoonAfter()
    {
        if (onTestServer())
            QSKIP("the server writes its own log to its files");
        build(Shape{600, 5, false});
        storePlainSales();
        const auto fileBehind = [this] {
            const qint64 pages = value(QStringLiteral("PRAGMA page_count")).toLongLong();
            return QFileInfo(env->databasePath()).size() < pages * value(QStringLiteral("PRAGMA page_size")).toLongLong();
        };
        QVERIFY(qvn::Statement::run(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")).isActive());
        QVERIFY(!fileBehind());

        QVERIFY(qvn::closeAndDescribe(sellerSession()).ok());
        QVERIFY(fileBehind());   // the archive's new pages are in the log only
        QTRY_VERIFY_WITH_TIMEOUT(!fileBehind(), 2000);
        QCOMPARE(countRows(QStringLiteral("ventas")), 5);
    }

    // A close that fails at its last write, after the sales were moved, puts
    // every row back where it was, row numbers included.
    void failureAfterTheMoveChangesNothing_data()
    {
        QTest::addColumn<int>("otherSales");
        QTest::newRow("a few sales of another") << 4;
        QTest::newRow("many sales of another") << 300;
    }
    void failureAfterTheMoveChangesNothing()
    {
        QFETCH(int, otherSales);
        build(Shape{300, otherSales, true});
        storePlainSales();
        execTrigger(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON logs_vendedores "
                            "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        QStringList tables;
        for (const char *t : {"Pedido", "ventas", "Pedido_historico", "ventas_historico", "Totalizadora_Cierre",
                              "Cierre_Caja_Historial"})
            tables << QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(QLatin1String(t));
        // The counters: all of them on the file; on the server, where a
        // sequence never goes back (numbers taken by a rolled back write are
        // not given again), the ticket numbers'.
        tables << (onTestServer() ? ticketCounterSql() : QStringLiteral("SELECT rowid, * FROM sqlite_sequence ORDER BY rowid"));
        QList<QStringList> before;
        for (const QString &t : tables)
            before << typedRows(t);

        QVERIFY(!qvn::closeAndDescribe(sellerSession()).ok());
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.first().startsWith(QStringLiteral(
            "Error ejecutando un SQL, comuniqueselo al Administrador del Sistema. Linea de Error: ")));
        for (int i = 0; i < tables.size(); ++i)
            QCOMPARE(typedRows(tables[i]), before[i]);
    }

    // A close that cannot be made tells why as its steps come (the sums, the
    // close's number, the archive, the category totals) and changes nothing.
    void failureTellsTheFirstStepThatFailed_data()
    {
        QTest::addColumn<QString>("breakage");
        QTest::addColumn<QString>("message");
        const QString sqlError =
            QStringLiteral("Error ejecutando un SQL, comuniqueselo al Administrador del Sistema. Linea de Error: ");
        QTest::newRow("no open lines table") << "ALTER TABLE Pedido RENAME TO Pedido_fuera"
                                             << qvn::functionErrorText(QStringLiteral("Cierre_Caja_Sub"));
        QTest::newRow("no categories table") << "ALTER TABLE Rubros RENAME TO Rubros_fuera"
                                             << qvn::functionErrorText(QStringLiteral("Cierre_Caja_Sub"));
        QTest::newRow("no close history") << "ALTER TABLE Cierre_Caja_Historial RENAME TO Historial_fuera"
                                          << qvn::functionErrorText(QStringLiteral("maxCierre"));
        // The engine's own words differ: the server's are given on the server.
        const bool server = onTestServer();
        QTest::newRow("archive refuses the lines")
            << "CREATE TRIGGER refuse BEFORE INSERT ON Pedido_historico BEGIN SELECT RAISE(ABORT, 'disk full'); END"
            << sqlError + QStringLiteral("disk full");
        QTest::newRow("no line archive") << "ALTER TABLE Pedido_historico RENAME TO Archivo_fuera"
                                         << sqlError + (server ? QStringLiteral("relation \"pedido_historico\" does not exist")
                                                               : QStringLiteral("no such table: Pedido_historico"));
        QTest::newRow("no category totals table") << "ALTER TABLE Totalizadora_Cierre RENAME TO Totales_fuera"
                                                  << qvn::functionErrorText(QStringLiteral("Totalizadora_Cierre"));
    }
    void failureTellsTheFirstStepThatFailed()
    {
        QFETCH(QString, breakage);
        QFETCH(QString, message);
        build(Shape{200, 5, false});
        storePlainSales();
        execTrigger(breakage);
        const QStringList before = snapshot();

        const qvn::Result<qvn::CashClose> r = qvn::closeAndDescribe(sellerSession());
        QVERIFY(!r.ok());
        QCOMPARE(r->cierreId, qint64(-1));
        QVERIFY(r->detail.categories.isEmpty());
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(message), qPrintable(errors.first()));
        QCOMPARE(snapshot(), before);
    }
};

QTEST_MAIN(CashCloseArchiveTest)
#include "cash_close_archive_test.moc"
