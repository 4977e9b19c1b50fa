// Runs on the file only: it damages the SQLite file itself and proves the file check finds it.
// A damaged database file: found by the check of every page that follows
// the start (the main window up meanwhile), or by the start itself, named to
// the user, and nothing written to it; and when a statement finds damage while the program
// runs, every later write is refused (by any road: a transaction, EjecutoSQL,
// a plain statement) and the file stays as it was.
#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QTest>

#include "data/Funciones.h"
#include "db/statement.h"
#include "db/connection.h"
#include "db/file/damage.h"
#include "db/file/file_check.h"
#include "db/errors.h"
#include "data/merchandise.h"
#include "data/products.h"
#include "shell/Central.h"
#include "widgets/error_box.h"
#include "support/fixture.h"
#include "support/responder.h"
#include "widgets/shown.h"

using namespace qvn::test;

namespace {

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Overwrites bytes of the file at `offset` within the b-tree page of the
// table or index `name` (its root page).
void damagePage(const QString &path, const QString &name, int offset, const QByteArray &bytes)
{
    const qint64 pageSize = value("PRAGMA page_size").toLongLong();
    const qint64 root = value("SELECT rootpage FROM sqlite_master WHERE name = ?", {name}).toLongLong();
    QVERIFY(root > 1);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek((root - 1) * pageSize + offset));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

QString damagedStart(const QString &path)
{
    return QStringLiteral("El archivo de base de datos '%1' esta dañado").arg(path);
}

}  // namespace

class DamagedDatabaseTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        qvn::setErrorReporter([this](const QString &m) { m_reported << m; });
        qvn::setDamageListener([this](const QString &m) { m_reported << m; });
    }
    void cleanup()
    {
        qvn::setErrorReporter({});
        qvn::setDamageListener({});
        qvn::setFailureLanguage(1);
        m_reported.clear();
        endRun();
    }

    // The notice of damage found while the program runs, in the interface's
    // language: the file and what to do, without SQLite's internal place of
    // the damage ("database corruption at line N of [hash]").
    void damageNoticeSaysWhatToDo_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("notice");
        QTest::newRow("Spanish") << 1
                                 << "El archivo de base de datos '%1' esta dañado. No se escribe nada mas en el: "
                                    "cierre el programa y restaure una copia de seguridad.";
        QTest::newRow("English") << 2
                                 << "The database file '%1' is damaged. Nothing more is written to it: close the "
                                    "program and restore a backup.";
    }
    void damageNoticeSaysWhatToDo()
    {
        QFETCH(int, lang);
        QFETCH(QString, notice);
        Environment env;
        env.freshDatabase();
        qvn::setFailureLanguage(qint16(lang));
        const QString path = env.databasePath();
        exec("PRAGMA wal_checkpoint(TRUNCATE)");
        damagePage(path, QStringLiteral("ventas"), 0, QByteArray(1, '\0'));
        exec("PRAGMA shrink_memory");
        QVERIFY(!EjecutoSQL(QStringLiteral("INSERT INTO ventas (pedido_id) VALUES (1)")));
        QCoreApplication::processEvents();
        QCOMPARE(m_reported.size(), 2);
        QCOMPARE(m_reported[1], notice.arg(path));
        QVERIFY2(m_reported[0].contains(notice.section(QLatin1Char('.'), 0, 0).arg(path)), qPrintable(m_reported[0]));
        QVERIFY2(!m_reported[0].contains(QStringLiteral(" at line ")), qPrintable(m_reported[0]));
    }

    void damagedFileIsRefusedAtStart_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("page type of a table") << "Lote_Producto" << 0 << QByteArray(1, '\0');
        QTest::newRow("page type of a checked table") << "Productos" << 0 << QByteArray(1, '\x33');
        QTest::newRow("cell pointer of an index") << "Productos_codigo_alternativo" << 8 << QByteArray(2, '\xff');
    }
    void damagedFileIsRefusedAtStart()
    {
        QFETCH(QString, object);
        QFETCH(int, offset);
        QFETCH(QByteArray, bytes);
        Environment env;
        env.freshDatabase();
        const QString path = env.databasePath();
        addProduct(7790001, QStringLiteral("Leche"), 10, 0, 5, 0, 12345);
        exec("PRAGMA wal_checkpoint(TRUNCATE)");
        damagePage(path, object, offset, bytes);
        endRun();
        const QByteArray before = contents(path);

        // The real start: the main window is up before every page is read;
        // the check then finds the damage, the user reads the notice once,
        // and nothing is written.
        qvn::setErrorReporter([](const QString &m) { error_box::mostrar(m); });
        qvn::setDamageListener([](const QString &m) { error_box::mostrar(m); });
        Responder responder;
        {
            Central c;
            c.show();
            QVERIFY(c.CONECTED_BD);
            QVERIFY(qvn::fileCheckPending());
            QVERIFY(!qvn::databaseDamaged());
            QTRY_VERIFY(!qvn::fileCheckPending());
            QVERIFY(qvn::databaseDamaged());
            // Writes are refused with the notice, by every road.
            QVERIFY(!EjecutoSQL(QStringLiteral("INSERT INTO Rubros (descripcion, descuento) VALUES ('X', 0)")));
            const qvn::Done done =
                qvn::Statement(QStringLiteral("UPDATE Productos SET cant = 1 WHERE Producto_ID = 7790001"), {})
                    .runExactly(1);
            QVERIFY(!qvn::shown(qvn::asSqlError(done)));
            QVERIFY2(done.failure.startsWith(damagedStart(path)), qPrintable(done.failure));
            QCoreApplication::processEvents();
        }
        const QList<Shown> errors = responder.shownOf(QStringLiteral("error_box"));
        QVERIFY(!errors.isEmpty());
        QVERIFY2(errors[0].text.contains(damagedStart(path)), qPrintable(errors[0].text));
        int notices = 0;
        for (const Shown &e : errors)
            notices += e.text.startsWith(damagedStart(path)) ? 1 : 0;
        QVERIFY(notices <= 1);
        endRun();
        QCOMPARE(contents(path), before);
        QVERIFY(!QFile::exists(path + QStringLiteral("-wal")) || contents(path + QStringLiteral("-wal")).isEmpty());
    }

    // The start of a sound file: the window is up while the check reads the
    // file, a sale lands meanwhile, and the check ends finding nothing.
    void aSoundFileSellsWhileItIsChecked()
    {
        Environment env;
        env.freshDatabase();
        endRun();
        Responder responder;
        Central c;
        QVERIFY(c.CONECTED_BD);
        QVERIFY(qvn::fileCheckPending());
        QVERIFY(EjecutoSQL(QStringLiteral("INSERT INTO ventas (pedido_id) VALUES (1)")));
        QTRY_VERIFY(!qvn::fileCheckPending());
        QVERIFY(!qvn::databaseDamaged());
        QVERIFY(EjecutoSQL(QStringLiteral("INSERT INTO ventas (pedido_id) VALUES (2)")));
        QCOMPARE(countRows("ventas"), 2);
        QVERIFY(responder.shownOf(QStringLiteral("error_box")).isEmpty());
    }

    // The sale's table is damaged while the program runs: the sale fails,
    // the file is named, and an intake into a sound table is refused too.
    void damageFoundByAStatementStopsEveryWrite_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("transaction") << "transaction";
        QTest::newRow("EjecutoSQL") << "EjecutoSQL";
        QTest::newRow("plain statement") << "plain";
    }
    void damageFoundByAStatementStopsEveryWrite()
    {
        QFETCH(QString, road);
        Environment env;
        env.freshDatabase();
        const QString path = env.databasePath();
        addProduct(7790001, QStringLiteral("Leche"), 10, 0, 5);
        exec("PRAGMA wal_checkpoint(TRUNCATE)");
        damagePage(path, QStringLiteral("ventas"), 0, QByteArray(1, '\0'));
        exec("PRAGMA shrink_memory");   // the next read finds the page as it is on the disk
        QVERIFY(!qvn::databaseDamaged());

        QVERIFY(!EjecutoSQL(QStringLiteral("INSERT INTO ventas (pedido_id, vendedor_id, fecha_venta, Total_Factura, "
                                           "Total_Costo) VALUES (1, 1, '2026-03-02 10:00:00', 10, 6)")));
        QVERIFY(qvn::databaseDamaged());
        QCOMPARE(m_reported.size(), 1);
        QVERIFY2(m_reported[0].contains(damagedStart(path)), qPrintable(m_reported[0]));
        // Once back in the event loop the user is told, once.
        QCoreApplication::processEvents();
        QCOMPARE(m_reported.size(), 2);
        QVERIFY2(m_reported[1].startsWith(damagedStart(path)), qPrintable(m_reported[1]));
        m_reported.clear();

        const QByteArray file = contents(path);
        const QByteArray log = contents(path + QStringLiteral("-wal"));
        const QString intake = QStringLiteral("INSERT INTO Lote_Producto VALUES (1, 7790001, 8, 12, "
                                              "'2100-01-01 00:00:00', '2026-03-02 10:00:00', 1)");
        if (road == QLatin1String("transaction")) {
            const qvn::Done done = qvn::Statement(intake, {}).runExactly(1);
            const QString why = done.failure;
            QVERIFY(!qvn::shown(qvn::asSqlError(done)));
            QVERIFY2(why.startsWith(damagedStart(path)), qPrintable(why));
            QCOMPARE(m_reported.size(), 1);
        } else if (road == QLatin1String("EjecutoSQL")) {
            QVERIFY(!EjecutoSQL(intake));
            QCOMPARE(m_reported.size(), 1);
            QVERIFY2(m_reported[0].contains(damagedStart(path)), qPrintable(m_reported[0]));
        } else {
            QSqlQuery q(qvn::g_db());
            QVERIFY(!q.exec(intake));
        }
        QCOMPARE(countRows("Lote_Producto"), 0);
        QCOMPARE(value("SELECT cant FROM Productos WHERE Producto_ID = 7790001").toInt(), 5);   // reads still work
        QCOMPARE(contents(path), file);
        QCOMPARE(contents(path + QStringLiteral("-wal")), log);
    }

    // The product writes on a damaged file: the first one that meets the
    // damage, and every one after it (refused at its commit), is worded as
    // the damage notice, with the file's name and no engine's complaint
    // about the refused commit.
    void productWritesOnADamagedFileNameTheFile_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("damaged");   // the table whose page is damaged
        for (const char *table : {"Productos", "ventas"}) {
            const QString where = QStringLiteral(", damage in ") + QLatin1String(table);
            QTest::newRow(qPrintable("new product" + where)) << "new" << table;
            QTest::newRow(qPrintable("product change" + where)) << "change" << table;
            QTest::newRow(qPrintable("product deletion" + where)) << "delete" << table;
            QTest::newRow(qPrintable("stock intake" + where)) << "intake" << table;
        }
    }
    void productWritesOnADamagedFileNameTheFile()
    {
        QFETCH(QString, write);
        QFETCH(QString, damaged);
        Environment env;
        env.freshDatabase();
        const QString path = env.databasePath();
        addProduct(7790001, QStringLiteral("Leche"), 10, 1, 5);
        addProduct(7790002, QStringLiteral("Pan"), 3, 1, 5);
        exec("PRAGMA wal_checkpoint(TRUNCATE)");
        damagePage(path, damaged, 0, QByteArray(1, '\0'));
        exec("PRAGMA shrink_memory");
        QVERIFY(!qvn::databaseDamaged());
        // Damage away from the products is found by a sale's write first.
        if (damaged == QLatin1String("ventas")) {
            QVERIFY(!EjecutoSQL(QStringLiteral("INSERT INTO ventas (pedido_id) VALUES (1)")));
            QVERIFY(qvn::databaseDamaged());
        }
        auto run = [&write](qint64 code) -> qvn::Done {
            const QString text = QString::number(code);
            if (write == QLatin1String("new"))
                return qvn::data::InsertoPrecioBD(QString::number(code + 100), QStringLiteral("Nuevo"), qvn::Money::fromCents(200),
                                                  QStringLiteral("1"), 1);
            if (write == QLatin1String("change"))
                return qvn::ModificoProducto(code, QStringLiteral("Otro"), qvn::Money::fromCents(1100), 1, std::nullopt, 4);
            if (write == QLatin1String("delete")) {
                const qvn::Result<int> deleted = qvn::BorroProducto(code);
                return deleted ? qvn::Done{} : qvn::Done::failed(deleted.failure);
            }
            return qvn::data::Insertolotes(text, 0, qvn::Money::fromCents(400), QStringLiteral("01/01/2100"), 5, QStringLiteral("12/12/2026"),
                                           0);
        };
        for (int attempt = 0; attempt < 2; ++attempt) {
            const qvn::Done done = run(7790001 + attempt);
            QVERIFY(!done);
            QVERIFY(qvn::databaseDamaged());
            QVERIFY2(done.failure.contains(damagedStart(path)), qPrintable(done.failure));
            QVERIFY2(!done.failure.contains(QStringLiteral("constraint failed")), qPrintable(done.failure));
        }
    }

    // A new connection forgets the damage of the file it replaced.
    void aSoundFileWritesAgain()
    {
        Environment env;
        env.freshDatabase();
        exec("PRAGMA wal_checkpoint(TRUNCATE)");
        damagePage(env.databasePath(), QStringLiteral("ventas"), 0, QByteArray(1, '\0'));
        exec("PRAGMA shrink_memory");
        QVERIFY(!EjecutoSQL(QStringLiteral("INSERT INTO ventas (pedido_id) VALUES (1)")));
        QVERIFY(qvn::databaseDamaged());
        endRun();
        env.freshDatabase();
        QVERIFY(!qvn::databaseDamaged());
        QVERIFY(EjecutoSQL(QStringLiteral("INSERT INTO ventas (pedido_id) VALUES (1)")));
        QCOMPARE(countRows("ventas"), 1);
    }

private:
    QStringList m_reported;
};

QTEST_MAIN(DamagedDatabaseTest)
#include "damaged_database_test.moc"
