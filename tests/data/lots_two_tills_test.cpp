// Two tills taking stock in on one database file at once: each intake gets
// its own lot number, and deleting one intake leaves the other.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <future>
#include <thread>

#include "db/errors.h"
#include "data/merchandise.h"
#include "db/statement.h"
#include "widgets/products.h"
#include "support/fixture.h"
#include "support/other_till.h"

using namespace qvn::test;

namespace {

// The other till: its own connection, in its own thread. It takes the next
// lot under its write lock, tells the caller, holds the lock a moment, then
// commits.
void otherTillTakesALot(const TillDatabase &till, std::promise<qint64> locked)
{
    qint64 lot = -1;
    {
        QSqlDatabase db = till.open(QStringLiteral("till2"), QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (db.isOpen()) {
            QSqlQuery q(db);
            till.takeWriteLock(q);
            q.exec(QStringLiteral("SELECT coalesce(max(lote_id) + 1, 0) FROM producto"));
            q.next();
            lot = q.value(0).toLongLong();
            q.prepare(QStringLiteral("INSERT INTO producto (producto_id, lote_id) VALUES (7790001, ?)"));
            q.addBindValue(lot);
            q.exec();
            q.prepare(QStringLiteral("INSERT INTO Lote_Producto VALUES (?, 7790001, 5, 3, '2100-01-01 00:00:00', "
                                     "'2026-12-12 00:00:00', 0)"));
            q.addBindValue(lot);
            q.exec();
            q.exec(QStringLiteral("UPDATE Productos SET cant = cant + 3 WHERE Producto_ID = 7790001"));
            locked.set_value(lot);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            db.commit();
            db.close();
        } else {
            locked.set_value(lot);
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("till2"));
}

// The stored lot numbers, in order, joined by commas.
QString storedLots()
{
    QSqlQuery q = qvn::Statement::run(QStringLiteral("SELECT lote_id FROM Lote_Producto ORDER BY lote_id"));
    QStringList lots;
    while (q.next())
        lots << q.value(0).toString();
    return lots.join(QLatin1Char(','));
}

}  // namespace

class LotsTwoTillsTest : public QObject {
    Q_OBJECT
private slots:
    void twoIntakesAtOnceGetTwoLots()
    {
        Environment env;
        env.freshDatabase();
        const int c = addCategory(QStringLiteral("Almacen"), 0);
        addProduct(7790001, QStringLiteral("Fideos"), 10, c, 0);
        QStringList errors;
        qvn::setErrorReporter([&errors](const QString &m) { errors << m; });

        // Both tills loaded the product and show lot 0.
        const int shown = maxLote().value();
        QCOMPARE(shown, 0);
        std::promise<qint64> locked;
        std::future<qint64> otherLot = locked.get_future();
        std::thread other(otherTillTakesALot, TillDatabase::ofProgram(env.databasePath()), std::move(locked));
        QCOMPARE(otherLot.get(), qint64(0));   // the other till holds lot 0 and the write lock

        int stored = -1;
        const bool ok = Insertolotes(QStringLiteral("7790001"), shown, qvn::Money::fromCents(800), QStringLiteral("01/01/2100"), 7,
                                     QStringLiteral("12/12/2026"), 0, 0, &stored);
        other.join();
        QVERIFY(ok);
        QCOMPARE(stored, 1);
        QCOMPARE(errors, QStringList());
        QCOMPARE(storedLots(), QStringLiteral("0,1"));
        QCOMPARE(value(QStringLiteral("SELECT cant FROM Productos")).toInt(), 10);

        // Deleting this till's intake leaves the other's.
        const qint64 row = value(QStringLiteral("SELECT rowid FROM Lote_Producto WHERE lote_id = 1")).toLongLong();
        QCOMPARE(qvn::deleteIntake(row, 1, QDateTime::currentDateTime()).value, qvn::LotDeletion::Deleted);
        QCOMPARE(storedLots(), QStringLiteral("0"));
        QCOMPARE(value(QStringLiteral("SELECT cant FROM Productos")).toInt(), 3);
        QCOMPARE(maxLote(), std::optional<int>(2));   // lot 1 is never given again
        qvn::setErrorReporter({});
    }
};

QTEST_MAIN(LotsTwoTillsTest)
#include "lots_two_tills_test.moc"
