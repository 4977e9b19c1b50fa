// A write whose commit fails (here: a deferred check the database makes only
// at commit, standing in for a disk that fills up then) keeps the database's
// own reason and shows it (or, for the intake history, hands it to the
// window); nothing of the write lands.
#include <QSqlQuery>
#include <QTest>
#include <memory>

#include "data/Funciones.h"
#include "widgets/boletas.h"
#include "data/cash_close.h"
#include "db/errors.h"
#include "widgets/factura.h"
#include "data/merchandise.h"
#include "widgets/price_change.h"
#include "widgets/products.h"
#include "data/session.h"
#include "db/transaction.h"
#include "widgets/venta.h"
#include "data/work_tables.h"
#include "support/fixture.h"
#include "support/triggers.h"
#include "widgets/cash_close_steps.h"
#include "support/ticket_rows.h"
#include "widgets/shown.h"


using namespace qvn::test;

// Each test makes one operation's commit fail and checks that exactly one message is shown,
// holding the engine's foreign-key reason, and that the tables are as before.
class CommitFailureTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Environment> m_env;
    // Every message given to the error reporter, plus the intake-deletion failure, which the test
    // adds itself.
    QStringList m_reported;
    // Seller id returned by addGroceryShop; it becomes the session user.
    int m_seller = 0;

    // From now on, a write to `table` (an insert, or the given event) makes
    // the commit fail.
    static void failCommitAfterWriteTo(const QString &table, const QString &event = QStringLiteral("INSERT"))
    {
        // The server checks its foreign keys always; the file once asked.
        if (!onTestServer())
            exec(QStringLiteral("PRAGMA foreign_keys = ON"));
        // padre stays empty, so any hijo row breaks the key. Because the key is deferred, the
        // write itself succeeds and only the commit fails.
        exec(QStringLiteral("CREATE TABLE IF NOT EXISTS padre (id INTEGER PRIMARY KEY)"));
        // IF NOT EXISTS lets the helper run more than once in one database.
        exec(QStringLiteral("CREATE TABLE IF NOT EXISTS hijo (p INTEGER REFERENCES padre(id) "
                            "DEFERRABLE INITIALLY DEFERRED)"));
        // An AFTER trigger lets the operation's own write go through before the bad row is added.
        execTrigger(QStringLiteral("CREATE TRIGGER falla_%1 AFTER %2 ON %1 BEGIN INSERT INTO hijo VALUES (99); END")
                        .arg(table, event));
    }

    // The engine's words for the broken check.
    static QString foreignKeyFailure()
    {
        // The same failure is worded differently by the server engine and the file engine.
        return onTestServer() ? QStringLiteral("violates foreign key constraint")
                              : QStringLiteral("FOREIGN KEY constraint failed");
    }

    // The rows of the intake and invoice tables, which the snapshot leaves out.
    static QStringList lotsAndCopies()
    {
        QStringList out;
        // Only row counts are kept, which is enough to see whether any row landed.
        for (const char *table : {"producto", "Lote_Producto", "temp_factura", "reporte_producto_dia"})
            out << QStringLiteral("%1: %2").arg(QLatin1String(table)).arg(countRows(QLatin1String(table)));
        return out;
    }

private slots:
    void init()
    {
        m_env = std::make_unique<Environment>();
        m_env->freshDatabase();
        m_reported.clear();
        qvn::setErrorReporter([this](const QString &m) { m_reported << m; });
        m_seller = addGroceryShop();
        // The global session is reset so a value from an earlier test can't carry over; the
        // operations read the language and user from it.
        qvn::session() = qvn::SessionState();
        qvn::session().lang = 1;
        qvn::session().usuario_id = QString::number(m_seller);
    }
    void cleanup()
    {
        qvn::setErrorReporter({});
        m_env.reset();
    }

    void transactionKeepsTheReason()
    {
        failCommitAfterWriteTo(QStringLiteral("Rubros"));
        qvn::Transaction t;
        QVERIFY(t.started());
        QVERIFY(qvn::Statement::run(QStringLiteral("INSERT INTO Rubros (Rubro_ID, descripcion) VALUES (90, 'x')"))
                    .isActive());
        // The failure shows only at commit, and errorText must keep the engine's reason.
        QVERIFY(!t.commit());
        QVERIFY2(t.errorText().contains(foreignKeyFailure()), qPrintable(t.errorText()));
        // The insert done inside the transaction must not remain.
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Rubros WHERE Rubro_ID = 90")).toInt(), 0);
    }

    void operationsShowTheReason_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("event");
        QTest::newRow("sale") << "sale" << "facturas" << "INSERT";
        QTest::newRow("cancellation") << "cancellation" << "Anulados" << "INSERT";
        QTest::newRow("cash close") << "close" << "ventas_historico" << "INSERT";
        // Price changes update rows, so the trigger fires on UPDATE.
        QTest::newRow("price change") << "prices" << "Productos" << "UPDATE";
        QTest::newRow("report work table") << "work table" << "reporte_producto_dia" << "INSERT";
        QTest::newRow("stock intake") << "intake" << "Lote_Producto" << "INSERT";
        QTest::newRow("intake deletion") << "intake deletion" << "logs_vendedores" << "INSERT";
        QTest::newRow("invoice") << "invoice" << "temp_factura" << "INSERT";
    }
    void operationsShowTheReason()
    {
        QFETCH(QString, operation);
        QFETCH(QString, table);
        QFETCH(QString, event);
        // Ticket 12 is the one the cancellation and the invoice work on.
        addTicket(false, 12, 40, m_seller, QStringLiteral("2026-12-01 10:15:00"), {{kBread, 2, 5, 5, 0}});
        // A lot for the bread, so the intake deletion has a row to delete.
        exec(QStringLiteral("INSERT INTO Lote_Producto (lote_id, producto_id, precio_lote, cantidad_lote, "
                            "fecha_vencimiento, fecha_compra, Proveedor_id) VALUES (0, ?, 4, 3, "
                            "'2100-01-01 00:00:00', '2026-12-01 00:00:00', 0)"),
             {kBread});
        failCommitAfterWriteTo(table, event);
        // Taken after the trigger is set, so the helper's own tables and trigger are part of both
        // snapshots.
        const QStringList before = snapshot() + lotsAndCopies();

        if (operation == QLatin1String("sale")) {
            const auto sale = qvn::storeSale({qvn::SaleLineValues{kBread, QStringLiteral("Pan"), 1, qvn::Money::fromCents(500), qvn::Money::fromCents(500)}},
                                             QString::number(m_seller));
            QVERIFY(!sale.ok());
        } else if (operation == QLatin1String("cancellation")) {
            QCOMPARE(AnuloBoleta(12, QStringLiteral("motivo")).estado, ResultadoAnulacion::Fallo);
        } else if (operation == QLatin1String("close")) {
            QVERIFY(!qvn::closeAndDescribe(qvn::session()).ok());
        } else if (operation == QLatin1String("prices")) {
            QVERIFY(!CambioPrecios(10, true, std::nullopt));
        } else if (operation == QLatin1String("work table")) {
            QVERIFY(!qvn::shown(qvn::refillWorkTable({{QStringLiteral("DELETE FROM reporte_producto_dia"), {}},
                                           {QStringLiteral("INSERT INTO reporte_producto_dia (producto_id, cantidad, "
                                                           "importe) VALUES (?, 1, 5)"),
                                            {kBread}}})));
        } else if (operation == QLatin1String("intake")) {
            QVERIFY(!Insertolotes(QString::number(kBread), 1, qvn::Money::fromCents(400), QStringLiteral("01/01/2100"), 5,
                                  QStringLiteral("12/12/2026"), 0));
        } else if (operation == QLatin1String("intake deletion")) {
            // The history window shows the reason it is given.
            const qvn::Result<qvn::LotDeletion> deleted = qvn::deleteIntake(
                value(QStringLiteral("SELECT rowid FROM Lote_Producto")).toLongLong(), m_seller,
                QDateTime::currentDateTime());
            QCOMPARE(deleted.value, qvn::LotDeletion::Failed);
            // deleteIntake hands back the reason instead of reporting it; adding it here puts it
            // under the same checks as the others.
            m_reported << deleted.failure;
        } else {
            DatosComprador buyer;
            buyer.razon_social = QStringLiteral("Kiosco Sur");
            QVERIFY(!GuardoFactura(12, buyer));
        }
        // Exactly one message: the failed commit must not be reported twice.
        QCOMPARE(m_reported.size(), 1);
        QVERIFY2(m_reported.first().contains(foreignKeyFailure()), qPrintable(m_reported.first()));
        // The message must hold the commit's reason, not a later "no transaction" error.
        QVERIFY2(!m_reported.first().contains(QStringLiteral("no transaction")), qPrintable(m_reported.first()));
        if (!onTestServer())
            exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
        // Nothing of the failed write may remain in any table or count.
        QCOMPARE(snapshot() + lotsAndCopies(), before);
    }
};

QTEST_GUILESS_MAIN(CommitFailureTest)
#include "commit_failure_test.moc"
