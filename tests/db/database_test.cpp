#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTest>

#include "data/Funciones.h"
#include "db/connection.h"
#include "db/errors.h"
#include "db/password.h"
#include "widgets/error_box.h"
#include "support/stored_text.h"
#include "support/fixture.h"
#include "support/responder.h"

using namespace qvn::test;

class DatabaseTest : public QObject {
    Q_OBJECT
private slots:
    void init() { qvn::setErrorReporter([](const QString &m) { error_box::mostrar(m); }); }
    void cleanup() { qvn::setErrorReporter({}); }

    void deliveredRows()
    {
        Environment env;
        env.freshDatabase();
        // (The server's own counters table is not one of the shop's.)
        QCOMPARE(value(onTestServer() ? "SELECT count(*) FROM information_schema.tables WHERE table_schema = "
                                        "current_schema() AND table_type = 'BASE TABLE' AND table_name <> 'qvn_counters'"
                                      : "SELECT count(*) FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'")
                     .toInt(),
                 26);
        QCOMPARE(countRows("config"), 1);
        QCOMPARE(countRows("datosEmpresa"), 1);
        QCOMPARE(value("SELECT idioma FROM config").toInt(), 1);
        QCOMPARE(value("SELECT imp_ticket FROM config").toInt(), 1);
        QCOMPARE(joinedRows("SELECT Perfil_id FROM Perfiles ORDER BY 1"), QStringLiteral("1,2"));
        QCOMPARE(value("SELECT count(*) FROM tipo_login WHERE id BETWEEN 1 AND 8").toInt(), 8);
        QCOMPARE(value("SELECT descrip FROM tipo_imp WHERE id = 1").toString(), QStringLiteral("Consumidor Final"));

        QSqlQuery admin = qvn::Statement::run(QStringLiteral(
            "SELECT vendedor_id, perfil, activo, \"contraseña\" FROM Usuarios WHERE usuario = 'ADMIN'"));
        QVERIFY(admin.next());
        QCOMPARE(admin.value(0).toInt(), 1);
        QCOMPARE(admin.value(1).toInt(), 1);
        QCOMPARE(admin.value(2).toString(), QStringLiteral("Si"));
        const QString stored = admin.value(3).toString();
        QVERIFY(stored.startsWith(QLatin1String("$argon2id$")));
        QVERIFY(qvn::verifyPassword(stored, QStringLiteral("zirav")));
        QVERIFY(!qvn::verifyPassword(stored, QStringLiteral("ZIRAV")));
    }

    // The open connection keeps a finished sale through a power cut: the
    // settings are read back from the connection itself.
    void connectionSettingsReadBack()
    {
        if (onTestServer())
            QSKIP("the file's own settings: the server keeps what it commits by its own configuration");
        Environment env;
        env.freshDatabase();
        QCOMPARE(value("PRAGMA synchronous").toInt(), 2);   // FULL
        QCOMPARE(value("PRAGMA journal_mode").toString(), QStringLiteral("wal"));
        QCOMPARE(value("PRAGMA foreign_keys").toInt(), 0);
    }

    void columnOrderOfPositionalTables()
    {
        Environment env;
        env.freshDatabase();
        // The server spells unquoted names in lower case, and adds its rowid
        // column after the file's columns.
        const bool server = onTestServer();
        auto columns = [server](const QString &table) {
            const QString sql = server ? QStringLiteral("SELECT column_name FROM information_schema.columns WHERE "
                                                        "table_schema = current_schema() AND table_name = lower(?) AND "
                                                        "column_name <> 'rowid' ORDER BY ordinal_position")
                                       : QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid");
            return joinedRows(sql, QStringLiteral(","), QStringLiteral(":"), {table});
        };
        auto spelled = [server](const QString &names) { return server ? names.toLower() : names; };
        QCOMPARE(columns("Productos"), spelled(QStringLiteral("Producto_ID,descripcion,precio,Rubro_ID,cant,codigo_alternativo,cant_promo,precio_promo")));
        QCOMPARE(columns("Usuarios"), spelled(QStringLiteral("vendedor_id,usuario,contraseña,perfil,nomyape,direccion,telefono,activo")));
        QCOMPARE(columns("ventas"), columns("ventas_historico"));
        QCOMPARE(columns("Pedido"), columns("Pedido_historico"));
        QCOMPARE(columns("config"), spelled(QStringLiteral("imp_ticket,imp_ticket_default,conf_desc,imp_desc,idioma,cant_por,c_caja")));
    }

    void autoNumbersAreNeverReused()
    {
        Environment env;
        env.freshDatabase();
        for (int i = 0; i < 3; ++i)
            exec("INSERT INTO ventas (pedido_id, vendedor_id, fecha_venta, Total_Factura, Total_Costo) VALUES (?, 1, '', 1, 0)", {i});
        exec("DELETE FROM ventas");
        exec("INSERT INTO ventas (pedido_id, vendedor_id, fecha_venta, Total_Factura, Total_Costo) VALUES (9, 1, '', 1, 0)");
        QCOMPARE(value("SELECT venta_id FROM ventas").toInt(), 4);
    }

    void codesAreSixtyFourBit()
    {
        Environment env;
        env.freshDatabase();
        addProduct(Q_INT64_C(99999999999999), "Long code", 1.5, 0, 3);
        QCOMPARE(value("SELECT Producto_ID FROM Productos").toLongLong(), Q_INT64_C(99999999999999));
    }

    void openFailures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing file") << "missing";
        QTest::newRow("folder") << "folder";
        QTest::newRow("empty file") << "empty";
        QTest::newRow("not a database") << "text";
        QTest::newRow("another database") << "foreign";
    }
    void openFailures()
    {
        QFETCH(QString, kind);
        Environment env;
        const QString path = env.root() + QStringLiteral("/target.db");
        QByteArray before;
        if (kind == QLatin1String("folder")) {
            QDir().mkpath(path);
        } else if (kind != QLatin1String("missing")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            if (kind == QLatin1String("text"))
                f.write("this is not a database, just some text\n");
            f.close();
            if (kind == QLatin1String("foreign")) {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
                db.setDatabaseName(path);
                QVERIFY(db.open());
                QSqlQuery(db).exec(QStringLiteral("CREATE TABLE other (x)"));
                db.close();
            }
            QFile r(path);
            QVERIFY(r.open(QIODevice::ReadOnly));
            before = r.readAll();
        }
        qvn::OpenError error;
        QVERIFY(!qvn::openDatabase(path, QString(), &error));
        QVERIFY(!error.description.isEmpty());
        QVERIFY(!qvn::databaseOpen());
        // Nothing is created or changed behind the user's back.
        if (kind == QLatin1String("missing")) {
            QVERIFY(!QFile::exists(path));
        } else if (kind != QLatin1String("folder")) {
            QFile r(path);
            QVERIFY(r.open(QIODevice::ReadOnly));
            QCOMPARE(r.readAll(), before);
        }
    }

    void ejecutoSqlReportsEachFailureAndGoesOn()
    {
        Environment env;
        env.freshDatabase();
        Responder responder;
        QVERIFY(EjecutoSQL("INSERT INTO Rubros (descripcion, descuento) VALUES (?, ?)", {"Uno", 5}));
        QVERIFY(!EjecutoSQL("INSERT INTO NoSuchTable VALUES (1)"));
        QVERIFY(EjecutoSQL("INSERT INTO Rubros (descripcion, descuento) VALUES (?, ?)", {"O'Brien", 10}));
        const auto errors = responder.shownOf("error_box");
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors[0].text.startsWith(QLatin1String(
            "Error ejecutando un SQL, comuniqueselo al Administrador del Sistema. Linea de Error: ")));
        QVERIFY(errors[0].text.contains(QLatin1String("NoSuchTable"), Qt::CaseInsensitive));
        QCOMPARE(countRows("Rubros"), 2);
        QCOMPARE(value("SELECT descripcion FROM Rubros WHERE descuento = 10").toString(), QStringLiteral("O'Brien"));
    }

    void cargoConfiguracion_data()
    {
        QTest::addColumn<QString>("update");
        QTest::addColumn<QList<int>>("expected");   // ticket, def, desc, impdesc, lang, cant_por, c_caja
        QTest::newRow("full row") << "UPDATE config SET imp_ticket=1, imp_ticket_default=2, conf_desc=1, imp_desc=0, idioma=2, cant_por=50, c_caja=0"
                                  << QList<int>{1, 2, 1, 0, 2, 50, 0};
        QTest::newRow("Null step and detail") << "UPDATE config SET cant_por=NULL, c_caja=NULL"
                                              << QList<int>{1, 1, 1, 1, 1, 5, 1};
        QTest::newRow("Null imp_desc stops after conf_desc") << "UPDATE config SET imp_ticket=0, imp_ticket_default=2, conf_desc=0, imp_desc=NULL"
                                                             << QList<int>{0, 2, 0, 9, 9, 9, 9};
        QTest::newRow("Null first column changes nothing") << "UPDATE config SET imp_ticket=NULL"
                                                           << QList<int>{9, 9, 9, 9, 9, 9, 9};
        QTest::newRow("empty table changes nothing") << "DELETE FROM config" << QList<int>{9, 9, 9, 9, 9, 9, 9};
        QTest::newRow("out of 16-bit range stops") << "UPDATE config SET idioma=70000" << QList<int>{1, 1, 1, 1, 9, 9, 9};
    }
    void cargoConfiguracion()
    {
        QFETCH(QString, update);
        QFETCH(QList<int>, expected);
        Environment env;
        env.freshDatabase();
        exec(update);
        qvn::SessionState s;
        s.imp_ticket = s.imp_ticket_def = s.conf_desc = s.imp_desc = s.lang = s.cant_por = s.c_caja = 9;
        CargoConfiguracion(s);
        const QList<int> got{s.imp_ticket, s.imp_ticket_def, s.conf_desc, s.imp_desc, s.lang, s.cant_por, s.c_caja};
        QCOMPARE(got, expected);
    }

    void cargoConfiguracionWithoutDatabase()
    {
        Environment env;
        qvn::SessionState s;
        CargoConfiguracion(s);
        QCOMPARE(s.lang, qint16(0));
        QCOMPARE(s.cant_por, qint16(0));
    }
};

QTEST_MAIN(DatabaseTest)
#include "database_test.moc"
