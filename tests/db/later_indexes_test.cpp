// A database delivered before the reports' indexes existed gets them when it
// is opened, and opening it again changes nothing.
#include <QTest>

#include <QSqlQuery>

#include "data/Funciones.h"
#include "db/connection.h"
#include "data/merchandise.h"
#include "db/server/server_database.h"
#include "support/fixture.h"

using namespace qvn::test;

class LaterIndexesTest : public QObject {
    Q_OBJECT

    // Opens the database again, as a new start does.
    static void reopen(const Environment &env)
    {
        const qvn::ServerAddress server = qvn::currentServer();
        qvn::closeDatabase();
        qvn::OpenError error;
        QVERIFY2(onTestServer() ? qvn::openServerDatabase(server, &error)
                                : qvn::openDatabase(env.databasePath(), QString(), &error),
                 qPrintable(error.description));
    }

    // Which of the given indexes the database has, by the names given (the
    // server keeps them in lower case).
    static QStringList serverIndexes(const QStringList &names)
    {
        QStringList out;
        for (const QString &name : names)
            if (value(QStringLiteral("SELECT count(*) FROM pg_indexes WHERE schemaname = current_schema() AND "
                                     "indexname = lower(?)"),
                      {name})
                    .toInt()
                > 0)
                out << name;
        return out;
    }

    // The reports' indexes, by name.
    static QStringList reportIndexes()
    {
        return {"Pedido_historico_producto", "Totalizadora_Cierre_fecha", "ventas_fecha", "ventas_historico_pedido",
                "ventas_historico_vendedor_fecha"};
    }

    static QStringList indexes()
    {
        if (onTestServer())
            return serverIndexes(reportIndexes());
        QStringList out;
        for (const QString &name : reportIndexes())
            if (value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?"), {name})
                    .toInt()
                > 0)
                out << name;
        return out;
    }

private slots:
    void anOlderDatabaseGetsThemOnOpen()
    {
        Environment env;
        env.freshDatabase();
        const QStringList all = reportIndexes();
        QCOMPARE(indexes(), all);
        for (const QString &name : all)
            exec(QStringLiteral("DROP INDEX %1").arg(name));
        exec(QStringLiteral("INSERT INTO ventas_historico (venta_id, vendedor_id, fecha_venta) VALUES (1, 2, "
                            "'2026-12-01 10:00:00')"));
        QCOMPARE(indexes(), QStringList());
        for (int i = 0; i < 2; ++i) {
            reopen(env);
            QCOMPARE(indexes(), all);
            QCOMPARE(countRows(QStringLiteral("ventas_historico")), 1);
        }
    }

    // The product window's list (by description, then code, each with its
    // category's name) is read in the order of an index, never sorted whole,
    // and counted on the category index; an older database gets the indexes
    // (the list's own too) when it is opened. The index is plain SQL: the sqlite3 tool can
    // still add a product.
    void theProductListIsReadInAnIndexOrder()
    {
        Environment env;
        env.freshDatabase();
        if (onTestServer()) {
            // The server's planner chooses by what it knows of the rows, which
            // a new database lacks: here, that the indexes come back on open.
            const QStringList all{"Productos_descripcion", "Productos_lista", "Productos_rubro"};
            QCOMPARE(serverIndexes(all), all);
            for (const QString &name : all)
                exec(QStringLiteral("DROP INDEX %1").arg(name));
            QCOMPARE(serverIndexes(all), QStringList());
            reopen(env);
            QCOMPARE(serverIndexes(all), all);
            return;
        }
        auto sortsWhole = [] {
            QStringList plan;
            QSqlQuery q = qvn::Statement::run(QStringLiteral("EXPLAIN QUERY PLAN ") + qvn::productGridSql().sql);
            while (q.next())
                plan << q.value(3).toString();
            return plan.join(QLatin1Char('|')).contains(QStringLiteral("TEMP B-TREE"));
        };
        QVERIFY(!sortsWhole());
        exec(QStringLiteral("DROP INDEX Productos_descripcion"));
        exec(QStringLiteral("DROP INDEX Productos_lista"));
        exec(QStringLiteral("DROP INDEX Productos_rubro"));
        QVERIFY(sortsWhole());
        reopen(env);
        QVERIFY(!sortsWhole());
        QCOMPARE(value(QStringLiteral("SELECT group_concat(sql, '; ') FROM (SELECT sql FROM sqlite_master WHERE name "
                                      "IN ('Productos_descripcion', 'Productos_lista', 'Productos_rubro') "
                                      "ORDER BY name)")).toString(),
                 QStringLiteral("CREATE INDEX Productos_descripcion ON Productos(descripcion); "
                                "CREATE INDEX Productos_lista ON Productos(descripcion, Producto_ID, Rubro_ID); "
                                "CREATE INDEX Productos_rubro ON Productos(Rubro_ID)"));
    }
};

QTEST_MAIN(LaterIndexesTest)
#include "later_indexes_test.moc"
