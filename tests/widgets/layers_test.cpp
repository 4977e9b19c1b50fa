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
        QTest::newRow("data") << "data" << (QStringList{"widgets", "shell"} + windows);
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

    // The data code shows nothing: no widget or message-box header, and no
    // call of the error reporter but EjecutoSQL's own box.
    void dataShowsNothing()
    {
        const QString data = QFINDTESTDATA("../../src/data");
        QVERIFY(!data.isEmpty());
        const QRegularExpression widgetHeader(
            QStringLiteral("^#include [<\"](QMessageBox|QWidget|QDialog|QLabel|QPushButton|QLineEdit|QComboBox|"
                           "QTableView|QApplication|QtWidgets[^>\"]*|platform/msgbox\\.h|widgets/[^\"]+)[>\"]"),
            QRegularExpression::MultilineOption);
        const QRegularExpression reporter(QStringLiteral("\\breportError\\s*\\("));
        const QStringList reporting{"errors.cpp", "errors.h",   // the reporter itself
                                    "Funciones.cpp"};           // EjecutoSQL shows its own box
        QStringList found;
        QDirIterator files(data, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            const QString name = QFileInfo(file).fileName();
            if (const auto m = widgetHeader.match(text); m.hasMatch())
                found << name + QStringLiteral(": ") + m.captured(0);
            if (!reporting.contains(name) && reporter.match(text).hasMatch())
                found << name + QStringLiteral(": calls reportError");
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(LayersTest)
#include "layers_test.moc"
