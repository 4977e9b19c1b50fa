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
#include <tuple>
#include <unistd.h>

#include "data/Funciones.h"
#include "db/connection.h"
#include "db/errors.h"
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

    // Files the start refuses, each named in the interface's language; none
    // keeps a -wal or -shm that the opening made beside it.
    void refusedFileIsNamedAndLeftAsItWas_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("words");
        const QList<std::tuple<const char *, const char *, const char *>> cases = {
            {"read-only folder", "No se puede abrir el archivo '%1'", "The file '%1' cannot be opened"},
            {"immutable file", "No se puede escribir en el archivo '%1'", "The file '%1' cannot be written"},
            {"text file", "El archivo '%1' no es una base de datos de Quorvane",
             "The file '%1' is not a Quorvane database"},
            {"damaged file", "El archivo de base de datos '%1' esta dañado", "The database file '%1' is damaged"},
        };
        for (const auto &[file, spanish, english] : cases) {
            QTest::newRow(qPrintable(QStringLiteral("%1, Spanish").arg(QLatin1String(file)))) << file << 1 << spanish;
            QTest::newRow(qPrintable(QStringLiteral("%1, English").arg(QLatin1String(file)))) << file << 2 << english;
        }
    }
    void refusedFileIsNamedAndLeftAsItWas()
    {
        QFETCH(QString, file);
        QFETCH(int, lang);
        QFETCH(QString, words);
        Environment env;
        const QString folder = env.root() + QStringLiteral("/tienda");
        const QString path = folder + QStringLiteral("/Bd_v05.db");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(qvn::deliverDatabase(path));
        QVERIFY(opensWhole(path));   // the file now keeps its log beside it while open
        const QStringList side = {path + QStringLiteral("-wal"), path + QStringLiteral("-shm")};
        for (const QString &f : side)
            QVERIFY(!QFile::exists(f));

        const bool root = geteuid() == 0;
        QString locked;   // what was made unchangeable, to be set free after
        if (file == QLatin1String("read-only folder")) {
            if (root && !setImmutable(folder, true))
                QSKIP("the superuser can write any folder here, and it cannot be made immutable");
            if (!root)
                QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            locked = folder;
        } else if (file == QLatin1String("immutable file")) {
            if (root && !setImmutable(path, true))
                QSKIP("the superuser can write any file here, and it cannot be made immutable");
            if (!root)
                QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
            locked = path;
        } else if (file == QLatin1String("text file")) {
            QFile text(path);
            QVERIFY(text.open(QIODevice::WriteOnly | QIODevice::Truncate));
            for (int i = 0; i < 200; ++i)
                text.write("Lista de precios, renglon de texto\n");
        } else {
            // The first page's table header: the list of tables cannot be read.
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.seek(100));
            QCOMPARE(f.write(QByteArray(1, '\0')), qint64(1));
        }
        const QByteArray before = contents(path);

        qvn::setFailureLanguage(qint16(lang));
        qvn::OpenError error;
        const bool opened = qvn::openDatabase(path, QString(), &error);
        qvn::closeDatabase();
        qvn::setFailureLanguage(1);
        QStringList left;
        for (const QString &f : side)
            if (QFile::exists(f))
                left << f;
        if (!locked.isEmpty()) {
            if (root)
                setImmutable(locked, false);
            QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        QVERIFY(!opened);
        QVERIFY2(error.description.contains(words.arg(path)), qPrintable(error.description));
        QCOMPARE(left, QStringList());
        QCOMPARE(contents(path), before);
    }
};

QTEST_GUILESS_MAIN(DatabaseFileTest)
#include "database_file_test.moc"
