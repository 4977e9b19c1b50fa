// Any write that finds another till's write lock shows that it waits, not
// only one that starts a transaction: the wait shows from the first refusal
// and is over once control is back in the event loop.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include "data/Funciones.h"
#include "data/wait_indicator.h"
#include "support/fixture.h"
#include "support/other_till.h"

class LockWaitTest : public QObject {
    Q_OBJECT

    QList<bool> m_calls;

private slots:
    void init() { qvn::setWaitIndicator([this](bool waiting) { m_calls << waiting; }); }
    void cleanup()
    {
        qvn::setWaitIndicator({});
        m_calls.clear();
    }

    void writeOutsideATransaction()
    {
        qvn::test::Environment env;
        env.freshDatabase();
        qvn::test::OtherTill other(env.databasePath(), 300);
        QSqlQuery q(qvn::g_db());
        const bool written = q.exec(QStringLiteral("INSERT INTO Rubros (descripcion, descuento) VALUES ('Limpieza', 5)"));
        other.done();
        QVERIFY(written);
        QCOMPARE(m_calls, QList<bool>{true});
        QTRY_COMPARE(m_calls, (QList<bool>{true, false}));
        QCOMPARE(qvn::test::value(QStringLiteral("SELECT count(*) FROM Rubros WHERE descripcion = 'Limpieza'")).toInt(),
                 1);
    }

    // Without another till nothing shows.
    void freeDatabase()
    {
        qvn::test::Environment env;
        env.freshDatabase();
        QSqlQuery q(qvn::g_db());
        QVERIFY(q.exec(QStringLiteral("INSERT INTO Rubros (descripcion, descuento) VALUES ('Limpieza', 5)")));
        QCoreApplication::processEvents();
        QVERIFY(m_calls.isEmpty());
    }
};

QTEST_MAIN(LockWaitTest)
#include "lock_wait_test.moc"
