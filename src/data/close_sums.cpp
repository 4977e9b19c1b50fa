#include "data/close_sums.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <future>
#include <system_error>

#include "data/Funciones.h"
#include "db/connection.h"
#include "db/dialect.h"
#include "db/engine.h"
#include "db/statement.h"

namespace qvn {

namespace {

// The seller's open sale lines are the Pedido rows whose header is still in
// ventas. Lines of a product deleted since the sale still count (under no
// category), so that the close total is what the seller took in. Each line's
// amount is rounded to the cent as it is read (a file written before amounts
// were kept in cents may hold 1,125), so every sum is exact in cents.
// The lines are summed per category first and the category's name is joined
// to the few sums afterwards, so that the sort behind the grouping carries no
// name per line.
QString categorySumsSql()
{
    return QStringLiteral(
               "SELECT s.units, s.amount, s.rubro, Rubros.descripcion FROM ("
               "SELECT sum(Pedido.cantidad) AS units, sum(%1) AS amount, Productos.Rubro_ID AS rubro "
               "FROM Pedido LEFT JOIN Productos ON Pedido.Producto_ID = Productos.Producto_ID "
               "WHERE Pedido.Pedido_ID IN (SELECT pedido_id FROM ventas WHERE vendedor_id = ?) "
               "GROUP BY Productos.Rubro_ID) AS s "
               "LEFT JOIN Rubros ON Rubros.rubro_id = s.rubro "
               "ORDER BY s.rubro IS NULL, s.rubro")
        .arg(dialect::cents(QStringLiteral("Pedido.importe * Pedido.cantidad")));
}

// Each open sale's amount: the sum of its lines' amounts, to the cent.
QString saleAmountsSql()
{
    return QStringLiteral("SELECT sum(%1) FROM Pedido "
                          "WHERE Pedido_ID IN (SELECT pedido_id FROM ventas WHERE vendedor_id = ?) "
                          "GROUP BY Pedido_ID")
        .arg(dialect::cents(QStringLiteral("importe * cantidad")));
}

// The two statements, written for the program's connection: made on the
// program's thread (the SQL depends on the engine it runs on) and read on
// whichever connection reads the sums.
struct SumsSql {
    QString categories = categorySumsSql();
    QString sales = saleAmountsSql();
};

bool readSums(const QSqlDatabase &db, qint64 vendedor, const SumsSql &sql, CloseSums &sums)
{
    sums = CloseSums();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql.categories))
        return false;
    q.addBindValue(vendedor);
    q.exec();
    const bool categories = readEveryRow(q, [&sums](const QSqlQuery &row) {
        sums.categories << CategorySum{row.value(0).toLongLong(), Money::fromCents(row.value(1).toLongLong()),
                                       row.value(2), row.value(3)};
    });
    if (!categories) {
        sums = CloseSums();
        return false;
    }
    // What each sale's customer paid is its amount rounded up to 5 cents.
    QSqlQuery s(db);
    s.setForwardOnly(true);
    if (!s.prepare(sql.sales))
        return false;
    s.addBindValue(vendedor);
    s.exec();
    const bool sales = readEveryRow(s, [&sums](const QSqlQuery &row) {
        const Money amount = Money::fromCents(row.value(0).toLongLong());
        sums.rounding += amount.roundedUpToFiveCents() - amount;
    });
    if (!sales) {
        sums = CloseSums();
        return false;
    }
    return true;
}

// The program's database file, when the sums can be read on a connection of
// their own: a SQLite file in WAL mode, where a reader neither waits for the
// close's writes nor holds them up. Empty otherwise.
QString fileForOwnReader()
{
    const QSqlDatabase db = g_db();
    if (!db.isOpen() || !engine().readsBesideOnTheFile())
        return QString();
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA journal_mode")) || !q.next()
        || q.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        return QString();
    q.finish();
    if (!q.exec(QStringLiteral("PRAGMA database_list")))
        return QString();
    while (q.next())
        if (q.value(1).toString() == QLatin1String("main"))
            return q.value(2).toString();   // empty for a database in memory
    return QString();
}

std::atomic<int> g_readerNumber{0};

}  // namespace

bool readCategorySums(qint64 vendedor, CloseSums &sums)
{
    return readSums(g_db(), vendedor, SumsSql(), sums);
}

ConcurrentCategorySums::ConcurrentCategorySums(qint64 vendedor)
{
    const QString file = fileForOwnReader();
    if (file.isEmpty())
        return;
    const QString uri = databaseUri(file, "ro");
    const QString name = QStringLiteral("qvn_close_sums_%1").arg(++g_readerNumber);
    std::promise<bool> opened;
    std::future<bool> openedResult = opened.get_future();
    auto read = [this, uri, name, vendedor, sql = SumsSql(), opened = std::move(opened)]() mutable {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setConnectOptions(
                QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
            db.setDatabaseName(uri);
            const bool ok = db.open();
            opened.set_value(ok);
            if (ok) {
                m_ok = readSums(db, vendedor, sql, m_sums);
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(name);
    };
    try {
        m_thread = std::thread(std::move(read));
    } catch (const std::system_error &) {
        return;   // no thread to be had: the close reads the sums itself
    }
    m_started = openedResult.get();
    if (!m_started)
        m_thread.join();
}

ConcurrentCategorySums::~ConcurrentCategorySums()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool ConcurrentCategorySums::wait(CloseSums &sums)
{
    if (m_thread.joinable())
        m_thread.join();
    sums = m_sums;
    return m_started && m_ok;
}

}  // namespace qvn
