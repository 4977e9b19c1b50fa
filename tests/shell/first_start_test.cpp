// Runs on the file only: a start with no data source delivers the database as a file; the
// server's first start is server_start_test.
// The files of a new installation, made by the real start-up under the
// usual umask (022): the registry store, the data folder and the database
// are open to their owner only, and a start clears what an interrupted
// delivery left behind.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "db/connection.h"
#include "platform/registry.h"
#include "shell/Central.h"
#include "support/file_mode.h"
#include "support/fixture.h"
#include "support/responder.h"

using namespace qvn::test;

namespace {

// The number of a process that has ended.
qint64 endedProcess()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

}  // namespace

class FirstStartTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { endRun(); }

    void newFilesAreForTheOwnerOnly()
    {
        Umask mask(022);
        Environment env;
        Responder responder;   // closes the first-start notice
        { Central first; }
        const QString db = qvn::defaultDatabasePath();
        const QString dataFolder = env.root() + QStringLiteral("/data/quorvane");
        QVERIFY(db.startsWith(dataFolder));
        QCOMPARE(modeOf(qvn::registry::storePath()), QStringLiteral("0600"));
        QCOMPARE(modeOf(dataFolder), QStringLiteral("0700"));
        QCOMPARE(modeOf(dataFolder + QStringLiteral("/BD")), QStringLiteral("0700"));
        QCOMPARE(modeOf(db), QStringLiteral("0600"));
        endRun();

        // The second start opens it: SQLite's own files take its mode.
        {
            Central second;
            QVERIFY(second.CONECTED_BD);
            QCOMPARE(modeOf(db + QStringLiteral("-wal")), QStringLiteral("0600"));
            QCOMPARE(modeOf(db + QStringLiteral("-shm")), QStringLiteral("0600"));
        }
        endRun();

        // Files that exist keep the mode their owner gave them.
        QVERIFY(QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        const QString store = qvn::registry::storePath();
        QVERIFY(QFile::setPermissions(store, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        QVERIFY(qvn::registry::writeString(QString::fromLatin1(qvn::kSettingsKey), QStringLiteral("PrintTo"),
                                           env.root()));
        { Central third; QVERIFY(third.CONECTED_BD); }
        QCOMPARE(modeOf(db), QStringLiteral("0640"));
        QCOMPARE(modeOf(store), QStringLiteral("0640"));
    }

    // A delivery cut short leaves "<database>.nueva-<PID>" and its journal:
    // the next start removes them once that process has ended, whether it
    // delivers a database or opens one; a running delivery's files stay.
    void startRemovesWhatAnEndedDeliveryLeft_data()
    {
        QTest::addColumn<bool>("databaseExists");
        QTest::newRow("first start") << false;
        QTest::newRow("later start") << true;
    }
    void startRemovesWhatAnEndedDeliveryLeft()
    {
        QFETCH(bool, databaseExists);
        Umask mask(022);
        Environment env;
        if (databaseExists) {
            env.freshDatabase();
            endRun();
        }
        const QString db = qvn::defaultDatabasePath();
        QVERIFY(QDir().mkpath(QFileInfo(db).absolutePath()));
        const QString ended = db + QStringLiteral(".nueva-%1").arg(endedProcess());
        const QString running = db + QStringLiteral(".nueva-%1").arg(getppid());
        const QString other = db + QStringLiteral(".nueva-copia");
        for (const QString &f : {ended, ended + QStringLiteral("-journal"), ended + QStringLiteral("-wal"), running,
                                 running + QStringLiteral("-journal"), other}) {
            QFile file(f);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("SQLite format 3");
        }
        Responder responder;
        {
            Central c;
            QCOMPARE(c.CONECTED_BD, databaseExists);
        }
        QVERIFY(QFile::exists(db));
        QVERIFY(!QFile::exists(ended));
        QVERIFY(!QFile::exists(ended + QStringLiteral("-journal")));
        QVERIFY(!QFile::exists(ended + QStringLiteral("-wal")));
        QVERIFY(QFile::exists(running));
        QVERIFY(QFile::exists(running + QStringLiteral("-journal")));
        QVERIFY(QFile::exists(other));
    }
};

QTEST_MAIN(FirstStartTest)
#include "first_start_test.moc"
