// The folders of src/ stand in layers: the platform at the bottom, then the
// data code, the pieces every window uses, the windows, and the main window
// on top. A folder includes nothing from a layer above it.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

class LayersTest : public QObject {
    Q_OBJECT
private slots:
    void noFolderIncludesFromAbove_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("above");
        const QStringList windows{"sale", "merchandise", "reports", "users"};
        QTest::newRow("platform") << "platform" << (QStringList{"data", "widgets", "shell"} + windows);
        QTest::newRow("widgets") << "widgets" << (QStringList{"shell"} + windows);
        for (const QString &w : windows)
            QTest::newRow(qPrintable(w)) << w << QStringList{"shell"};
    }

    void noFolderIncludesFromAbove()
    {
        QFETCH(QString, folder);
        QFETCH(QStringList, above);
        const QString src = QFINDTESTDATA("../../src");
        QVERIFY(!src.isEmpty());
        const QRegularExpression include(QStringLiteral("^#include \"(\\w+)/[^\"]+\""),
                                         QRegularExpression::MultilineOption);
        QStringList found;
        QDirIterator files(src + QLatin1Char('/') + folder, {"*.h", "*.cpp"}, QDir::Files,
                           QDirIterator::Subdirectories);
        int read = 0;
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            ++read;
            const QString text = QString::fromUtf8(file.readAll());
            for (auto m = include.globalMatch(text); m.hasNext();) {
                const auto hit = m.next();
                if (above.contains(hit.captured(1)))
                    found << QFileInfo(file).fileName() + QStringLiteral(": ") + hit.captured(0);
            }
        }
        QVERIFY(read > 0);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(LayersTest)
#include "layers_test.moc"
