// Which database the till uses: the main window's status bar names it (the
// file's path, or server, port and database) in the interface's language;
// and a data source that gives one value twice (the file's lines left above
// the server's, a second DBQ) is refused at start with the value and the
// registry file named, and nothing is opened.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTest>

#include "data/Funciones.h"
#include "db/connection.h"
#include "platform/registry.h"
#include "shell/Central.h"
#include "shell/database_in_use.h"
#include "support/fixture.h"
#include "support/responder.h"

using namespace qvn::test;

namespace {

const QString kSection = QStringLiteral("[HKEY_CURRENT_USER\\Software\\ODBC\\ODBC.INI\\zorido]");

void writeStore(const QString &text)
{
    const QString path = qvn::registry::storePath();
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString statusText(const Central &c)
{
    const auto *label = c.findChild<QLabel *>(QStringLiteral("baseDatos"));
    return label ? label->text() : QStringLiteral("(no status label)");
}

}  // namespace

class DatabaseInUseTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { endRun(); }

    void statusTexts_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("expected");
        QTest::newRow("file, Spanish") << false << 1 << "Base de datos: archivo '/srv/tienda/Bd_v05.db'";
        QTest::newRow("file, English") << false << 2 << "Database: file '/srv/tienda/Bd_v05.db'";
        QTest::newRow("file, English for any other language") << false << 0 << "Database: file '/srv/tienda/Bd_v05.db'";
        QTest::newRow("server, Spanish")
            << true << 1 << "Base de datos: servidor '192.168.1.10', puerto 5433, base de datos 'tienda'";
        QTest::newRow("server, English") << true << 2 << "Database: server '192.168.1.10', port 5433, database 'tienda'";
    }
    void statusTexts()
    {
        QFETCH(bool, server);
        QFETCH(int, language);
        QFETCH(QString, expected);
        std::optional<qvn::ServerAddress> address;
        if (server)
            address = qvn::ServerAddress{QStringLiteral("192.168.1.10"), 5433, QStringLiteral("tienda"),
                                         QStringLiteral("quorvane"), QStringLiteral("require")};
        QCOMPARE(databaseInUseText(QStringLiteral("/srv/tienda/Bd_v05.db"), address, qint16(language)), expected);
    }

    // The real start: the status bar names the database the till opened, in
    // the language of its settings, and follows a change of language.
    void theMainWindowNamesItsDatabase_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("Spanish") << 1;
        QTest::newRow("English") << 2;
    }
    void theMainWindowNamesItsDatabase()
    {
        QFETCH(int, language);
        Environment env;
        env.freshDatabase();
        exec(QStringLiteral("UPDATE config SET idioma = ?"), {language});
        endRun();
        Responder responder;
        Central c;
        QVERIFY(c.CONECTED_BD);
        const bool spanish = language == 1;
        const QString shown = statusText(c);
        if (onTestServer()) {
            QVERIFY2(shown.startsWith(spanish ? QStringLiteral("Base de datos: servidor '")
                                              : QStringLiteral("Database: server '")),
                     qPrintable(shown));
            QVERIFY2(shown.contains(spanish ? QStringLiteral("', puerto ") : QStringLiteral("', port ")),
                     qPrintable(shown));
        } else {
            QCOMPARE(shown, (spanish ? QStringLiteral("Base de datos: archivo '%1'")
                                     : QStringLiteral("Database: file '%1'"))
                                .arg(env.databasePath()));
        }
        c.lang = spanish ? 2 : 1;
        c.idioma();
        QVERIFY2(statusText(c).startsWith(spanish ? QStringLiteral("Database: ") : QStringLiteral("Base de datos: ")),
                 qPrintable(statusText(c)));
    }

    // A data source that gives a value twice is refused before anything is
    // opened: the user reads which value and which file to mend.
    void aValueGivenTwiceIsRefused_data()
    {
        QTest::addColumn<QString>("lines");      // the data source's lines after its header; %1, %2 the files
        QTest::addColumn<QString>("repeated");
        QTest::newRow("Driver twice: the server's keys below the file's")
            << kSection + "\nDescription=Quorvane\nDBQ=%1\nDriver=QSQLITE\nUID=Admin\nPWD=\n"
                          "Driver=PostgreSQL\nServername=127.0.0.1\nPort=5432\nDatabase=tienda\nUsername=quorvane\n"
                          "SSLmode=require\n"
            << "'Driver'";
        QTest::newRow("DBQ twice") << kSection + "\nDBQ=%1\nDBQ=%2\n" << "'DBQ'";
        QTest::newRow("DBQ twice, in two sections of the same data source")
            << kSection + "\nDBQ=%1\n\n[HKEY_CURRENT_USER\\Software\\Quorvane]\nPrintTo=\n\n"
                   + kSection.toLower() + "\nDbq=%2\n"
            << "'DBQ'";
    }
    void aValueGivenTwiceIsRefused()
    {
        QFETCH(QString, lines);
        QFETCH(QString, repeated);
        Environment env;
        const QString first = env.root() + QStringLiteral("/tienda.db");
        const QString second = env.root() + QStringLiteral("/otra.db");
        QVERIFY(qvn::deliverDatabase(first).ok());
        QVERIFY(qvn::deliverDatabase(second).ok());
        const QByteArray before = contents(first);
        writeStore(lines.arg(first, second));

        Responder responder;
        Central c;
        QVERIFY(!c.CONECTED_BD);
        QVERIFY(!qvn::databaseOpen());
        const QList<Shown> shown = responder.shown();
        QCOMPARE(shown.size(), 1);   // the refusal alone: no first-start notice, no failed opening
        QCOMPARE(shown[0].kind, QStringLiteral("msgbox"));
        QCOMPARE(shown[0].icon, qvn::MsgIcon::Critical);
        const QString text = shown[0].text;
        QVERIFY2(text.contains(QStringLiteral("da mas de una vez: ") + repeated), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("gives more than once: ") + repeated), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("'%1'").arg(qvn::registry::storePath())), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("No se abre ninguna base de datos")), qPrintable(text));
        QCOMPARE(statusText(c), QString());
        // Neither file was opened.
        QCOMPARE(contents(first), before);
        for (const QString &file : {first, second})
            for (const char *beside : {"-wal", "-shm"})
                QVERIFY2(!QFile::exists(file + QLatin1String(beside)), qPrintable(file + QLatin1String(beside)));
    }
};

QTEST_MAIN(DatabaseInUseTest)
#include "database_in_use_test.moc"
