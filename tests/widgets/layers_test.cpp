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

    // The data code reads no session: what a data function needs of the
    // logged user, the language or the settings comes from its caller (a
    // default argument of session() counts too, being written in the header).
    void dataReadsNoSession()
    {
        const QStringList found = dataFilesMatching(QRegularExpression(QStringLiteral("\\bsession\\s*\\(\\s*\\)")),
                                                    {"session.h", "session.cpp"});
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // A data function reports a failure one way, in what it returns (a
    // Result or a Done): no text of the reason handed out through a pointer,
    // no "bool *ok", no result struct of its own with an ok flag.
    void dataReportsFailuresOneWay_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::newRow("text through a pointer") << QStringLiteral("[(,]\\s*(const\\s+)?QString\\s*\\*\\s*\\w+");
        QTest::newRow("bool *ok") << QStringLiteral("[(,]\\s*bool\\s*\\*\\s*ok\\b");
        QTest::newRow("ok flag of a result") << QStringLiteral("^\\s*bool\\s+ok\\s*(=[^;]*)?;");
    }
    void dataReportsFailuresOneWay()
    {
        QFETCH(QString, pattern);
        const QRegularExpression declaration(pattern, QRegularExpression::MultilineOption);
        QVERIFY(declaration.isValid());
        // The headers declare the data functions; a file's own helpers may
        // differ.
        const QStringList found = dataFilesMatching(declaration, {}, {"*.h"});
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

private:
    // The files of src/data (but `except`) whose text matches, each with the
    // line of its first match.
    static QStringList dataFilesMatching(const QRegularExpression &pattern, const QStringList &except = {},
                                         const QStringList &names = {"*.h", "*.cpp"})
    {
        const QString data = QFINDTESTDATA("../../src/data");
        if (data.isEmpty())
            return {QStringLiteral("src/data not found")};
        QStringList found;
        int read = 0;
        QDirIterator files(data, names, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            const QString name = QFileInfo(file).fileName();
            if (except.contains(name))
                continue;
            if (!file.open(QIODevice::ReadOnly))
                return {name + QStringLiteral(": cannot be read")};
            ++read;
            const QString text = QString::fromUtf8(file.readAll());
            if (const auto m = pattern.match(text); m.hasMatch()) {
                const qsizetype lineStart = text.lastIndexOf(QLatin1Char('\n'), m.capturedStart()) + 1;
                const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), m.capturedStart());
                found << name + QStringLiteral(": ") + text.mid(lineStart, lineEnd - lineStart).trimmed();
            }
        }
        if (read == 0)
            return {QStringLiteral("no file read in src/data")};
        return found;
    }
};

QTEST_GUILESS_MAIN(LayersTest)
#include "layers_test.moc"
