// The two SQL helpers: a statement (bound values, run once, every row or a
// block of them, kept and re-run) and the transaction's run(work).
#include <QSqlQuery>
#include <QTest>
#include <memory>

#include "data/deleted_names.h"
#include "db/dialect.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "support/fixture.h"

using namespace qvn::test;

class StatementTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_env = std::make_unique<Environment>();
        m_env->freshDatabase();
        const int category = addCategory(QStringLiteral("Bebidas"), 0);
        for (int i = 1; i <= 5; ++i)
            addProduct(7790000 + i, QStringLiteral("Producto %1").arg(i), i, category, 10);
    }
    void cleanup() { m_env.reset(); }

    // The case-blind order of names (categories in the lists and reports):
    // only the 26 letters A-Z are folded and the rest compared code by code,
    // on the server as in the file; an accented capital is not lowered
    // ("Ébano" sorts before "árbol", both after "Zinc").
    void caseBlindOrderFoldsOnlyAToZ_data()
    {
        QTest::addColumn<bool>("asListed");   // the category's name as the lists read it
        QTest::newRow("the column") << false;
        QTest::newRow("the listed name") << true;
    }
    void caseBlindOrderFoldsOnlyAToZ()
    {
        QFETCH(bool, asListed);
        for (const char *name : {"éter", "Ébano", "Zinc", "árbol", "azúcar", "ZETA", "zapallo"})
            addCategory(QString::fromUtf8(name), 0);
        const QString column = QStringLiteral("Descripcion");
        const QString name = asListed ? qvn::categoryNameSql(column) : column;
        QSqlQuery q = qvn::Statement::run(QStringLiteral("SELECT Descripcion FROM Rubros ORDER BY %1, Rubro_ID")
                                              .arg(qvn::dialect::caseBlindOrder(name)));
        QStringList order;
        while (q.next())
            order << q.value(0).toString();
        QCOMPARE(order, (QStringList{"azúcar", "Bebidas", "zapallo", "ZETA", "Zinc", "Ébano", "árbol", "éter"}));
    }

    // Values reach the statement bound, pieces added keep their values in
    // order, and a quote is just a character.
    void boundValuesInOrder()
    {
        qvn::Statement s(QStringLiteral("SELECT Producto_ID FROM Productos WHERE precio >= ?"), {2});
        s.add(QStringLiteral(" AND descripcion <> ? ORDER BY Producto_ID"), {QStringLiteral("x' OR '1'='1")});
        const auto all = s.readAll();
        QVERIFY2(all, qPrintable(all.failure));
        QCOMPARE(all->rows.size(), 4);
        // The name as the engine gives it: the server folds an unquoted name to lower case.
        QCOMPARE(all->fields, QStringList{onTestServer() ? QStringLiteral("producto_id") : QStringLiteral("Producto_ID")});
        QCOMPARE(all->rows.first().first().toLongLong(), 7790002);

        const auto block = s.readBlock(1, 2);
        QVERIFY2(block, qPrintable(block.failure));
        QCOMPARE(block->rows.size(), 2);
        QCOMPARE(block->rows.at(0).first().toLongLong(), 7790003);
        QCOMPARE(block->rows.at(1).first().toLongLong(), 7790004);

        QCOMPARE(qvn::Statement::scalar(QStringLiteral("SELECT count(*) FROM Productos WHERE precio < ?"), {3})
                     .toInt(),
                 2);
    }

    // A refused statement is an inactive query with the database's reason;
    // no rows are made up.
    void refusedStatementSaysWhy()
    {
        QSqlQuery q = qvn::Statement::run(QStringLiteral("SELECT nada FROM Productos"));
        QVERIFY(!q.isActive());
        QVERIFY(qvn::failureOf(q).contains(QStringLiteral("nada")));
        const auto none = qvn::Statement(QStringLiteral("SELECT nada FROM Productos")).readAll();
        QVERIFY(!none);
        QVERIFY(none.failure.contains(QStringLiteral("nada")));
        QVERIFY(!qvn::Statement::scalar(QStringLiteral("SELECT nada FROM Productos")).isValid());
    }

    // A kept statement is prepared once and re-run; once the kept statements
    // are forgotten (the connection closed) it is prepared again.
    void keptStatementIsReRun()
    {
        qvn::Statement price(QStringLiteral("SELECT precio FROM Productos WHERE Producto_ID = ?"));
        QSqlQuery *first = price.prepared().value;
        QVERIFY(first);
        for (qint64 code : {7790001, 7790004}) {
            QSqlQuery *q = price.prepared().value;
            QCOMPARE(q, first);
            q->bindValue(0, code);
            QVERIFY(q->exec() && q->next());
            QCOMPARE(q->value(0).toLongLong(), code - 7790000);
            q->finish();
        }
        qvn::Statement::forgetPrepared();
        QSqlQuery *again = price.prepared().value;
        QVERIFY(again);
        again->bindValue(0, 7790005);
        QVERIFY(again->exec() && again->next());
        QCOMPARE(again->value(0).toInt(), 5);
        again->finish();
    }

    // run(work): all of it lands, or, when the work fails or a statement
    // changes other than the rows it aimed at, nothing does and the failure
    // says why.
    void transactionRunsAllOrNothing()
    {
        auto raise = [](const QString &failure) {
            return qvn::Transaction::run([&]() -> QString {
                const QString why = qvn::Statement::runEach(
                    {QStringLiteral("UPDATE Productos SET cant = cant + 1 WHERE Producto_ID = ?"),
                     QStringLiteral("UPDATE Productos SET precio = precio * 2 WHERE Producto_ID = ?")},
                    {7790001});
                return why.isEmpty() ? failure : why;
            });
        };
        const qvn::Done refused = raise(QStringLiteral("no, gracias"));
        QCOMPARE(refused.failure, QStringLiteral("no, gracias"));
        QCOMPARE(value(QStringLiteral("SELECT cant FROM Productos WHERE Producto_ID = 7790001")).toInt(), 10);
        QVERIFY(raise(QString()).ok());
        QCOMPARE(value(QStringLiteral("SELECT cant FROM Productos WHERE Producto_ID = 7790001")).toInt(), 11);
        QCOMPARE(value(QStringLiteral("SELECT precio FROM Productos WHERE Producto_ID = 7790001")).toInt(), 2);

        const qvn::Done tooMany =
            qvn::Statement(QStringLiteral("UPDATE Productos SET cant = 0 WHERE precio > ?"), {3}).runExactly(1);
        QVERIFY(tooMany.failure.contains(QStringLiteral("se modificaron 2")));
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Productos WHERE cant = 0")).toInt(), 0);
        QVERIFY(qvn::Statement(QStringLiteral("UPDATE Productos SET cant = 0 WHERE Producto_ID = ?"), {7790005})
                    .runExactly(1)
                    .ok());
    }

private:
    std::unique_ptr<Environment> m_env;
};

QTEST_MAIN(StatementTest)
#include "statement_test.moc"
