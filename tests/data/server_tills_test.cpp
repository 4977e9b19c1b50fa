// Several tills on one server database at once: each till is a process of
// its own (this test started again with "--till"), opening the same database
// as the program does, and selling, closing its cash box, cancelling tickets
// (its own and the other tills'), taking stock in and changing prices, all at
// the same time. Each till writes what it did, one line per operation, as
// the program told it; afterwards the database must agree with every line:
// no ticket number given twice, every sale stored whole (its header with
// exactly its lines, its total their sum, its invoice row), the stock exact,
// every cancellation that reported success cancelled the whole ticket, every
// price change applied once, and nothing failed but a lock timeout.
#include <QCoreApplication>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <cmath>
#include <cstdio>

#include "data/boletas.h"
#include "data/cash_close.h"
#include "db/dialect.h"
#include "data/price_change.h"
#include "data/products.h"
#include "db/server/server_database.h"
#include "data/session.h"
#include "db/statement.h"
#include "data/venta.h"
#include "support/fixture.h"
#include "support/stored_text.h"
#include "support/server_admin.h"
#include "support/other_till.h"

using namespace qvn::test;

namespace {

constexpr qint64 kFirstProduct = 7790001;
constexpr int kProducts = 8;
constexpr int kInitialStock = 1000;
constexpr int kRounds = 60;

double initialPrice(int k)
{
    return 1.25 + k * 0.5;
}

int categoryOf(int k, const QList<int> &categories)
{
    return categories[k % categories.size()];
}

QString oneLine(QString text)
{
    return text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
}

// --- One till: the child process ------------------------------------------

void say(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// Runs `rounds` operations chosen by the till's own sequence of numbers.
int runTill(const QStringList &args)
{
    // --till <index> <database> <seller> <categories,...> <tills>
    if (args.size() < 7)
        return 3;
    const int index = args[2].toInt();
    const qvn::ServerAddress address = qvn::test::testServer(args[3]);
    const QString seller = args[4];
    QList<int> categories;
    for (const QString &c : args[5].split(QLatin1Char(',')))
        categories << c.toInt();
    const int tills = args[6].toInt();

    qvn::OpenError error;
    if (!qvn::openServerDatabase(address, &error)) {
        say(QStringLiteral("fail open ") + oneLine(error.description));
        return 2;
    }
    qvn::SessionState &session = qvn::session();
    session.usuario_id = seller;
    session.perfil = QStringLiteral("2");
    session.lang = 1;

    QRandomGenerator random(quint32(1000 + index));
    int sales = 0;
    for (int round = 0; round < kRounds; ++round) {
        const int pick = random.bounded(100);
        if (pick < 50) {
            // A sale of one to three different products.
            QList<qvn::SaleLineValues> lines;
            QSet<int> taken;
            const int count = 1 + random.bounded(3);
            while (lines.size() < count) {
                const int k = random.bounded(kProducts);
                if (taken.contains(k))
                    continue;
                taken << k;
                qvn::SaleLineValues line;
                line.code = kFirstProduct + k;
                line.description = QStringLiteral("Producto %1").arg(k);
                line.quantity = 1 + random.bounded(3);
                line.listPrice = qvn::Money::fromCents(150 + 10 * k);
                line.charged = qvn::Money::fromCents(140 + 10 * k - random.bounded(5));
                lines << line;
            }
            const auto stored = qvn::data::storeSale(lines, seller);
            if (!stored) {
                say(QStringLiteral("fail sale ") + oneLine(stored.failure));
                continue;
            }
            ++sales;
            QStringList sold;
            for (const qvn::SaleLineValues &l : std::as_const(lines))
                sold << QStringLiteral("%1:%2").arg(l.code).arg(l.quantity);
            say(QStringLiteral("sale %1 %2 %3").arg(stored->ticket).arg(stored->total.cents()).arg(sold.join(',')));
        } else if (pick < 62) {
            // Any ticket, this till's or another's, open or closed already.
            const int ticket = 1 + random.bounded(qMax(1, sales * tills));
            const auto cancelled = qvn::data::AnuloBoleta(ticket, QStringLiteral("prueba"), seller);
            if (cancelled->estado == ResultadoAnulacion::Anulada)
                say(QStringLiteral("cancel %1 %2").arg(ticket).arg(cancelled->lineas));
            else if (cancelled->estado == ResultadoAnulacion::NoExiste)
                say(QStringLiteral("none %1").arg(ticket));
            else
                say(QStringLiteral("fail cancel ") + oneLine(cancelled.failure));
        } else if (pick < 72) {
            const auto closed = qvn::closeCashBox(session);
            if (closed)
                say(QStringLiteral("close %1 %2").arg(closed->cierreId).arg(closed->detail.total.cents()));
            else
                say(QStringLiteral("fail close ") + oneLine(closed.failure));
        } else if (pick < 87) {
            const qint64 code = kFirstProduct + random.bounded(kProducts);
            const int quantity = 5 + random.bounded(16);
            int lot = -1;
            const qvn::Done taken = qvn::data::Insertolotes(QString::number(code), 0, qvn::Money::fromCents(250), QStringLiteral("01/01/2100"),
                                                            quantity, QStringLiteral("13/12/2026"), 0, 0, &lot);
            if (taken)
                say(QStringLiteral("intake %1 %2 %3").arg(code).arg(quantity).arg(lot));
            else
                say(QStringLiteral("fail intake ") + oneLine(taken.failure));
        } else {
            const int percent = 1 + random.bounded(5);
            const bool raise = random.bounded(2) == 0;
            const int category = random.bounded(categories.size() + 1);   // 0: every product
            std::optional<int> which;
            if (category > 0)
                which = categories[category - 1];
            const qvn::Done changed = qvn::data::CambioPrecios(percent, raise, which);
            if (changed)
                say(QStringLiteral("price %1 %2 %3").arg(percent).arg(raise ? 1 : 0).arg(which.value_or(0)));
            else
                say(QStringLiteral("fail price ") + oneLine(changed.failure));
        }
    }
    qvn::closeDatabase();
    return 0;
}

// Another till prints an invoice: fills the invoice's work table with its
// ticket, and tells which tickets the table holds for it.
int runInvoice(const QStringList &args)
{
    // --invoice <database> <ticket>
    if (args.size() < 4)
        return 3;
    const qvn::ServerAddress address = qvn::test::testServer(args[2]);
    if (!qvn::openServerDatabase(address) || !qvn::data::InsertoFacturaTemporal(args[3].toLongLong()))
        return 2;
    QSqlQuery q = qvn::Statement::run(QStringLiteral("SELECT DISTINCT venta_id FROM temp_factura"));
    while (q.next())
        say(q.value(0).toString());
    qvn::closeDatabase();
    return 0;
}

// --- The test: the parent process ------------------------------------------

struct ReportedSale {
    qint64 total = 0;
    QMap<qint64, qint64> lines;   // product, quantity
};

}  // namespace

class ServerTillsTest : public QObject {
    Q_OBJECT
private slots:
    void tillsAtOnce_data()
    {
        QTest::addColumn<int>("tills");
        QTest::newRow("two tills") << 2;
        QTest::newRow("four tills") << 4;
    }
    void tillsAtOnce()
    {
        if (!onTestServer())
            QSKIP("Several tills at once on a server database: runs on the server.");
        QFETCH(int, tills);
        Environment env;
        env.freshDatabase();
        QList<int> categories;
        for (const char *name : {"Almacen", "Bebidas", "Limpieza"})
            categories << addCategory(QString::fromLatin1(name), 0);
        for (int k = 0; k < kProducts; ++k)
            addProduct(kFirstProduct + k, QStringLiteral("Producto %1").arg(k), initialPrice(k),
                       categoryOf(k, categories), kInitialStock, 1.0);
        QStringList categoryList;
        for (int c : std::as_const(categories))
            categoryList << QString::number(c);
        const QString database = qvn::currentServer().database;

        QList<QProcess *> processes;
        for (int i = 0; i < tills; ++i) {
            const int seller = addUser(QStringLiteral("caja%1").arg(i), QStringLiteral("caja"), 2,
                                       QStringLiteral("Caja %1").arg(i));
            auto *p = new QProcess(this);
            p->setProgram(QCoreApplication::applicationFilePath());
            p->setArguments({QStringLiteral("--till"), QString::number(i), database, QString::number(seller),
                             categoryList.join(QLatin1Char(',')), QString::number(tills)});
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            processes << p;
        }
        for (QProcess *p : std::as_const(processes))
            p->start();

        QHash<qint64, ReportedSale> sales;      // by ticket
        QHash<qint64, int> cancelled;           // ticket, lines
        QMap<qint64, qint64> intakes;           // product, units taken in
        QSet<qint64> lots;
        QSet<qint64> closes;
        QList<std::tuple<int, bool, int>> priceChanges;
        QStringList failures;
        int intakeCount = 0;
        // Every till has ended before anything is checked.
        QStringList reported;
        bool allEnded = true;
        for (QProcess *p : std::as_const(processes)) {
            const bool ended = p->waitForFinished(300000);
            if (!ended)
                p->kill();
            p->waitForFinished();
            allEnded = allEnded && ended && p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0;
            reported += QString::fromUtf8(p->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        }
        qDeleteAll(processes);
        QVERIFY2(allEnded, qPrintable(reported.join('\n')));
        {
            for (const QString &line : std::as_const(reported)) {
                const QStringList w = line.split(QLatin1Char(' '));
                if (w[0] == QLatin1String("sale")) {
                    const qint64 ticket = w[1].toLongLong();
                    QVERIFY2(!sales.contains(ticket), qPrintable(QStringLiteral("ticket given twice: ") + line));
                    ReportedSale s;
                    s.total = w[2].toLongLong();
                    for (const QString &l : w[3].split(QLatin1Char(',')))
                        s.lines[l.section(':', 0, 0).toLongLong()] += l.section(':', 1, 1).toLongLong();
                    sales.insert(ticket, s);
                } else if (w[0] == QLatin1String("cancel")) {
                    const qint64 ticket = w[1].toLongLong();
                    QVERIFY2(!cancelled.contains(ticket), qPrintable(QStringLiteral("cancelled twice: ") + line));
                    QVERIFY2(w[2].toInt() > 0, qPrintable(QStringLiteral("cancelled nothing: ") + line));
                    cancelled.insert(ticket, w[2].toInt());
                } else if (w[0] == QLatin1String("close")) {
                    QVERIFY2(!closes.contains(w[1].toLongLong()), qPrintable(QStringLiteral("close twice: ") + line));
                    closes << w[1].toLongLong();
                } else if (w[0] == QLatin1String("intake")) {
                    intakes[w[1].toLongLong()] += w[2].toLongLong();
                    QVERIFY2(!lots.contains(w[3].toLongLong()), qPrintable(QStringLiteral("lot twice: ") + line));
                    lots << w[3].toLongLong();
                    ++intakeCount;
                } else if (w[0] == QLatin1String("price")) {
                    priceChanges << std::make_tuple(w[1].toInt(), w[2] == QLatin1String("1"), w[3].toInt());
                } else if (w[0] == QLatin1String("fail")) {
                    failures << line;
                } else {
                    QCOMPARE(w[0], QStringLiteral("none"));
                }
            }
        }

        // Nothing failed but a wait for another till's lock that ran out,
        // and that one says so.
        for (const QString &f : std::as_const(failures))
            QVERIFY2(f.contains(QLatin1String("lock timeout")), qPrintable(f));
        qInfo("%lld sales, %lld cancelled, %lld closes, %d intakes, %lld price changes, %lld lock timeouts",
              qint64(sales.size()), qint64(cancelled.size()), qint64(closes.size()), intakeCount,
              qint64(priceChanges.size()), qint64(failures.size()));
        // Every kind of write ran, beside the others.
        QVERIFY(!sales.isEmpty() && !cancelled.isEmpty() && !closes.isEmpty() && intakeCount > 0
                && !priceChanges.isEmpty());

        // Ticket numbers: each stored once, in the open sales or the archive
        // (or cancelled), with one invoice row each.
        QCOMPARE(value(QStringLiteral("SELECT count(*) - count(DISTINCT venta_id) FROM (SELECT venta_id FROM ventas "
                                      "UNION ALL SELECT venta_id FROM ventas_historico) AS t")).toLongLong(), 0);
        QSet<qint64> invoiced;
        for (const QString &t : rowsOf(QStringLiteral("SELECT venta_id FROM facturas")))
            invoiced << t.toLongLong();
        QCOMPARE(countRows(QStringLiteral("facturas")), int(invoiced.size()));
        QCOMPARE(invoiced, QSet<qint64>(sales.keyBegin(), sales.keyEnd()));
        QSet<qint64> stored;
        for (const QString &t : rowsOf(QStringLiteral("SELECT venta_id FROM ventas UNION ALL "
                                                    "SELECT venta_id FROM ventas_historico")))
            stored << t.toLongLong();
        QSet<qint64> cancelledTickets(cancelled.keyBegin(), cancelled.keyEnd());
        QVERIFY(!stored.intersects(cancelledTickets));
        QCOMPARE(stored + cancelledTickets, invoiced);

        // Every sale whole: its header with exactly its lines, in the same
        // table pair, its total their sum; no line without its header.
        for (const auto &[headers, lines] : {std::pair{"ventas", "Pedido"}, std::pair{"ventas_historico", "Pedido_historico"}}) {
            const QString sql = QStringLiteral("SELECT v.venta_id, v.Total_Factura, p.Producto_ID, p.cantidad, p.importe "
                                               "FROM %1 v JOIN %2 p ON p.Pedido_ID = v.pedido_id ORDER BY v.venta_id")
                                    .arg(QLatin1String(headers), QLatin1String(lines));
            QHash<qint64, ReportedSale> found;
            QSqlQuery q = qvn::Statement::run(sql);
            QVERIFY(q.isActive());
            while (q.next()) {
                ReportedSale &s = found[q.value(0).toLongLong()];
                QCOMPARE(qvn::Money::fromAmount(q.value(1).toDouble()).cents(), sales.value(q.value(0).toLongLong()).total);
                s.lines[q.value(2).toLongLong()] += q.value(3).toLongLong();
                s.total += qvn::Money::fromAmount(q.value(4).toDouble()).cents() * q.value(3).toLongLong();
            }
            for (auto it = found.cbegin(); it != found.cend(); ++it) {
                QVERIFY2(sales.contains(it.key()), qPrintable(QString::number(it.key())));
                QCOMPARE(it->lines, sales[it.key()].lines);
                QCOMPARE(it->total, sales[it.key()].total);
            }
            QCOMPARE(value(QStringLiteral("SELECT count(*) FROM %1 WHERE venta_id NOT IN (SELECT v.venta_id FROM %1 v "
                                          "JOIN %2 p ON p.Pedido_ID = v.pedido_id)")
                               .arg(QLatin1String(headers), QLatin1String(lines))).toLongLong(), 0);
            QCOMPARE(value(QStringLiteral("SELECT count(*) FROM %2 WHERE Pedido_ID NOT IN (SELECT pedido_id FROM %1)")
                               .arg(QLatin1String(headers), QLatin1String(lines))).toLongLong(), 0);
        }

        // Each cancellation that reported success took the whole ticket.
        for (auto it = cancelled.cbegin(); it != cancelled.cend(); ++it) {
            QVERIFY(sales.contains(it.key()));
            QCOMPARE(it.value(), int(sales[it.key()].lines.size()));
            QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Anulados WHERE venta_id = ?"), {it.key()}).toInt(),
                     it.value());
        }
        QCOMPARE(value(QStringLiteral("SELECT count(DISTINCT venta_id) FROM Anulados")).toInt(), int(cancelled.size()));

        // The stock: what there was, less what the sales that stand sold,
        // plus the intakes.
        QMap<qint64, qint64> expected;
        for (int k = 0; k < kProducts; ++k)
            expected[kFirstProduct + k] = kInitialStock + intakes.value(kFirstProduct + k);
        for (auto it = sales.cbegin(); it != sales.cend(); ++it)
            if (!cancelled.contains(it.key()))
                for (auto l = it->lines.cbegin(); l != it->lines.cend(); ++l)
                    expected[l.key()] -= l.value();
        QMap<qint64, qint64> stock;
        for (const QString &r : rowsOf(QStringLiteral("SELECT Producto_ID, cant FROM Productos")))
            stock[r.section('|', 0, 0).toLongLong()] = r.section('|', 1, 1).toLongLong();
        QCOMPARE(stock, expected);

        // Intakes and closes: one row each, numbers never given twice.
        QCOMPARE(countRows(QStringLiteral("Lote_Producto")), intakeCount);
        QCOMPARE(countRows(QStringLiteral("producto")), intakeCount);
        QCOMPARE(countRows(QStringLiteral("Cierre_Caja_Historial")), int(closes.size()));
        QCOMPARE(value(QStringLiteral("SELECT count(DISTINCT cierre_id) FROM Cierre_Caja_Historial")).toInt(),
                 int(closes.size()));

        // Each price changed by every change that reported success, once.
        for (int k = 0; k < kProducts; ++k) {
            double price = initialPrice(k);
            for (const auto &[percent, raise, category] : std::as_const(priceChanges))
                if (category == 0 || category == categoryOf(k, categories))
                    price = raise ? price + price * percent / 100.0 : price - price * percent / 100.0;
            const double stored = value(QStringLiteral("SELECT precio FROM Productos WHERE Producto_ID = ?"),
                                        {kFirstProduct + k}).toDouble();
            QVERIFY2(std::fabs(stored - price) < 1e-9 * price, qPrintable(QStringLiteral("%1 %2").arg(stored).arg(price)));
        }
    }

    // A till that keeps the write lock longer than another's write waits:
    // that write gives up, says why, and wrote nothing.
    void lockTimeoutIsSaidSo()
    {
        if (!onTestServer())
            QSKIP("Several tills at once on a server database: runs on the server.");
        Environment env;
        env.freshDatabase();
        exec(QStringLiteral("SET lock_timeout = '100ms'"));   // the wait, shortened for the test
        OtherTill other(env.databasePath(), 3000);
        const QStringList before = snapshot();
        const qvn::Done changed = qvn::data::CambioPrecios(5, true, std::nullopt);
        QVERIFY(!changed);
        QVERIFY2(changed.failure.contains(QStringLiteral(
                     "Otra caja esta escribiendo en la base de datos del servidor y no termino en 5 segundos "
                     "(lock timeout); no se guardo nada. Vuelva a intentarlo.")),
                 qPrintable(changed.failure));
        other.done();
        QCOMPARE(snapshot(), before);
    }

    // The invoice's work table is filled by one till and then read by its
    // report: another till filling it meanwhile with its own ticket leaves
    // this till's rows as they were.
    void invoicesOfTwoTills()
    {
        if (!onTestServer())
            QSKIP("Several tills at once on a server database: runs on the server.");
        Environment env;
        env.freshDatabase();
        addProduct(kFirstProduct, QStringLiteral("Producto 0"), 2, addCategory(QStringLiteral("Almacen"), 0), 10);
        const qvn::SaleLineValues line{kFirstProduct, QStringLiteral("Producto 0"), 1, qvn::Money::fromCents(200),
                                       qvn::Money::fromCents(200)};
        const auto first = qvn::data::storeSale({line}, QStringLiteral("1"));
        const auto second = qvn::data::storeSale({line, line}, QStringLiteral("1"));
        QVERIFY(first && second);
        QVERIFY(qvn::data::InsertoFacturaTemporal(first->ticket).ok());

        QProcess other;
        other.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--invoice"), qvn::currentServer().database, QString::number(second->ticket)});
        QVERIFY(other.waitForFinished(60000));
        QCOMPARE(other.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(other.readAllStandardOutput()).trimmed(), QString::number(second->ticket));
        QCOMPARE(rowsOf(QStringLiteral("SELECT venta_id, producto_id, cantidad FROM temp_factura")),
                 QStringList{QStringLiteral("%1|%2|1").arg(first->ticket).arg(kFirstProduct)});
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--till") == 0)
        return runTill(app.arguments());
    if (argc > 1 && qstrcmp(argv[1], "--invoice") == 0)
        return runInvoice(app.arguments());
    ServerTillsTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "server_tills_test.moc"
