// A write that finds another till's write lock shows that it waits (the
// busy cursor) until it gets the lock or gives up; a write that finds the
// database free shows nothing.
#include <QCursor>
#include <QGuiApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <atomic>
#include <thread>

#include "data/transaction.h"
#include "data/wait_indicator.h"
#include "platform/busy_cursor.h"
#include "support/fixture.h"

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

    // Another till (a second connection, in its own thread) holds the write
    // lock for a moment: the write waits, shown, then goes ahead.
    void lockedDatabaseShowsTheWait()
    {
        Environment env;
        env.freshDatabase();
        const QString path = env.databasePath();
        std::atomic<bool> locked{false};
        std::thread other([&] {
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other_till"));
                db.setDatabaseName(path);
                if (db.open()) {
                    QSqlQuery q(db);
                    if (q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
                        locked = true;
                        QThread::msleep(600);
                        q.exec(QStringLiteral("COMMIT"));
                    }
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("other_till"));
            locked = true;
        });
        QTRY_VERIFY(locked.load());
        {
            qvn::Transaction t;
            QVERIFY2(t.started(), qPrintable(t.errorText()));
            QCOMPARE(m_calls, (QList<bool>{true, false}));
        }
        other.join();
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
