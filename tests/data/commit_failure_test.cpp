// A write whose commit fails (here: a deferred check the database makes only
// at commit, standing in for a disk that fills up then) keeps the database's
// own reason and shows it; nothing of the write lands.
#include <QSqlQuery>
#include <QTest>
#include <memory>

#include "data/Funciones.h"
#include "data/boletas.h"
#include "data/cash_close.h"
#include "data/errors.h"
#include "data/session.h"
#include "data/transaction.h"
#include "data/venta.h"
#include "support/fixture.h"
#include "support/ticket_rows.h"

using namespace qvn::test;

class CommitFailureTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Environment> m_env;
    QStringList m_reported;
    int m_seller = 0;

    // From now on, a write to `table` makes the commit fail.
    static void failCommitAfterWriteTo(const QString &table)
    {
        exec(QStringLiteral("PRAGMA foreign_keys = ON"));
        exec(QStringLiteral("CREATE TABLE IF NOT EXISTS padre (id INTEGER PRIMARY KEY)"));
        exec(QStringLiteral("CREATE TABLE IF NOT EXISTS hijo (p INTEGER REFERENCES padre(id) "
                            "DEFERRABLE INITIALLY DEFERRED)"));
        exec(QStringLiteral("CREATE TRIGGER falla_%1 AFTER INSERT ON %1 BEGIN INSERT INTO hijo VALUES (99); END")
                 .arg(table));
    }

private slots:
    void init()
    {
        m_env = std::make_unique<Environment>();
        m_env->freshDatabase();
        m_reported.clear();
        qvn::setErrorReporter([this](const QString &m) { m_reported << m; });
        m_seller = addGroceryShop();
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
        QVERIFY(qvn::runQuery(QStringLiteral("INSERT INTO Rubros (Rubro_ID, descripcion) VALUES (90, 'x')"))
                    .isActive());
        QVERIFY(!t.commit());
        QVERIFY2(t.errorText().contains(QStringLiteral("FOREIGN KEY")), qPrintable(t.errorText()));
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Rubros WHERE Rubro_ID = 90")).toInt(), 0);
    }

    void operationsShowTheReason_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("table");
        QTest::newRow("sale") << "sale" << "facturas";
        QTest::newRow("cancellation") << "cancellation" << "Anulados";
        QTest::newRow("cash close") << "close" << "ventas_historico";
    }
    void operationsShowTheReason()
    {
        QFETCH(QString, operation);
        QFETCH(QString, table);
        addTicket(false, 12, 40, m_seller, QStringLiteral("2026-12-01 10:15:00"), {{kBread, 2, 5, 5, 0}});
        failCommitAfterWriteTo(table);
        const QStringList before = snapshot();

        if (operation == QLatin1String("sale")) {
            const auto sale = qvn::storeSale({qvn::SaleLineValues{kBread, QStringLiteral("Pan"), 1, 5, 0, 5}},
                                             QString::number(m_seller));
            QVERIFY(!sale.ok);
        } else if (operation == QLatin1String("cancellation")) {
            QCOMPARE(AnuloBoleta(12, QStringLiteral("motivo")).estado, ResultadoAnulacion::Fallo);
        } else {
            QVERIFY(!qvn::closeCashBox(qvn::session()).ok);
        }
        QCOMPARE(m_reported.size(), 1);
        QVERIFY2(m_reported.first().contains(QStringLiteral("FOREIGN KEY constraint failed")),
                 qPrintable(m_reported.first()));
        QVERIFY2(!m_reported.first().contains(QStringLiteral("no transaction")), qPrintable(m_reported.first()));
        exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
        QCOMPARE(snapshot(), before);
    }
};

QTEST_GUILESS_MAIN(CommitFailureTest)
#include "commit_failure_test.moc"
