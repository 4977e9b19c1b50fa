// A database delivered before the reports' indexes existed gets them when it
// is opened, and opening it again changes nothing.
#include <QTest>

#include <QSqlQuery>

#include "data/Funciones.h"
#include "data/connection.h"
#include "data/merchandise.h"
#include "support/fixture.h"

using namespace qvn::test;

class LaterIndexesTest : public QObject {
    Q_OBJECT

    static QStringList indexes()
    {
        QStringList out;
        QSqlQuery q = qvn::Statement::run(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type = 'index' AND name IN ('ventas_fecha', "
            "'ventas_historico_vendedor_fecha', 'Totalizadora_Cierre_fecha') ORDER BY name"));
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

private slots:
    void anOlderDatabaseGetsThemOnOpen()
    {
        Environment env;
        env.freshDatabase();
        const QStringList all{"Totalizadora_Cierre_fecha", "ventas_fecha", "ventas_historico_vendedor_fecha"};
        QCOMPARE(indexes(), all);
        for (const QString &name : all)
            exec(QStringLiteral("DROP INDEX %1").arg(name));
        exec(QStringLiteral("INSERT INTO ventas_historico (venta_id, vendedor_id, fecha_venta) VALUES (1, 2, "
                            "'2026-12-01 10:00:00')"));
        QCOMPARE(indexes(), QStringList());
        for (int i = 0; i < 2; ++i) {
            qvn::closeDatabase();
            qvn::OpenError error;
            QVERIFY2(qvn::openDatabase(env.databasePath(), QString(), &error), qPrintable(error.description));
            QCOMPARE(indexes(), all);
            QCOMPARE(countRows(QStringLiteral("ventas_historico")), 1);
        }
    }

    // The product window's list (by description, then code) is read in the
    // order of an index, never sorted whole, and counted on the category
    // index; an older database gets the indexes when it is opened. The index is plain SQL: the sqlite3 tool can
    // still add a product.
    void theProductListIsReadInAnIndexOrder()
    {
        Environment env;
        env.freshDatabase();
        auto sortsWhole = [] {
            QStringList plan;
            for (const bool withCategory : {false, true}) {
                const QString sql = qvn::productGridSql(withCategory).sql;
                QSqlQuery q = qvn::Statement::run(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
                while (q.next())
                    plan << q.value(3).toString();
            }
            return plan.join(QLatin1Char('|')).contains(QStringLiteral("TEMP B-TREE"));
        };
        QVERIFY(!sortsWhole());
        exec(QStringLiteral("DROP INDEX Productos_descripcion"));
        exec(QStringLiteral("DROP INDEX Productos_rubro"));
        QVERIFY(sortsWhole());
        qvn::closeDatabase();
        qvn::OpenError error;
        QVERIFY2(qvn::openDatabase(env.databasePath(), QString(), &error), qPrintable(error.description));
        QVERIFY(!sortsWhole());
        QCOMPARE(value(QStringLiteral("SELECT group_concat(sql, '; ') FROM (SELECT sql FROM sqlite_master WHERE name "
                                      "IN ('Productos_descripcion', 'Productos_rubro') ORDER BY name)")).toString(),
                 QStringLiteral("CREATE INDEX Productos_descripcion ON Productos(descripcion); "
                                "CREATE INDEX Productos_rubro ON Productos(Rubro_ID)"));
    }
};

QTEST_MAIN(LaterIndexesTest)
#include "later_indexes_test.moc"
