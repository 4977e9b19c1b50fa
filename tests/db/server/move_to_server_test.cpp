/*
 * Builds shop files (a year of business, one held open in WAL mode by another connection, foreign,
 * text and missing files), moves them to an empty server database through the separate command and
 * through moveFileToServer, and checks the result with compareFileWithServer. Every test is
 * skipped unless the run is on the test server. Each test takes the file's checksum and neighbours
 * first, then moves, then reopens or queries the server. It checks that row counts and column sums
 * agree, that the file's bytes and neighbours are unchanged, and that a refused move leaves the
 * server's tables and counts exactly as they were.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include "data/Funciones.h"
#include "db/connection.h"
#include "db/server/move_compare.h"
#include "db/server/server_move.h"
#include "support/fixture.h"
#include "support/server_admin.h"

namespace {

// Reason given to QSKIP when the run has no test server.
const QString kNeedsServer = QStringLiteral("moves a file to a server database: runs in the server pass");

// SHA-256 of the file's bytes as hex; a file that cannot be opened gives an empty array, so a
// missing file compares equal before and after.
QByteArray checksum(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&f);
    return hash.result().toHex();
}

// What sits beside the file (its journal files).
QStringList besideFile(const QString &path)
{
    // Every file in the folder whose name starts with the file's name, sorted: the file itself
    // plus any -wal, -shm or -journal, so comparing before and after shows whether the move left a
    // journal beside it.
    const QFileInfo info(path);
    return QDir(info.absolutePath()).entryList({info.fileName() + QLatin1Char('*')}, QDir::Files, QDir::Name);
}

// Binds the values by position in order, then executes; a failed QVERIFY2 returns only from this
// helper, so callers must check QTest::currentTestFailed themselves.
void run(QSqlQuery &q, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    QVERIFY2(q.exec(), qPrintable(q.lastQuery() + QStringLiteral(": ") + q.lastError().text()));
}

// A shop's file after a year of business: products in categories, users,
// about ten sales a day for 365 days (all but the last week closed and
// archived), the weekly cash closes, a few cancellations, and the last
// ticket deleted (the file's counter is past its highest sale).
void fillYearOfBusiness(qint64 *lastTicket)
{
    // One transaction around thousands of inserts, committed at the end; the fixed seed makes
    // every run build the same file.
    QSqlDatabase db = qvn::g_db();
    QVERIFY(db.transaction());
    QRandomGenerator random(20261213);
    QList<int> categories;
    // Eight categories, whose second argument cycles through 0, 5 and 10.
    for (int c = 0; c < 8; ++c)
        categories << qvn::test::addCategory(QStringLiteral("Rubro %1").arg(c), c % 3 * 5);
    struct Product { qint64 code; double price; int category; };
    QList<Product> products;
    for (int p = 0; p < 300; ++p) {
        // Codes step by 17 from 7790000000000, so product 1 is 7790000000017, the row changed
        // later; prices run from 1.00 (100/100) to 900.99 (90099/100).
        const Product product{7790000000000LL + p * 17, (100 + random.bounded(90000)) / 100.0,
                              categories.at(p % categories.size())};
        qvn::test::addProduct(product.code, QStringLiteral("Producto %1 ñandú").arg(p), product.price,
                              product.category, int(random.bounded(500)), product.price * 0.6, p % 5 ? 0 : p + 1);
        products << product;
    }
    QSqlQuery user(db);
    user.prepare(QStringLiteral("INSERT INTO Usuarios (usuario, \"contraseña\", perfil, nomyape, activo) "
                                "VALUES (?, 'x', 2, ?, 'Si')"));
    // Four users; the server check later expects five Usuarios in all.
    for (int u = 0; u < 4; ++u)
        run(user, {QStringLiteral("cajero%1").arg(u), QStringLiteral("Cajero Número %1").arg(u)});

    // Each statement is prepared once and rebound for every row.
    QSqlQuery sale(db), line(db), archivedSale(db), archivedLine(db), close(db), closeTotal(db), log(db), cancel(db);
    sale.prepare(QStringLiteral("INSERT INTO ventas VALUES (?, ?, ?, ?, ?, ?)"));
    line.prepare(QStringLiteral("INSERT INTO Pedido VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    archivedSale.prepare(QStringLiteral("INSERT INTO ventas_historico VALUES (?, ?, ?, ?, ?, ?)"));
    archivedLine.prepare(QStringLiteral("INSERT INTO Pedido_historico VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    close.prepare(QStringLiteral("INSERT INTO Cierre_Caja_Historial VALUES (?, ?, ?, ?, ?)"));
    closeTotal.prepare(QStringLiteral("INSERT INTO Totalizadora_Cierre (vendedor_id, rubro_id, monto, fecha_cierre) "
                                      "VALUES (?, ?, ?, ?)"));
    log.prepare(QStringLiteral("INSERT INTO logs_vendedores VALUES (?, ?, ?, ?, ?)"));
    cancel.prepare(QStringLiteral("INSERT INTO Anulados (producto_id, vendedor_id, fecha_venta, cantidad, monto, "
                                  "venta_id, fecha_anulacion, motivo) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    // Days 0 to 357 go to the archive tables; only the last seven days (358 to 364) stay in ventas
    // and Pedido, so the newest ticket is in ventas.
    const QDate first(2025, 12, 1);
    qint64 ticket = 0;
    double week = 0;
    int weekSales = 0;
    for (int day = 0; day < 365; ++day) {
        const QDate date = first.addDays(day);
        const bool archived = day < 358;
        // Eight to twelve sales a day, the n-th at hour 9 + n, so between 09:00 and 20:59.
        for (int n = 0, count = 8 + int(random.bounded(5)); n < count; ++n) {
            const QString when = date.toString(QStringLiteral("yyyy-MM-dd ")) + QTime(9 + n, int(random.bounded(60)))
                                                                                     .toString(QStringLiteral("HH:mm:ss"));
            // Sellers 2 to 5.
            const int seller = 2 + int(random.bounded(4));
            double total = 0, cost = 0;
            QList<QVariantList> lines;
            for (int l = 0, lineCount = 1 + int(random.bounded(3)); l < lineCount; ++l) {
                const Product &p = products.at(int(random.bounded(products.size())));
                const int quantity = 1 + int(random.bounded(4));
                // Each line's amount is rounded to cents, e.g. price 12.35 × 3 = 37.05; cost is
                // 60% of it.
                const double amount = std::round(p.price * quantity * 100) / 100;
                total += amount;
                cost += amount * 0.6;
                // The leading 0 is replaced by the ticket at the insert; index 1 (code) and index
                // 4 (amount) feed the cancellation below.
                lines << QVariantList{0, p.code, 0, quantity, amount, p.price, 0.0, p.price * 0.6};
            }
            ++ticket;
            // The ticket number fills both of the first two columns of the sale.
            run(archived ? archivedSale : sale, {ticket, ticket, seller, when, total, cost});
            for (QVariantList values : std::as_const(lines)) {
                values[0] = ticket;
                run(archived ? archivedLine : line, values);
            }
            week += total;
            ++weekSales;
            // Tickets 97, 194… get a cancellation of one unit of their first line.
            if (ticket % 97 == 0)
                run(cancel, {lines.constFirst().at(1), seller, when, 1, lines.constFirst().at(4), ticket, when,
                             QStringLiteral("Cliente arrepentido")});
        }
        const QString closedAt = date.toString(QStringLiteral("yyyy-MM-dd 21:00:00"));
        // One log row a day, its first value rotating through 2, 3, 4, 5.
        run(log, {2 + day % 4, date.toString(Qt::ISODate), QStringLiteral("08:55:00"), 1, 0.0});
        // Closes happen only on archived Sundays, numbered day / 7 + 1; the weekly total and count
        // start again after each.
        if (date.dayOfWeek() == Qt::Sunday && archived) {
            run(close, {day / 7 + 1, 2, week, weekSales, closedAt});
            for (int c : std::as_const(categories))
                run(closeTotal, {2, c, std::round(week / categories.size() * 100) / 100, closedAt});
            run(log, {2, date.toString(Qt::ISODate), QStringLiteral("21:00:00"), 2, week});
            week = 0;
            weekSales = 0;
        }
    }
    // The last ticket was thrown away: its number is not given again.
    QSqlQuery drop(db);
    // Pedido goes first: its subquery finds the newest ticket in ventas, which would point at the
    // previous ticket once the sale itself is gone.
    QVERIFY(drop.exec(QStringLiteral("DELETE FROM Pedido WHERE Pedido_ID = (SELECT max(venta_id) FROM ventas)")));
    QVERIFY(drop.exec(QStringLiteral("DELETE FROM ventas WHERE venta_id = (SELECT max(venta_id) FROM ventas)")));
    // sqlite_sequence keeps the deleted ticket's number, so seq is one past the highest remaining
    // sale; that seq becomes lastTicket.
    QVERIFY(drop.exec(QStringLiteral("SELECT seq, (SELECT max(venta_id) FROM ventas) FROM sqlite_sequence "
                                     "WHERE name = 'ventas'")) && drop.next());
    *lastTicket = drop.value(0).toLongLong();
    QCOMPARE(drop.value(1).toLongLong(), *lastTicket - 1);
    // Releases the open SELECT before the commit.
    drop.finish();
    QVERIFY(db.commit());
}

void writeYearOfBusiness(const QString &path, qint64 *lastTicket)
{
    // The delivered file, opened as the program's database, receives the year of business and is
    // closed again before any move.
    QVERIFY(qvn::deliverDatabase(path).ok());
    qvn::OpenError error;
    QVERIFY2(qvn::openDatabase(path, QString(), &error), qPrintable(error.description));
    fillYearOfBusiness(lastTicket);
    qvn::closeDatabase();
}

// Runs the built command with the target's host, port, database and user, with errors merged into
// the output; on a timeout exitCode is left as the caller set it, so the caller's check fails with
// this message.
QString runCommand(const QString &file, const qvn::ServerAddress &to, int *exitCode)
{
    QProcess command;
    command.setProcessChannelMode(QProcess::MergedChannels);
    command.start(QStringLiteral(QVN_TO_SERVER_COMMAND),
                  {file, QStringLiteral("--server"), to.host, QStringLiteral("--port"), QString::number(to.port),
                   QStringLiteral("--database"), to.database, QStringLiteral("--user"), to.user});
    if (!command.waitForFinished(240000))
        return QStringLiteral("the command did not end");
    *exitCode = command.exitCode();
    return QString::fromUtf8(command.readAll());
}

}  // namespace

class MoveToServerTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Without the test server every slot in this class is skipped.
        if (!qvn::test::onTestServer())
            QSKIP(qPrintable(kNeedsServer));
    }

    // A year of business moves whole: every table's rows and sums agree,
    // the file is as it was, and the counters go on after the file's.
    void yearOfBusinessMovesWhole()
    {
        qvn::test::Environment env;
        const QString file = env.root() + QStringLiteral("/tienda.db");
        qint64 lastTicket = 0;
        writeYearOfBusiness(file, &lastTicket);
        // A failure inside the helpers only ended them; this stops the test there.
        if (QTest::currentTestFailed())
            return;
        const QByteArray before = checksum(file);
        const QStringList besideBefore = besideFile(file);
        qvn::test::EmptyServerDatabase target(QStringLiteral("move"));

        int exitCode = -1;
        const QString output = runCommand(file, target.address(), &exitCode);
        QVERIFY2(exitCode == 0, qPrintable(output));
        // The backreference \1 requires the server's count to equal the file's count on the same
        // line.
        QVERIFY2(output.contains(QStringLiteral("coinciden en todas las tablas")), qPrintable(output));
        for (const char *table : {"ventas", "ventas_historico", "Pedido_historico", "Productos", "Usuarios",
                                  "Cierre_Caja_Historial", "Totalizadora_Cierre", "Anulados", "config"})
            QVERIFY2(output.contains(QRegularExpression(QStringLiteral("\\n%1: (\\d+) filas en el archivo, \\1 en el "
                                                                       "servidor: coinciden\\n")
                                                            .arg(QLatin1String(table)))),
                     qPrintable(output));
        QCOMPARE(checksum(file), before);
        QCOMPARE(besideFile(file), besideBefore);

        qvn::OpenError error;
        QVERIFY2(qvn::openServerDatabase(target.address(), &error), qPrintable(error.description));
        QVERIFY(qvn::test::countRows(QStringLiteral("ventas_historico")) > 3000);
        // Two profiles: only the file's rows arrive, none added by a delivery on the server.
        QCOMPARE(qvn::test::countRows(QStringLiteral("Perfiles")), 2);   // the file's, not the delivery's as well
        QCOMPARE(qvn::test::countRows(QStringLiteral("Usuarios")), 5);
        // The next ticket follows the file's last one, even the deleted one;
        // the next category the file's last.
        qvn::test::exec(QStringLiteral("INSERT INTO ventas (pedido_id, vendedor_id, fecha_venta, Total_Factura, "
                                       "Total_Costo) VALUES (0, 1, '2026-12-13 10:00:00', 1, 1)"));
        // The sequence carried over from the file, so the new sale takes lastTicket + 1 even
        // though lastTicket itself was deleted.
        const qint64 next = qvn::test::value(QStringLiteral("SELECT max(venta_id) FROM ventas")).toLongLong();
        QCOMPARE(next, lastTicket + 1);
        qvn::test::exec(QStringLiteral("DELETE FROM ventas WHERE venta_id = ?"), {next});
        // Eight categories were made in the file, so the server's next id is 9.
        QCOMPARE(qvn::test::addCategory(QStringLiteral("Nuevo"), 0), 9);
        qvn::test::exec(QStringLiteral("DELETE FROM Rubros WHERE rubro_id = 9"));

        // A row changed on the server, then one missing: the comparison
        // names the table (and the column whose sum differs), no other.
        struct Change { const char *sql; const char *undo; const char *table; QStringList columns; qint64 rowsLess; };
        // Each change has its undo, the one table expected to disagree, the columns whose sums
        // differ and how many rows fewer the server has.
        const Change changes[] = {
            {"UPDATE ventas SET Total_Factura = Total_Factura + 0.01 WHERE venta_id = (SELECT min(venta_id) FROM ventas)",
             "UPDATE ventas SET Total_Factura = Total_Factura - 0.01 WHERE venta_id = (SELECT min(venta_id) FROM ventas)",
             "ventas", {QStringLiteral("Total_Factura")}, 0},
            {"UPDATE Productos SET cant = cant + 1 WHERE Producto_ID = 7790000000017",
             "UPDATE Productos SET cant = cant - 1 WHERE Producto_ID = 7790000000017",
             "Productos", {QStringLiteral("cant")}, 0},
            {"DELETE FROM Perfiles WHERE Perfil_id = 2", "INSERT INTO Perfiles VALUES (2, 'Usuario')", "Perfiles",
             {QStringLiteral("Perfil_id")}, 1},
        };
        // Applied, compared and undone one at a time, so exactly one table disagrees in each
        // round.
        for (const Change &change : changes) {
            qvn::test::exec(QString::fromLatin1(change.sql));
            const auto compared = qvn::compareFileWithServer(file);
            QVERIFY2(compared.ok(), qPrintable(compared.failure));
            QStringList disagreeing;
            for (const qvn::TableAgreement &t : *compared) {
                if (t.agrees())
                    continue;
                disagreeing << t.table;
                QCOMPARE(t.differingColumns, change.columns);
                QCOMPARE(t.fileRows - t.serverRows, change.rowsLess);
                QVERIFY(t.describe().contains(QStringLiteral("NO coinciden")));
            }
            QCOMPARE(disagreeing, QStringList{QLatin1String(change.table)});
            qvn::test::exec(QString::fromLatin1(change.undo));
        }
        const auto compared = qvn::compareFileWithServer(file);
        QVERIFY2(compared.ok(), qPrintable(compared.failure));
        // At least twenty tables are compared, all agreeing once every change is undone.
        QVERIFY(compared->size() >= 20);
        for (const qvn::TableAgreement &t : *compared)
            QVERIFY2(t.agrees(), qPrintable(t.describe()));
        qvn::closeDatabase();
        // The comparisons only read the file: its bytes still match the checksum taken before the
        // move.
        QCOMPARE(checksum(file), before);
    }

    // A file a till still has open keeps its latest rows in its log beside
    // it: they move too, and the file is not written.
    void rowsInTheFilesLogMoveToo()
    {
        qvn::test::Environment env;
        const QString path = env.root() + QStringLiteral("/tienda.db");
        QVERIFY(qvn::deliverDatabase(path).ok());
        const QString till = QStringLiteral("till_with_the_file_open");
        {
            // A second connection plays the till: WAL with automatic checkpoints off keeps the
            // inserted product only in the -wal file, outside the main file's bytes.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), till);
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode=WAL")));
            QVERIFY(q.exec(QStringLiteral("PRAGMA wal_autocheckpoint=0")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO Productos (Producto_ID, descripcion, precio, cant) "
                                          "VALUES (77, 'Yerba', 12.5, 4)")));
            QVERIFY(QFile::exists(path + QStringLiteral("-wal")));
            const QByteArray before = checksum(path);

            qvn::test::EmptyServerDatabase server(QStringLiteral("openfile"));
            const auto moved = qvn::moveFileToServer(path, server.address());
            QVERIFY2(moved.ok(), qPrintable(moved.failure));
            // The row that existed only in the log is on the server, read through the connection
            // the move left open.
            QCOMPARE(qvn::test::value(QStringLiteral("SELECT precio FROM Productos WHERE Producto_ID = 77")).toDouble(),
                     12.5);
            const auto compared = qvn::compareFileWithServer(path);
            QVERIFY2(compared.ok(), qPrintable(compared.failure));
            for (const qvn::TableAgreement &t : *compared)
                QVERIFY2(t.agrees(), qPrintable(t.describe()));
            qvn::closeDatabase();
            // The main file's bytes are unchanged, so the move did not checkpoint the log into it.
            QCOMPARE(checksum(path), before);
            db.close();
        }
        QSqlDatabase::removeDatabase(till);
    }

    // Refused with nothing copied: a file that is not ours, a server
    // database that holds a shop already or someone else's tables.
    void refusals_data()
    {
        QTest::addColumn<QString>("file");       // "shop", "other tables", "text"
        QTest::addColumn<QStringList>("target"); // statements run on the empty target first
        QTest::addColumn<QString>("message");
        QTest::newRow("file with other tables") << "other tables" << QStringList{}
                                                << "no es una base de datos de Quorvane";
        QTest::newRow("file that is no database") << "text" << QStringList{} << "no es una base de datos de Quorvane";
        QTest::newRow("missing file") << "missing" << QStringList{} << "No existe el archivo";
        QTest::newRow("target with someone else's tables")
            << "shop" << QStringList{QStringLiteral("CREATE TABLE inventario (id INTEGER)")}
            << "no es una base de datos de Quorvane";
        QTest::newRow("target with products") << "shop" << QStringList{QStringLiteral("products")}
                                              << "ya tiene productos o ventas";
        QTest::newRow("target with sales") << "shop" << QStringList{QStringLiteral("sales")}
                                           << "ya tiene productos o ventas";
    }
    void refusals()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, target);
        QFETCH(QString, message);
        qvn::test::Environment env;
        const QString path = env.root() + QStringLiteral("/tienda.db");
        // A real shop file with one product, so only the target can be at fault.
        if (file == QLatin1String("shop")) {
            QVERIFY(qvn::deliverDatabase(path).ok());
            qvn::OpenError error;
            QVERIFY(qvn::openDatabase(path, QString(), &error));
            qvn::test::addProduct(1, QStringLiteral("Yerba"), 10.5, 0, 3);
            qvn::closeDatabase();
        } else if (file == QLatin1String("other tables")) {
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
                db.setDatabaseName(path);
                QVERIFY(db.open());
                QSqlQuery(db).exec(QStringLiteral("CREATE TABLE clientes (id INTEGER, nombre TEXT)"));
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("other"));
        } else if (file == QLatin1String("text")) {
            QFile text(path);
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write("Lista de precios\nYerba 10,50\n");
        }
        // A missing file gives an empty checksum, compared again after the refusal.
        const QByteArray before = checksum(path);

        qvn::test::EmptyServerDatabase server(QStringLiteral("refuse"));
        // The words "products" and "sales" are not SQL: they open the server through the program
        // and add a row; any other entry runs as SQL on the target.
        for (const QString &statement : target) {
            if (statement == QLatin1String("products") || statement == QLatin1String("sales")) {
                qvn::OpenError error;
                QVERIFY(qvn::openServerDatabase(server.address(), &error));
                if (statement == QLatin1String("products"))
                    qvn::test::addProduct(2, QStringLiteral("Azúcar"), 5.25, 0, 1);
                else
                    qvn::test::exec(QStringLiteral("INSERT INTO ventas_historico VALUES (1, 1, 1, '2026-01-01 10:00:00', "
                                                   "3.5, 2)"));
                qvn::closeDatabase();
            } else {
                QCOMPARE(qvn::test::runOnTestServer({statement}, server.name()), QString());
            }
        }
        // Each table on the server with its row count, via query_to_xml, so a created table or an
        // inserted row changes the string.
        const auto tablesOnServer = [&] {
            return qvn::test::readOnTestServer(
                       QStringLiteral("SELECT string_agg(table_name || ':' || (xpath('/row/c/text()', "
                                      "query_to_xml('SELECT count(*) AS c FROM ' || table_name, false, true, '')))[1]::text, "
                                      "',' ORDER BY table_name) FROM information_schema.tables "
                                      "WHERE table_schema = current_schema()"),
                       server.name())
                .toString();
        };
        const QString serverBefore = tablesOnServer();

        // closeDatabase follows in case the refused move left a connection open.
        const auto moved = qvn::moveFileToServer(path, server.address());
        qvn::closeDatabase();
        QVERIFY(!moved.ok());
        QVERIFY2(moved.failure.contains(message), qPrintable(moved.failure));
        // The database's reason in the program's wording, without the
        // driver's own words about the statement.
        QVERIFY2(!moved.failure.contains(QLatin1String("Unable to")), qPrintable(moved.failure));
        QCOMPARE(tablesOnServer(), serverBefore);
        QCOMPARE(checksum(path), before);

        // The command must refuse the same way, with exit code 1 and the server still as it was.
        int exitCode = -1;
        const QString output = runCommand(path, server.address(), &exitCode);
        QCOMPARE(exitCode, 1);
        QVERIFY2(output.contains(message), qPrintable(output));
        QCOMPARE(tablesOnServer(), serverBefore);
    }
};

QTEST_MAIN(MoveToServerTest)
#include "move_to_server_test.moc"
