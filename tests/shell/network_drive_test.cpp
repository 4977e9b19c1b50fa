// A database file on a network drive: the start-up warns that the file must
// not be shared by several computers, then opens it.
#include <QDir>
#include <QTest>

#include "db/connection.h"
#include "db/file/network_drive.h"
#include "shell/Login_Mod.h"
#include "support/fixture.h"
#include "support/responder.h"

using namespace qvn::test;

namespace {

// Pretends that what lies under `folder` is on a file system of type `type`;
// everything else is a local disk.
void pretend(const QString &folder, std::optional<qint64> type)
{
    qvn::setFileSystemTypeReader([folder, type](const QString &path) -> std::optional<qint64> {
        if (path.startsWith(folder))
            return type;
        return 0xEF53;   // ext4
    });
}

}  // namespace

class NetworkDriveTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        qvn::setFileSystemTypeReader({});
        endRun();
    }

    void fileSystems_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<bool>("network");
        QTest::newRow("NFS") << qint64(0x6969) << true;
        QTest::newRow("SMB") << qint64(0x517B) << true;
        QTest::newRow("CIFS") << qint64(0xFF534D42) << true;
        QTest::newRow("SMB2") << qint64(0xFE534D42) << true;
        QTest::newRow("ext4") << qint64(0xEF53) << false;
        QTest::newRow("tmpfs") << qint64(0x01021994) << false;
        QTest::newRow("fuse (sshfs)") << qint64(0x65735546) << false;
    }
    void fileSystems()
    {
        QFETCH(qint64, type);
        QFETCH(bool, network);
        pretend(QStringLiteral("/mnt/tienda"), type);
        QCOMPARE(qvn::isOnNetworkDrive(QStringLiteral("/mnt/tienda/Bd_v05.db")), network);
        QVERIFY(!qvn::isOnNetworkDrive(QStringLiteral("/home/caja/Bd_v05.db")));
    }

    // A file that cannot be read is judged by its folder; neither readable,
    // it is not on a network drive (opening it says what is wrong).
    void unreadablePathsAskTheFolder()
    {
        qvn::setFileSystemTypeReader([](const QString &path) -> std::optional<qint64> {
            if (path == QLatin1String("/mnt/tienda"))
                return 0x6969;
            return std::nullopt;
        });
        QVERIFY(qvn::isOnNetworkDrive(QStringLiteral("/mnt/tienda/nuevo.db")));
        QVERIFY(!qvn::isOnNetworkDrive(QStringLiteral("/otra/nuevo.db")));
        QVERIFY(!qvn::isOnNetworkDrive(QString()));
    }

    // The real statfs: the test's own folder is a local disk here.
    void realFolderIsLocal()
    {
        Environment env;
        QVERIFY(!qvn::isOnNetworkDrive(env.root()));
        QVERIFY(!qvn::isOnNetworkDrive(env.root() + QStringLiteral("/none.db")));
    }

    void startUpWarnsThenOpens_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<bool>("warned");
        QTest::newRow("on NFS") << qint64(0x6969) << true;
        QTest::newRow("on CIFS") << qint64(0xFF534D42) << true;
        QTest::newRow("on a local disk") << qint64(0xEF53) << false;
    }
    void startUpWarnsThenOpens()
    {
        QFETCH(qint64, type);
        QFETCH(bool, warned);
        Environment env;
        const QString folder = env.root() + QStringLiteral("/red");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/Bd_v05.db");
        QVERIFY(qvn::deliverDatabase(path).ok());
        env.writeDataSource(path);
        pretend(folder, type);

        Responder responder;
        QVERIFY(VerificoODBC());
        QVERIFY(!g_servidor());
        QCOMPARE(g_ruta_bd(), path);
        QVERIFY(AbroBaseDatos());
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Usuarios")).toInt(), 1);
        const QList<Shown> boxes = responder.shownOf(QStringLiteral("msgbox"));
        QCOMPARE(boxes.size(), warned ? 1 : 0);
        QVERIFY(responder.shownOf(QStringLiteral("error_box")).isEmpty());
        if (!warned)
            return;
        const QString text = boxes.constFirst().text;
        QCOMPARE(boxes.constFirst().icon, qvn::MsgIcon::Exclamation);
        for (const QString &words : {path, QStringLiteral("unidad de red"),
                                     QStringLiteral("no debe ser usado por varias computadoras a la vez"),
                                     QStringLiteral("servidor de base de datos"), QStringLiteral("README"),
                                     QStringLiteral("must not be shared by several computers at once"),
                                     QStringLiteral("database server set-up")})
            QVERIFY2(text.contains(words), qPrintable(words + QStringLiteral(" not in: ") + text));
    }
};

QTEST_MAIN(NetworkDriveTest)
#include "network_drive_test.moc"
