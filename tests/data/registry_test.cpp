/*
 * Tests the registry reader and writer against a store file. cQueryReg::GetRegString resolves a
 * key text that names its root, either spelled out or abbreviated, and uses the numeric default
 * root when the text names none. For anything it cannot read it returns an empty string. Values
 * get in either through registry::writeString or as raw text written by writeStore, and each test
 * sets up its own Environment before touching the store. The settings readers are checked for
 * their built-in defaults and for a stored value replacing them.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "data/cQueryReg.h"
#include "platform/registry.h"
#include "support/fixture.h"

using qvn::RegRoot;

namespace {
// GetRegString takes its default root as a number, so each enum value is cast once here to fill
// the quint32 data column.
constexpr auto kCurrentUser = static_cast<std::uint32_t>(RegRoot::CurrentUser);
constexpr auto kLocalMachine = static_cast<std::uint32_t>(RegRoot::LocalMachine);

// Replaces the whole store file with raw text, making its directory first, so a test can place
// lines that writeString would never produce.
void writeStore(const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(qvn::registry::storePath()).absolutePath());
    QFile f(qvn::registry::storePath());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contents);
}
}  // namespace

class RegistryTest : public QObject {
    Q_OBJECT
private slots:
    void keyTexts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<quint32>("defaultRoot");
        QTest::addColumn<QString>("expected");
        const QString path = QStringLiteral("/shop/BD/Bd_v05.db");
        QTest::newRow("full root") << "HKEY_CURRENT_USER\\Software\\ODBC\\ODBC.INI\\zorido" << kLocalMachine << path;
        QTest::newRow("abbreviation, trailing backslash") << "HKCU\\Software\\ODBC\\ODBC.INI\\zorido\\" << kLocalMachine << path;
        QTest::newRow("blanks around") << "  HKCU\\Software\\ODBC\\ODBC.INI\\zorido  " << kLocalMachine << path;
        QTest::newRow("no root uses the default") << "Software\\ODBC\\ODBC.INI\\zorido" << kCurrentUser << path;
        // The same subkey under a local-machine default finds nothing, because the value was
        // written under the current user.
        QTest::newRow("no root, other default") << "Software\\ODBC\\ODBC.INI\\zorido" << kLocalMachine << "";
        QTest::newRow("data-source name ignores case") << "HKCU\\Software\\ODBC\\ODBC.INI\\Zorido" << kLocalMachine << path;
        // Root names are matched with case: hkcu stays part of the path, so even the current-user
        // default misses.
        QTest::newRow("lower-case root is a subkey") << "hkcu\\Software\\ODBC\\ODBC.INI\\zorido" << kCurrentUser << "";
        // An unrecognised HKEY_ prefix does not fall back to the default root.
        QTest::newRow("unknown HKEY_ root") << "HKEY_NOWHERE\\Software\\ODBC\\ODBC.INI\\zorido" << kCurrentUser << "";
        QTest::newRow("missing key") << "HKCU\\Software\\ODBC\\ODBC.INI\\other" << kCurrentUser << "";
    }
    void keyTexts()
    {
        QFETCH(QString, key);
        QFETCH(quint32, defaultRoot);
        QFETCH(QString, expected);
        qvn::test::Environment env;
        // Every row reads a value written under the spelled-out current-user root, so each
        // expectation is either that path or an empty string.
        QVERIFY(qvn::registry::writeString(QStringLiteral("HKEY_CURRENT_USER\\Software\\ODBC\\ODBC.INI\\zorido"),
                                           QStringLiteral("DBQ"), QStringLiteral("/shop/BD/Bd_v05.db")));
        qvn::cQueryReg reg;
        QCOMPARE(reg.GetRegString(key, QStringLiteral("DBQ"), defaultRoot), expected);
    }

    void valueTypes()
    {
        qvn::test::Environment env;
        // The section header spells the root out while the reads use HKCU, so both spellings reach
        // the same section.
        writeStore("[HKEY_CURRENT_USER\\Software\\ODBC\\ODBC.INI\\zorido]\n"
                   "DBQ=expand:%HOME%/BD/Bd_v05.db\n"
                   "Number=dword:0000000a\n"
                   "Empty=\n");
        qvn::cQueryReg reg;
        const QString key = QStringLiteral("HKCU\\Software\\ODBC\\ODBC.INI\\zorido");
        // An expand: value comes back as stored, with %HOME% left unexpanded; a dword value reads
        // as empty text, like an empty or missing one.
        QCOMPARE(reg.GetRegString(key, QStringLiteral("DBQ"), kCurrentUser), QStringLiteral("%HOME%/BD/Bd_v05.db"));
        QCOMPARE(reg.GetRegString(key, QStringLiteral("Number"), kCurrentUser), QString());
        QCOMPARE(reg.GetRegString(key, QStringLiteral("Empty"), kCurrentUser), QString());
        QCOMPARE(reg.GetRegString(key, QStringLiteral("Missing"), kCurrentUser), QString());
    }

    void malformedStoreReadsAsEmpty()
    {
        qvn::test::Environment env;
        // A value before any section, control bytes, a line without '=', an unclosed header and an
        // empty name: none of these yields DBQ for the section.
        writeStore("DBQ=/before/any/section\n\x01\x02 garbage without equals\n[unclosed\n=novalue\n");
        qvn::cQueryReg reg;
        QCOMPARE(reg.GetRegString(QStringLiteral("HKCU\\Software\\ODBC\\ODBC.INI\\zorido"), QStringLiteral("DBQ"),
                                  kCurrentUser),
                 QString());
    }

    void writingKeepsOtherValues()
    {
        qvn::test::Environment env;
        const QString key = QStringLiteral("HKEY_CURRENT_USER\\Software\\Quorvane");
        QVERIFY(qvn::registry::writeString(key, QStringLiteral("PrintTo"), QStringLiteral("/tmp/out")));
        QVERIFY(qvn::registry::writeString(QStringLiteral("HKEY_CURRENT_USER\\Other"), QStringLiteral("A"), QStringLiteral("1")));
        // This name differs from PrintTo only in case, and printDestination reports this later
        // value; the write to Other survives both writes.
        QVERIFY(qvn::registry::writeString(key, QStringLiteral("printto"), QStringLiteral("/tmp/pdf")));
        QCOMPARE(qvn::printDestination(), QStringLiteral("/tmp/pdf"));
        QCOMPARE(qvn::registry::read(QStringLiteral("HKEY_CURRENT_USER\\Other"), QStringLiteral("A")).text,
                 QStringLiteral("1"));
    }

    void settingsDefaults()
    {
        qvn::test::Environment env;
        // With nothing stored, both readers give their built-in defaults, and a stored
        // ReportsAccessCode then takes the default's place.
        QCOMPARE(qvn::databasePassword(), QStringLiteral("morbek947#"));
        QCOMPARE(qvn::reportsAccessCode(), QStringLiteral("480915"));
        QVERIFY(qvn::registry::writeString(QString::fromLatin1(qvn::kSettingsKey), QStringLiteral("ReportsAccessCode"),
                                           QStringLiteral("777")));
        QCOMPARE(qvn::reportsAccessCode(), QStringLiteral("777"));
    }
};

QTEST_GUILESS_MAIN(RegistryTest)
#include "registry_test.moc"
