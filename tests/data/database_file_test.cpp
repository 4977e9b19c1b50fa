// The database file at start: a delivery stopped at any moment leaves a
// whole database or nothing; a file that cannot be written, and a foreign
// SQLite file that merely has a table of our name, are refused with the
// file's name and left as they were.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "data/Funciones.h"
#include "data/connection.h"
#include "support/fixture.h"

using namespace qvn::test;

namespace {

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool opensWhole(const QString &path)
{
    qvn::OpenError error;
    const bool ok = qvn::openDatabase(path, QString(), &error);
    bool whole = false;
    if (ok) {
        QSqlQuery q(qvn::g_db());
        whole = q.exec(QStringLiteral("SELECT count(*) FROM Usuarios")) && q.next() && q.value(0).toInt() > 0;
    }
    qvn::closeDatabase();
    return whole;
}

// Makes a file unchangeable even for the superuser; false when the file
// system cannot.
bool setImmutable(const QString &path, bool on)
{
    return QProcess::execute(QStringLiteral("chattr"), {on ? QStringLiteral("+i") : QStringLiteral("-i"), path}) == 0;
}

}  // namespace

class DatabaseFileTest : public QObject {
    Q_OBJECT
private slots:
    // The delivery is killed at moments spread over its whole length: each
    // time the final path holds nothing or a whole database, and the next
    // start delivers or opens it.
    void killedDeliveryLeavesNothingOrAWholeDatabase()
    {
        Environment env;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(qvn::deliverDatabase(env.root() + QStringLiteral("/measure.db")));
        const qint64 length = std::max<qint64>(clock.nsecsElapsed() / 1000, 1000);   // microseconds

        const int kTries = 12;
        for (int i = 0; i < kTries; ++i) {
            const QString path = env.root() + QStringLiteral("/kill%1/Bd_v05.db").arg(i);
            QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
            const pid_t child = fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                qvn::deliverDatabase(path);
                _exit(0);
            }
            usleep(useconds_t(length * i / kTries));
            kill(child, SIGKILL);
            int status = 0;
            waitpid(child, &status, 0);

            if (QFile::exists(path))
                QVERIFY2(opensWhole(path), qPrintable(QStringLiteral("cut at %1 us: a broken database").arg(length * i / kTries)));
            QVERIFY(qvn::deliverDatabase(path));
            QVERIFY2(opensWhole(path), qPrintable(QStringLiteral("cut at %1 us: no start after it").arg(length * i / kTries)));
        }
    }

    // An empty file left at the path by an earlier delivery is delivered anew.
    void emptyLeftoverIsDeliveredAnew()
    {
        Environment env;
        const QString path = env.root() + QStringLiteral("/Bd_v05.db");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(qvn::deliverDatabase(path));
        QVERIFY(opensWhole(path));
    }

    // A file that cannot be written is refused at start, by name; nothing in
    // it changes.
    void unwritableFileIsRefused()
    {
        Environment env;
        env.freshDatabase();
        const QString path = env.databasePath();
        qvn::closeDatabase();
        bool immutable = false;
        if (geteuid() == 0) {
            if (!setImmutable(path, true))
                QSKIP("the superuser can write any file here, and it cannot be made immutable");
            immutable = true;
        } else {
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        }
        const QByteArray before = contents(path);
        qvn::OpenError error;
        const bool opened = qvn::openDatabase(path, QString(), &error);
        qvn::closeDatabase();
        const QByteArray after = contents(path);
        if (immutable)
            setImmutable(path, false);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(!opened);
        QVERIFY2(error.description.contains(path), qPrintable(error.description));
        QVERIFY2(error.description.contains(QStringLiteral("No se puede escribir")), qPrintable(error.description));
        QCOMPARE(after, before);
        QVERIFY(!qvn::databaseOpen());
    }

    // SQLite files of other programs, one of them with a table named config:
    // refused, and not a byte changes (no journal switch, nothing).
    void foreignDatabaseIsRefusedUnchanged_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::newRow("a config table") << QStringList{"CREATE TABLE config (clave TEXT, valor TEXT)",
                                                       "INSERT INTO config VALUES ('a', 'b')"};
        QTest::newRow("our config, nothing else")
            << QStringList{"CREATE TABLE config (imp_ticket INTEGER, imp_ticket_default INTEGER, conf_desc INTEGER, "
                           "imp_desc INTEGER, idioma INTEGER, cant_por INTEGER, c_caja INTEGER)"};
        QTest::newRow("our table names, other columns")
            << QStringList{"CREATE TABLE config (x)", "CREATE TABLE Productos (x)", "CREATE TABLE ventas (x)",
                           "CREATE TABLE Pedido (x)", "CREATE TABLE Usuarios (x)"};
    }
    void foreignDatabaseIsRefusedUnchanged()
    {
        QFETCH(QStringList, statements);
        Environment env;
        const QString path = env.root() + QStringLiteral("/foreign.db");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            for (const QString &sql : statements)
                QVERIFY(QSqlQuery(db).exec(sql));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
        const QByteArray before = contents(path);
        qvn::OpenError error;
        QVERIFY(!qvn::openDatabase(path, QString(), &error));
        QVERIFY2(error.description.contains(path), qPrintable(error.description));
        QCOMPARE(contents(path), before);
        QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
    }
};

QTEST_GUILESS_MAIN(DatabaseFileTest)
#include "database_file_test.moc"
