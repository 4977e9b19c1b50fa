// A write that finds another till's write lock shows that it waits (the
// busy cursor) until it gets the lock or gives up, whether or not it starts
// a transaction: the wait shows from the first refusal and is over once
// control is back in the event loop. A write that finds the database free
// shows nothing.
#include <QCursor>
#include <QGuiApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include "data/Funciones.h"
#include "db/transaction.h"
#include "db/wait_indicator.h"
#include "platform/busy_cursor.h"
#include "support/fixture.h"
#include "support/other_till.h"

using namespace qvn::test;

class WriteWaitTest : public QObject {
    Q_OBJECT

    QList<bool> m_calls;

private slots:
    void init() { qvn::setWaitIndicator([this](bool waiting) { m_calls << waiting; }); }
    void cleanup()
    {
        qvn::setWaitIndicator({});
        m_calls.clear();
    }

    void freeDatabaseShowsNothing()
    {
        Environment env;
        env.freshDatabase();
        qvn::Transaction t;
        QVERIFY(t.started());
        QVERIFY(m_calls.isEmpty());
    }

    // Another till holds the write lock for a moment: the write waits,
    // shown, then goes ahead.
    void lockedDatabaseShowsTheWait()
    {
        Environment env;
        env.freshDatabase();
        OtherTill other(env.databasePath(), 600);
        {
            qvn::Transaction t;
            QVERIFY2(t.started(), qPrintable(t.errorText()));
            QCOMPARE(m_calls, (QList<bool>{true, false}));
        }
        other.done();
    }

    // A single statement, outside any transaction, waits and shows it the
    // same way.
    void writeOutsideATransaction()
    {
        if (onTestServer())
            QSKIP("A single statement waits for the file's lock; on a server only transactions take the write lock.");
        Environment env;
        env.freshDatabase();
        OtherTill other(env.databasePath(), 300);
        QSqlQuery q(qvn::g_db());
        const bool written = q.exec(QStringLiteral("INSERT INTO Rubros (descripcion, descuento) VALUES ('Limpieza', 5)"));
        other.done();
        QVERIFY(written);
        QCOMPARE(m_calls, QList<bool>{true});
        QTRY_COMPARE(m_calls, (QList<bool>{true, false}));
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Rubros WHERE descripcion = 'Limpieza'")).toInt(), 1);
    }

    // Without another till that statement shows nothing.
    void freeDatabase()
    {
        Environment env;
        env.freshDatabase();
        QSqlQuery q(qvn::g_db());
        QVERIFY(q.exec(QStringLiteral("INSERT INTO Rubros (descripcion, descuento) VALUES ('Limpieza', 5)")));
        QCoreApplication::processEvents();
        QVERIFY(m_calls.isEmpty());
    }

    void busyCursorShowsAndGoes()
    {
        QVERIFY(!QGuiApplication::overrideCursor());
        qvn::busyCursor(true);
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        qvn::busyCursor(false);
        QVERIFY(!QGuiApplication::overrideCursor());
    }
};

QTEST_MAIN(WriteWaitTest)
#include "write_wait_test.moc"
