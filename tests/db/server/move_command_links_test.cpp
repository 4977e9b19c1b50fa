// The command that moves a shop's file to a server runs where no screen or
// printer is set up: it links the database code alone, without Qt's
// widgets, painting or printing.
#include <QFileInfo>
#include <QProcess>
#include <QTest>

class MoveCommandLinksTest : public QObject {
    Q_OBJECT
private slots:
    void linksNoWidgetsNorPrinting_data()
    {
        QTest::addColumn<QString>("library");
        QTest::newRow("widgets") << "libQt6Widgets";
        QTest::newRow("printing") << "libQt6PrintSupport";
        QTest::newRow("painting") << "libQt6Gui";
    }
    void linksNoWidgetsNorPrinting()
    {
        QFETCH(QString, library);
        const QString command = QStringLiteral(QVN_TO_SERVER_COMMAND);
        QVERIFY2(QFileInfo::exists(command), qPrintable(command));
        QProcess ldd;
        ldd.start(QStringLiteral("ldd"), {command});
        QVERIFY(ldd.waitForFinished(60000));
        QCOMPARE(ldd.exitCode(), 0);
        const QString linked = QString::fromLocal8Bit(ldd.readAllStandardOutput());
        // The reading is real: the command does link Qt's database module.
        QVERIFY2(linked.contains(QLatin1String("libQt6Sql")), qPrintable(linked));
        QVERIFY2(!linked.contains(library), qPrintable(linked));
    }
};

QTEST_GUILESS_MAIN(MoveCommandLinksTest)
#include "move_command_links_test.moc"
