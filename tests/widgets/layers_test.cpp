// The folders of src/ stand in layers: the platform at the bottom, then the
// database code, the pieces every window uses, the windows, and the main
// window on top. A folder includes nothing from a layer above it.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// The layers from the bottom up (the folders of one layer may include from
// each other).
const QList<QStringList> kLayers{{"platform"}, {"db"}, {"search"}, {"data"}, {"widgets"},
                                 {"sale", "merchandise", "reports", "users"}, {"shell"}};
// The layers below the widgets: they show nothing and read no session.
const QStringList kDataFolders{"db", "search", "data"};
// The command that moves a shop's file to a server, and the folders it may
// include from.
const QString kMoveCommand = QStringLiteral("../../tools/to_server/main.cpp");
const QStringList kMoveCommandReads = QStringList{"platform"} + kDataFolders;
// The openings of the file and of the server install the search's folding
// on a new connection (the file's triggers and the server's name index call
// it), and closing the file stops the index's upkeep: the one reach of the
// engine into the search, by file and header.
const QStringList kOpeningsInstallTheSearch{"connection.cpp: name_index.h", "connection.cpp: name_index_folder.h",
                                            "server_database.cpp: server_name_search.h"};

struct Include {
    QString folder;   // the first folder of the path
    QString header;   // the file's name
    QString line;
};

// A file's #include "folder/..." lines.
QList<Include> includesOf(const QString &text)
{
    static const QRegularExpression include(QStringLiteral("^#include \"(\\w+)/(?:[^\"]*/)?([^\"/]+)\""),
                                            QRegularExpression::MultilineOption);
    QList<Include> found;
    for (auto m = include.globalMatch(text); m.hasNext();) {
        const auto hit = m.next();
        found.append({hit.captured(1), hit.captured(2), hit.captured(0)});
    }
    return found;
}

}  // namespace

class LayersTest : public QObject {
    Q_OBJECT
private slots:
    void noFolderIncludesFromAbove_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("above");
        for (qsizetype layer = 0; layer < kLayers.size(); ++layer) {
            QStringList above;
            for (qsizetype higher = layer + 1; higher < kLayers.size(); ++higher)
                above += kLayers.at(higher);
            for (const QString &folder : kLayers.at(layer))
                QTest::newRow(qPrintable(folder)) << folder << above;
        }
    }

    void noFolderIncludesFromAbove()
    {
        QFETCH(QString, folder);
        QFETCH(QStringList, above);
        const QString src = QFINDTESTDATA("../../src");
        QVERIFY(!src.isEmpty());
        QStringList found;
        QDirIterator files(src + QLatin1Char('/') + folder, {"*.h", "*.cpp"}, QDir::Files,
                           QDirIterator::Subdirectories);
        int read = 0;
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            ++read;
            const QString name = QFileInfo(file).fileName();
            for (const Include &i : includesOf(QString::fromUtf8(file.readAll())))
                if (above.contains(i.folder) && !kOpeningsInstallTheSearch.contains(name + QStringLiteral(": ") + i.header))
                    found << name + QStringLiteral(": ") + i.line;
        }
        QVERIFY(read > 0);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // The move command links the data layers alone (no widgets, no
    // printing): it includes from nothing above them.
    void moveCommandReadsTheDataLayersOnly()
    {
        const QString command = QFINDTESTDATA(kMoveCommand);
        QVERIFY(!command.isEmpty());
        QFile file(command);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QStringList found;
        const QList<Include> includes = includesOf(QString::fromUtf8(file.readAll()));
        QVERIFY(!includes.isEmpty());
        for (const Include &i : includes)
            if (!kMoveCommandReads.contains(i.folder))
                found << i.line;
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // The engines' SQL is written in the data layers alone: no window, and
    // nothing the windows share, composes a statement from the dialect's
    // pieces; they ask a data function for the statement.
    void noWindowWritesEngineSql()
    {
        const QString src = QFINDTESTDATA("../../src");
        QVERIFY(!src.isEmpty());
        const QRegularExpression dialect(QStringLiteral("^#include \"[^\"]*\\bdialect\\.h\"|\\bdialect::"),
                                         QRegularExpression::MultilineOption);
        QStringList found;
        int read = 0;
        for (qsizetype layer = 0; layer < kLayers.size(); ++layer) {
            for (const QString &folder : kLayers.at(layer)) {
                if (folder == QLatin1String("platform") || kDataFolders.contains(folder))
                    continue;
                QDirIterator files(src + QLatin1Char('/') + folder, {"*.h", "*.cpp"}, QDir::Files,
                                   QDirIterator::Subdirectories);
                while (files.hasNext()) {
                    QFile file(files.next());
                    QVERIFY(file.open(QIODevice::ReadOnly));
                    ++read;
                    if (const auto m = dialect.match(QString::fromUtf8(file.readAll())); m.hasMatch())
                        found << QFileInfo(file).fileName() + QStringLiteral(": ") + m.captured(0);
                }
            }
        }
        QVERIFY(read > 0);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // The engine is chosen once, where the database opens (the file's or
    // the server's): everything else asks the engine for what differs,
    // never which engine it is (the engine's own files declare the
    // question and hold the engine).
    void engineChosenWhereTheDatabaseOpens_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::newRow("which engine") << QStringLiteral("(?<!bool )\\bonServer\\s*\\(");
        QTest::newRow("which driver") << QStringLiteral("\\bdriverName\\s*\\(\\s*\\)");
        QTest::newRow("an engine held") << QStringLiteral("\\bholdEngine\\s*\\(");
    }
    void engineChosenWhereTheDatabaseOpens()
    {
        QFETCH(QString, pattern);
        const QRegularExpression asks(pattern);
        QVERIFY(asks.isValid());
        const QString src = QFINDTESTDATA("../../src");
        QVERIFY(!src.isEmpty());
        const QStringList openings{"connection.cpp", "server_database.cpp"};
        const QStringList engine{"engine.h", "engine.cpp"};
        QStringList asking;
        QStringList found;
        int read = 0;
        QDirIterator files(src, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            const QString name = QFileInfo(file).fileName();
            QVERIFY(file.open(QIODevice::ReadOnly));
            ++read;
            if (engine.contains(name) || !asks.match(QString::fromUtf8(file.readAll())).hasMatch())
                continue;
            asking << name;
            if (!openings.contains(name))
                found << name;
        }
        QVERIFY(read > 0);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        QVERIFY(asking.size() <= openings.size());
    }

    // The data code shows nothing: no widget or message-box header, and no
    // call of the error reporter but EjecutoSQL's own box.
    void dataShowsNothing()
    {
        const QRegularExpression widgetHeader(
            QStringLiteral("^#include [<\"](QMessageBox|QWidget|QDialog|QLabel|QPushButton|QLineEdit|QComboBox|"
                           "QTableView|QApplication|QtWidgets[^>\"]*|platform/msgbox\\.h|widgets/[^\"]+)[>\"]"),
            QRegularExpression::MultilineOption);
        const QRegularExpression reporter(QStringLiteral("\\breportError\\s*\\("));
        const QStringList reporting{"errors.cpp", "errors.h",   // the reporter itself
                                    "Funciones.cpp"};           // EjecutoSQL shows its own box
        QCOMPARE(dataFolders().size(), kDataFolders.size());
        QStringList found;
        for (const QString &data : dataFolders()) {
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
    // The folders of the layers below the widgets.
    static QStringList dataFolders()
    {
        QStringList folders;
        for (const QString &folder : kDataFolders) {
            const QString path = QFINDTESTDATA(QStringLiteral("../../src/") + folder);
            if (!path.isEmpty())
                folders << path;
        }
        if (folders.size() != kDataFolders.size())
            qWarning("A folder of the data layers was not found");
        return folders;
    }

    // The files of the data layers (but `except`) whose text matches, each
    // with the line of its first match.
    static QStringList dataFilesMatching(const QRegularExpression &pattern, const QStringList &except = {},
                                         const QStringList &names = {"*.h", "*.cpp"})
    {
        const QStringList folders = dataFolders();
        if (folders.size() != kDataFolders.size())
            return {QStringLiteral("a folder of the data layers not found")};
        QStringList found;
        int read = 0;
        for (const QString &data : folders) {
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
        }
        if (read == 0)
            return {QStringLiteral("no file read in the data layers")};
        return found;
    }
};

QTEST_GUILESS_MAIN(LayersTest)
#include "layers_test.moc"
