// The search by name through the name index finds exactly what comparing
// every row finds, in the same order, on one catalogue: accents, ñ, letter
// case, wildcards, quotes, and products added, renamed, renumbered or
// deleted after the index was built, by the program or by another tool (a
// connection without the program's functions), and in a database whose
// index was kept by the triggers of earlier versions. On the server the
// same searches find the same rows through its trigram index over qvn_fold;
// the tests of the file's own index (its building, its upkeep beside other
// tills, its triggers) run on the file only.
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <limits>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <atomic>
#include <sqlite3.h>
#include <thread>

#include "data/Funciones.h"
#include "db/connection.h"
#include "search/name_fold.h"
#include "search/name_index.h"
#include "search/name_index_folder.h"
#include "data/products.h"
#include "db/server/server_database.h"
#include "search/server_name_search.h"
#include "db/wait_indicator.h"
#include "support/fixture.h"
#include "support/other_till.h"

using namespace qvn::test;

namespace {

QList<qint64> codes(const QString &text, qvn::NameSearch how)
{
    QSqlQuery q = qvn::productsByName(text, how);
    QList<qint64> out;
    if (!q.isActive())
        return {-1};
    while (q.next())
        out << q.value(0).toLongLong();
    return out;
}

// What the search must find, worked out here from foldName: the codes of
// the products whose folded description holds the folded text, "%" and "_"
// standing for any text and any one character.
QList<qint64> expectedCodes(const QString &text)
{
    QString pattern, run;
    for (QChar c : qvn::foldName(text) + QLatin1Char('%')) {
        if (c != QLatin1Char('%') && c != QLatin1Char('_')) {
            run += c;
            continue;
        }
        pattern += QRegularExpression::escape(run);
        pattern += c == QLatin1Char('%') ? QStringLiteral(".*") : QStringLiteral(".");
        run.clear();
    }
    const QRegularExpression holds(pattern, QRegularExpression::DotMatchesEverythingOption);
    QSqlQuery q(qvn::g_db());
    QList<qint64> out;
    if (!q.exec(QStringLiteral("SELECT Producto_ID, descripcion FROM Productos ORDER BY Producto_ID")))
        return {-2};
    while (q.next())
        if (!q.value(1).isNull() && holds.match(qvn::foldName(q.value(1).toString())).hasMatch())
            out << q.value(0).toLongLong();
    return out;
}

const char *const kNames[] = {
    "Ñoquis de papa", "ñoquis CASEROS", "Jamón cocido", "JAMÓN crudo", "Café molido", "CAFÉ en grano", "Azúcar",
    "AZÚCAR rubia", "Té verde", "Aceite de girasol", "ACEITE de oliva", "Fideos tallarín", "Straße Kekse",
    "STRASSE Kekse", "ΣΟΦΙΑ τσάι", "σοφία τσάι", "Kelvin 500 ml", "ſal fina", "µg vitamina", "Queso D'Angelo",
    "Vino \"Malbec\" 750", "Oferta 50% off", "Oferta_especial", "Pan 100%", "çedilla Ç", "İstanbul kebap",
    "Ďábel čokoláda", "Ürün ÖZEL", "Bebida 🍺 rubia", "ÆØÅ smørbrød", "ǅemal", "ﬁno",
};

const QStringList kTexts = {
    "ñoq", "ÑOQ", "Ñoquis", "jamó", "JAMÓN", "jamon", "café", "CAFE", "azú", "AZÚCAR r", "té v", "ace", "ACEITE",
    "girasol", "tallarín", "straße", "STRASSE", "ss", "σοφ", "ΣΟΦΊΑ", "τσάι", "kel", "KELVIN", "sal", "ſal", "µg v",
    "μg", "d'an", "\"malbec\"", "bec\"", "50%", "50% o", "of%ta", "ofe_ta", "a_e", "%%%", "___", "ta_la", "pa%10",
    "çed", "ÇEDILLA", "i̇st", "istanbul", "İSTANBUL", "ďáb", "ČOKO", "ürü", "ÜRÜN", "özel", "🍺 r", "ǆem", "ǅEM",
    "fino", "ﬁno", "zzz", "oli", " de ", "de", "x", "a", "sm",
};

// Another tool on the same file: a plain SQLite connection, none of the
// program's functions known to it.
class OtherTool {
public:
    explicit OtherTool(const QString &path)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name());
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        db.open();
    }
    ~OtherTool() { QSqlDatabase::removeDatabase(name()); }
    QString exec(const QString &sql)
    {
        QSqlQuery q(QSqlDatabase::database(name(), false));
        return q.exec(sql) ? QString() : q.lastError().text();
    }

private:
    static QString name() { return QStringLiteral("other tool"); }
};

// What another tool may do to products, and a search that must then find
// (or no longer find) the codes changed.
struct ToolChange {
    const char *sql;
    const char *text;
    QList<qint64> found, gone;
};
const ToolChange kToolChanges[] = {
    {"INSERT INTO Productos (Producto_ID, descripcion) VALUES (900002, 'Mermelada de higo')", "higo", {900002}, {}},
    {"UPDATE Productos SET descripcion = 'Dulce de leche' WHERE Producto_ID = 1004", "dulce de", {1004}, {}},
    {"UPDATE Productos SET descripcion = 'Dulce de leche' WHERE Producto_ID = 1004", "molido", {}, {1004}},
    {"UPDATE Productos SET Producto_ID = 78 WHERE Producto_ID = 1005", "en grano", {78}, {1005}},
    {"DELETE FROM Productos WHERE Producto_ID = 1008", "verde", {}, {1008}},
    {"INSERT OR REPLACE INTO Productos (Producto_ID, descripcion) VALUES (1009, 'Yerba mate')", "yerba", {1009}, {}},
    {"UPDATE Productos SET precio = 2 WHERE Producto_ID = 1009", "girasol", {}, {1009}},
    {"UPDATE OR REPLACE Productos SET Producto_ID = 1011 WHERE Producto_ID = 1010", "oliva", {1011}, {1010}},
    {"UPDATE Productos SET cant = 5 WHERE Producto_ID = 1011", "tallarín", {}, {1011}},
    {"UPDATE Productos SET descripcion = 'Arroz' WHERE Producto_ID = 1011", "oliva", {}, {1011}},
    {"UPDATE Productos SET descripcion = 'Arroz largo fino' WHERE Producto_ID = 1011", "arroz l", {1011}, {}},
    {"INSERT INTO Productos (Producto_ID, descripcion) VALUES (900003, 'Pimentón')", "pimentón", {900003}, {}},
};

// The index and its triggers as earlier versions made them: the triggers
// call the program's qvn_fold.
const char *const kOldIndex[] = {
    "CREATE VIRTUAL TABLE Productos_nombres USING fts5(texto, content='', tokenize='trigram case_sensitive 1')",
    "INSERT INTO Productos_nombres (rowid, texto) SELECT Producto_ID, qvn_fold(descripcion) FROM Productos",
    "CREATE TRIGGER Productos_nombres_alta AFTER INSERT ON Productos BEGIN "
    "INSERT INTO Productos_nombres (rowid, texto) VALUES (new.Producto_ID, qvn_fold(new.descripcion)); END",
    "CREATE TRIGGER Productos_nombres_baja AFTER DELETE ON Productos BEGIN "
    "INSERT INTO Productos_nombres (Productos_nombres, rowid, texto) "
    "VALUES ('delete', old.Producto_ID, qvn_fold(old.descripcion)); END",
    "CREATE TRIGGER Productos_nombres_cambio AFTER UPDATE OF Producto_ID, descripcion ON Productos BEGIN "
    "INSERT INTO Productos_nombres (Productos_nombres, rowid, texto) "
    "VALUES ('delete', old.Producto_ID, qvn_fold(old.descripcion)); "
    "INSERT INTO Productos_nombres (rowid, texto) VALUES (new.Producto_ID, qvn_fold(new.descripcion)); END",
};

// The index and its notes as the version before kept them: case folded
// only, accents kept.
const char *const kAccentedIndex[] = {
    "CREATE VIRTUAL TABLE Productos_nombres USING fts5(texto, content='', tokenize='trigram case_sensitive 1')",
    "INSERT INTO Productos_nombres (rowid, texto) SELECT Producto_ID, lower(descripcion) FROM Productos",
    "CREATE TABLE Productos_nombres_cambios (id INTEGER PRIMARY KEY, estaba INTEGER NOT NULL, antes)",
    "CREATE TRIGGER Productos_nombres_alta AFTER INSERT ON Productos BEGIN "
    "INSERT OR IGNORE INTO Productos_nombres_cambios (id, estaba, antes) VALUES (new.Producto_ID, 0, NULL); END",
    "CREATE TRIGGER Productos_nombres_baja AFTER DELETE ON Productos BEGIN "
    "INSERT OR IGNORE INTO Productos_nombres_cambios (id, estaba, antes) "
    "VALUES (old.Producto_ID, 1, old.descripcion); END",
};

// The search finds the same whether a name is written with accents or
// capitals or not, on either side; ñ is a letter of its own.
struct AccentCase {
    const char *text;
    QList<qint64> found, notFound;
};
const AccentCase kAccentCases[] = {
    {"frances", {700}, {}},
    {"FRANCES", {700}, {}},
    {"francés", {700}, {}},
    {"FRANCÉS", {700}, {}},
    {"Fráncès", {700}, {}},
    {"pan fran", {700}, {}},
    {"cafe", {701, 702}, {}},
    {"CAFÉ", {701, 702}, {}},
    {"cafe\u0301", {701, 702}, {}},   // the accent written as a mark of its own
    {"azucar", {703}, {}},
    {"ñoq", {704}, {705}},
    {"Ñoq", {704}, {705}},
    {"noq", {705}, {704}},
    {"NOQUI", {705}, {704}},
    {"ño", {704}, {705}},
    {"no", {705}, {704}},
    {"fé", {701, 702}, {}},
    {"te", {706, 707}, {}},
    {"té", {706, 707}, {}},
    {"ü", {708}, {}},
    {"pinguino", {708}, {}},
    {"caf%lido", {701}, {702}},
    {"caf_ en", {702}, {701}},
};
const char *const kAccentNames[] = {"Pan francés", "Café molido", "CAFE en grano", "Azúcar rubia", "Ñoquis de papa",
                                    "Noquis sin acento", "Té verde", "TE negro", "Pingüino helado"};

// Statements of the database itself (triggers, views, tables with their
// defaults) that call a function of the program.
int programFunctionsInSchema()
{
    return value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE instr(sql, 'qvn_') > 0")).toInt();
}

// Another till that stores sales (a sale header, a line and the stock
// going down, in one transaction) until it is told to stop, in a thread of
// its own. Its writes wait up to a second for the lock, as a cashier would.
class SellingTill {
public:
    explicit SellingTill(const QString &path)
        : m_thread([this, path] {
            sqlite3 *db = nullptr;
            if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr)
                != SQLITE_OK) {
                m_failures << QStringLiteral("cannot open");
                return;
            }
            sqlite3_busy_timeout(db, 1000);
            for (int sale = 1; !m_stop.load(); ++sale) {
                const QByteArray sql = QStringLiteral(
                    "BEGIN IMMEDIATE; INSERT INTO ventas (pedido_id, vendedor_id, fecha_venta, Total_Factura, "
                    "Total_Costo) VALUES (%1, 1, '2026-03-02 10:00:00', 10, 6); INSERT INTO Pedido (Pedido_ID, "
                    "Producto_ID, cantidad, importe, precio_momento, desc_momento, precio_costo) VALUES "
                    "(%1, 1000, 1, 10, 10, 0, 6); UPDATE Productos SET cant = cant - 1 WHERE Producto_ID = 1000; "
                    "COMMIT")
                                           .arg(900000 + sale)
                                           .toUtf8();
                char *message = nullptr;
                if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &message) != SQLITE_OK) {
                    m_failures << QString::fromUtf8(message);
                    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                } else {
                    ++m_sales;
                }
                sqlite3_free(message);
                std::this_thread::sleep_for(std::chrono::milliseconds(3));
            }
            sqlite3_close(db);
        })
    {
    }
    ~SellingTill() { stop(); }
    // Stops selling; the failures met.
    QStringList stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_failures;
    }
    int sales() const { return m_sales.load(); }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_sales{0};
    QStringList m_failures;
    std::thread m_thread;
};

bool waitForIndex()
{
    return qvn::NameIndexFolder::instance()->wait(60000);
}

int indexRows(const char *where)
{
    return value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE ") + QLatin1String(where)).toInt();
}

}  // namespace

class NameIndexTest : public QObject {
    Q_OBJECT
private:
    Environment *env = nullptr;

    void addAccentNames()
    {
        const int food = value(QStringLiteral("SELECT max(rubro_id) FROM Rubros")).toInt();
        qint64 code = 700;
        for (const char *name : kAccentNames)
            addProduct(code++, QString::fromUtf8(name), 1, food, 1);
    }

    void checkAccents()
    {
        for (const AccentCase &c : kAccentCases) {
            const QString text = QString::fromUtf8(c.text);
            for (qvn::NameSearch how : {qvn::NameSearch::Indexed, qvn::NameSearch::EveryRow}) {
                const QList<qint64> found = codes(text, how);
                for (qint64 code : c.found)
                    QVERIFY2(found.contains(code), qPrintable(text + QStringLiteral(" finds ") + QString::number(code)));
                for (qint64 code : c.notFound)
                    QVERIFY2(!found.contains(code), qPrintable(text + QStringLiteral(" not ") + QString::number(code)));
            }
        }
    }

    void compareAll()
    {
        for (const QString &text : kTexts) {
            const QList<qint64> everyRow = codes(text, qvn::NameSearch::EveryRow);
            QVERIFY2(everyRow != QList<qint64>{-1}, qPrintable(text));
            QCOMPARE(codes(text, qvn::NameSearch::Indexed), everyRow);
            QCOMPARE(everyRow, expectedCodes(text));
        }
    }

private slots:
    void init()
    {
        env = new Environment;
        env->freshDatabase();
        const int food = addCategory(QStringLiteral("Almacen"), 0);
        // Every name, and random mixtures of their words, in random letter case.
        QRandomGenerator random(11);
        qint64 code = 1000;
        for (const char *name : kNames)
            addProduct(code++, QString::fromUtf8(name), 1, food, 1);
        QStringList words;
        for (const char *name : kNames)
            words << QString::fromUtf8(name).split(QLatin1Char(' '));
        for (int i = 0; i < 600; ++i) {
            QStringList parts;
            for (int w = 0; w < 3; ++w) {
                QString word = words[random.bounded(int(words.size()))];
                word = random.bounded(2) ? word.toUpper() : word.toLower();
                parts << word;
            }
            addProduct(500000 - i * 7, parts.join(QLatin1Char(' ')), 1, food, 1);
        }
        exec(QStringLiteral("INSERT INTO Productos (Producto_ID, descripcion) VALUES (42, NULL)"));
    }
    void cleanup() { delete env; }

    void sameRowsBothWays()
    {
        if (onTestServer())
            QSKIP("the building of the file's index on the first search");
        QCOMPARE(indexRows("name = 'Productos_busqueda'"), 0);
        compareAll();
        // The first search of 3 letters started the index's building from
        // the rows there; the searches meanwhile read them directly.
        QVERIFY(waitForIndex());
        QCOMPARE(indexRows("name = 'Productos_busqueda'"), 1);
        QCOMPARE(value(QStringLiteral("SELECT hasta FROM Productos_busqueda_estado")).toLongLong(),
                 std::numeric_limits<qint64>::max());
        compareAll();
        const QList<qint64> found = codes(QStringLiteral("ÑoQ"), qvn::NameSearch::Indexed);
        QVERIFY(found.contains(1000) && found.contains(1001) && !found.contains(1002));
    }

    // The database folds a name exactly as the program does: every
    // character on its own (marks, ligatures, signs, other scripts, the
    // characters beyond the first 65536) and the sequences that fold apart
    // (a mark after an n, a final sigma, letters written with marks of
    // their own).
    void theDatabaseFoldsAsTheProgram()
    {
        QStringList samples;
        for (char32_t c = 1; c <= 0x10FFFF; c += (c < 0x30000 ? 1 : 97)) {
            // Not characters: the halves of a pair and those kept for a
            // program's own use (U+FFFE...), which no name holds.
            if (c == u'\n' || (c >= 0xD800 && c < 0xE000) || QChar::isNonCharacter(c))
                continue;
            samples << QString::fromUcs4(&c, 1);
        }
        for (const char *sequence : {"n\u0303", "N\u0301\u0303", "a\u0303", "\u0303", "n\u0303\u0303",
                                     "\u00d1\u0301", "\u039f\u0394\u039f\u03a3", "Stra\u00dfe", "\u0130stanbul",
                                     "cafe\u0301", "n\U0001d167\u0303", "\uab70\u13a0", "\u1100\u1161\u11a8",
                                     "Ca\u00f1a de az\u00fa\u0301car"})
            samples << QString::fromUtf8(sequence);
        // A few thousand at a time, a line each.
        for (qsizetype from = 0; from < samples.size(); from += 4000) {
            const QStringList part = samples.mid(from, 4000);
            const QStringList folded = value(QStringLiteral("SELECT qvn_fold(?)"), {part.join(QLatin1Char('\n'))})
                                           .toString()
                                           .split(QLatin1Char('\n'));
            QCOMPARE(folded.size(), part.size());
            for (qsizetype i = 0; i < part.size(); ++i)
                QVERIFY2(folded[i] == qvn::foldName(part[i]),
                         qPrintable(QStringLiteral("U+%1 folds to '%2', not '%3'")
                                        .arg(part[i].toUcs4().value(0), 4, 16, QLatin1Char('0'))
                                        .arg(folded[i], qvn::foldName(part[i]))));
        }
        QVERIFY(value(QStringLiteral("SELECT qvn_fold(NULL)")).isNull());
    }

    // Searches of every kind (accents, ñ, case, wildcards, quotes, scripts
    // and signs, 1 and 2 letters) find the rows the program's own folding
    // says, in code order, through the index and comparing every row.
    void findsWhatTheFoldedNamesHold()
    {
        compareAll();
        const QList<qint64> found = codes(QStringLiteral("ÑoQ"), qvn::NameSearch::Indexed);
        QVERIFY(found.contains(1000) && found.contains(1001) && !found.contains(1002));
        addAccentNames();
        exec(QStringLiteral("INSERT INTO Productos (Producto_ID, descripcion) VALUES (43, ?)"),
             {QStringLiteral("Barra\\invertida 100%")});
        for (const QString &text : {QStringLiteral("a\\i"), QStringLiteral("RA\\IN"), QStringLiteral("\\%1")})
            QCOMPARE(codes(text, qvn::NameSearch::Indexed), expectedCodes(text));
        QCOMPARE(codes(QStringLiteral("a\\inv"), qvn::NameSearch::Indexed), QList<qint64>{43});
        compareAll();
    }

    // On the server: a search with a run of 3 letters or more reads the
    // trigram index, a shorter one every row, as the file does.
    void theServerNarrowsThroughItsIndex_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("throughIndex");
        QTest::newRow("3 letters") << "ñoq" << true;
        QTest::newRow("a run of 3 among wildcards") << "o%ñoq_" << true;
        QTest::newRow("2 letters") << "ño" << false;
        QTest::newRow("runs of 2") << "ño%qu" << false;
    }
    void theServerNarrowsThroughItsIndex()
    {
        if (!onTestServer())
            QSKIP("the server's trigram index");
        QFETCH(QString, typed);
        QFETCH(bool, throughIndex);
        // The statement's form decides, not the planner's guess on so few rows.
        exec(QStringLiteral("SET enable_seqscan = off"));
        const qvn::Result<qvn::Statement> search = qvn::productsByNameSql(typed);
        QVERIFY(search.ok());
        // The server plans EXPLAIN of a statement with its values only from
        // within a function.
        exec(QStringLiteral("CREATE OR REPLACE FUNCTION pg_temp.plan_of(statement text, typed text) RETURNS SETOF text "
                            "LANGUAGE plpgsql AS $$BEGIN RETURN QUERY EXECUTE 'EXPLAIN ' || statement USING typed; "
                            "END$$"));
        QString statement = search->sql;
        statement.replace(QLatin1Char('?'), QStringLiteral("$1"));
        QCOMPARE(search->values.size(), 1);
        QSqlQuery plan(qvn::g_db());
        QVERIFY(plan.prepare(QStringLiteral("SELECT * FROM pg_temp.plan_of(?, ?)")));
        plan.addBindValue(statement);
        plan.addBindValue(search->values[0]);
        QVERIFY2(plan.exec(), qPrintable(plan.lastError().text()));
        QString text;
        while (plan.next())
            text += plan.value(0).toString() + QLatin1Char('\n');
        exec(QStringLiteral("RESET enable_seqscan"));
        QVERIFY2(text.contains(QLatin1String("productos_nombre_plegado")) == throughIndex, qPrintable(text));
    }

    // On the server: two tills opening a database without the search's
    // function and index at the same moment make them once, and both open.
    void twoTillsMakeTheServerIndexOnce()
    {
        if (!onTestServer())
            QSKIP("the server's function and trigram index");
        exec(QStringLiteral("DROP INDEX productos_nombre_plegado"));
        exec(QStringLiteral("DROP FUNCTION qvn_fold(text)"));
        QVERIFY(value(QStringLiteral("SELECT count(*) FROM pg_indexes WHERE indexname = 'productos_nombre_plegado'"))
                    .toInt()
                == 0);
        const qvn::ServerAddress address = qvn::currentServer();
        QStringList failures[2];
        std::atomic<int> ready{0};
        auto till = [&](int n) {
            const QString name = QStringLiteral("till_%1").arg(n);
            {
                if (const qvn::Done opened = qvn::openServerConnection(address, name); !opened) {
                    failures[n] << opened.failure;
                } else {
                    QSqlDatabase db = QSqlDatabase::database(name, false);
                    ++ready;
                    while (ready.load() < 2)
                        std::this_thread::yield();
                    if (const qvn::Done prepared = qvn::prepareServerNameSearch(db); !prepared)
                        failures[n] << prepared.failure;
                    db.close();
                }
            }
            QSqlDatabase::removeDatabase(name);
        };
        std::thread first(till, 0), second(till, 1);
        first.join();
        second.join();
        QCOMPARE(failures[0], QStringList());
        QCOMPARE(failures[1], QStringList());
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM pg_indexes WHERE indexname = 'productos_nombre_plegado'"))
                     .toInt(),
                 1);
        compareAll();
        QSqlDatabase db = qvn::g_db();
        QVERIFY(qvn::prepareServerNameSearch(db).ok());   // nothing left to make
    }

    // On the server: a qvn_fold that folds otherwise than this program
    // (here an older one, marked with a version of its own) is made again
    // at the opening, with the version taken from the folding itself, and
    // its index built again; the next opening finds it made.
    void aServerFoldOfOtherTablesIsMadeAgain()
    {
        if (!onTestServer())
            QSKIP("the server's function");
        addAccentNames();
        exec(QStringLiteral("CREATE OR REPLACE FUNCTION qvn_fold(text) RETURNS text LANGUAGE sql IMMUTABLE "
                            "PARALLEL SAFE AS $$SELECT /* qvn_fold version 1 */ upper($1)$$"));
        QCOMPARE(value(QStringLiteral("SELECT qvn_fold('Ébano')")).toString(), QStringLiteral("ÉBANO"));
        QSqlDatabase db = qvn::g_db();
        QVERIFY(qvn::prepareServerNameSearch(db).ok());
        QCOMPARE(value(QStringLiteral("SELECT qvn_fold('Ébano Pan Francés')")).toString(),
                 QStringLiteral("ebano pan frances"));
        const QString made = value(QStringLiteral("SELECT prosrc FROM pg_proc WHERE proname = 'qvn_fold'")).toString();
        const QStringList expected = qvn::serverFoldFunctions(QStringLiteral("public"), false);
        const QRegularExpression mark(QStringLiteral("qvn_fold version ([0-9a-f]{16})"));
        QVERIFY2(mark.match(made).hasMatch(), qPrintable(made));
        QCOMPARE(mark.match(made).captured(1), mark.match(expected.last()).captured(1));
        // The same tables give the same version, in this run and in any other.
        QCOMPARE(mark.match(qvn::serverFoldFunctions(QStringLiteral("other"), true).last()).captured(1),
                 mark.match(made).captured(1));
        checkAccents();
        QVERIFY(qvn::prepareServerNameSearch(db).ok());   // nothing left to make
    }

    void accentsAndCaseIgnored()
    {
        addAccentNames();
        checkAccents();   // no index yet: every row read
        QVERIFY(waitForIndex());
        checkAccents();   // through the index
        compareAll();
    }

    // The building is stopped halfway (the program closed or killed between
    // two steps): the search reads the rest directly, and the next search
    // goes on from where it was.
    void aBuildStoppedHalfwayGoesOn()
    {
        if (onTestServer())
            QSKIP("the building of the file's index in steps");
        addAccentNames();
        {
            sqlite3 *db = nullptr;
            QCOMPARE(sqlite3_open_v2(QFile::encodeName(env->databasePath()).constData(), &db, SQLITE_OPEN_READWRITE,
                                     nullptr),
                     SQLITE_OK);
            QVERIFY(qvn::registerNameFold(db));
            qvn::IndexStepDone done;
            for (int step = 0; step < 4; ++step)
                QCOMPARE(*qvn::nameIndexStep(db, {100, 2}, &done), qvn::IndexStep::Worked);
            sqlite3_close(db);
        }
        const qint64 reached = value(QStringLiteral("SELECT hasta FROM Productos_busqueda_estado")).toLongLong();
        QVERIFY(reached > 0 && reached < 500000);
        exec(QStringLiteral("UPDATE Productos SET descripcion = 'Pan francés negro' WHERE Producto_ID = 1001"));
        exec(QStringLiteral("UPDATE Productos SET descripcion = 'Ñoquis verdes' WHERE Producto_ID = 700"));
        const QList<qint64> french = codes(QStringLiteral("FRANCES"), qvn::NameSearch::Indexed);
        QVERIFY(french.contains(1001) && !french.contains(700));
        compareAll();
        QVERIFY(waitForIndex());
        QCOMPARE(value(QStringLiteral("SELECT hasta FROM Productos_busqueda_estado")).toLongLong(),
                 std::numeric_limits<qint64>::max());
        QCOMPARE(countRows(QStringLiteral("Productos_busqueda_cambios")), 0);
        compareAll();
        QCOMPARE(codes(QStringLiteral("francés"), qvn::NameSearch::Indexed), (QList<qint64>{1001}));
    }

    // While another till holds the write lock, a search that finds work
    // for the index neither waits for the lock nor finds other rows.
    void aSearchNeverWaitsForTheLock()
    {
        if (onTestServer())
            QSKIP("the upkeep of the file's index beside the file's write lock");
        compareAll();
        QVERIFY(waitForIndex());
        exec(QStringLiteral("UPDATE Productos SET descripcion = 'Pan francés' WHERE Producto_ID = 1003"));
        int waits = 0;
        qvn::setWaitIndicator([&waits](bool waiting) { waits += waiting ? 1 : 0; });
        {
            OtherTill till(env->databasePath(), 3000);
            QCOMPARE(codes(QStringLiteral("frances"), qvn::NameSearch::Indexed), (QList<qint64>{1003}));
            compareAll();
        }
        qvn::setWaitIndicator({});
        QCOMPARE(waits, 0);
        QVERIFY(waitForIndex());
        QCOMPARE(countRows(QStringLiteral("Productos_busqueda_cambios")), 0);
    }

    // Another till stores sales all through the first building of the index
    // over a catalogue and its catching up after another tool renamed many
    // products: none of its sales fails.
    void anotherTillSellsThroughout()
    {
        if (onTestServer())
            QSKIP("the upkeep of the file's index beside the file's write lock");
        const int food = value(QStringLiteral("SELECT max(rubro_id) FROM Rubros")).toInt();
        exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60000) "
                            "INSERT INTO Productos (Producto_ID, descripcion, precio, Rubro_ID, cant) "
                            "SELECT 2000000 + i, 'Galletitas de limón ' || i, 1, ?, 10 FROM n"),
             {food});
        SellingTill till(env->databasePath());
        QTRY_VERIFY(till.sales() > 0);
        compareAll();   // starts the first building
        QVERIFY(waitForIndex());
        const int afterBuild = till.sales();
        {
            OtherTool tool(env->databasePath());
            QCOMPARE(tool.exec(QStringLiteral("UPDATE Productos SET descripcion = 'Galletas de limón ' || Producto_ID "
                                              "WHERE Producto_ID % 2 = 0")),
                     QString());
        }
        QVERIFY(!codes(QStringLiteral("galletas de limon"), qvn::NameSearch::Indexed).isEmpty());
        QVERIFY(waitForIndex());
        QTRY_VERIFY(till.sales() > afterBuild + 5);
        QCOMPARE(till.stop(), QStringList());
        QVERIFY(qvn::NameIndexFolder::instance()->longestHoldMs() < 1000);
        compareAll();
    }

    void indexFollowsTheProducts()
    {
        compareAll();   // builds the index
        const int food = value(QStringLiteral("SELECT max(rubro_id) FROM Rubros")).toInt();
        addProduct(900001, QStringLiteral("Ñoquis de ricota"), 1, food, 1);
        exec(QStringLiteral("UPDATE Productos SET descripcion = 'Polenta' WHERE Producto_ID = 1000"));
        exec(QStringLiteral("UPDATE Productos SET Producto_ID = 77 WHERE Producto_ID = 1002"));
        exec(QStringLiteral("UPDATE Productos SET cant = cant - 1 WHERE Producto_ID = 1004"));
        exec(QStringLiteral("DELETE FROM Productos WHERE Producto_ID = 1001"));
        exec(QStringLiteral("UPDATE Productos SET descripcion = NULL WHERE Producto_ID = 1003"));
        exec(QStringLiteral("UPDATE Productos SET descripcion = 'Jamón serrano' WHERE Producto_ID = 42"));
        compareAll();
        const QList<qint64> noquis = codes(QStringLiteral("ñoq"), qvn::NameSearch::Indexed);
        QVERIFY(noquis.contains(900001) && !noquis.contains(1000) && !noquis.contains(1001));
        QCOMPARE(codes(QStringLiteral("polenta"), qvn::NameSearch::Indexed), (QList<qint64>{1000}));
        const QList<qint64> ham = codes(QStringLiteral("jamón c"), qvn::NameSearch::Indexed);
        QVERIFY(ham.contains(77) && !ham.contains(1002));
        QCOMPARE(codes(QStringLiteral("serrano"), qvn::NameSearch::Indexed), (QList<qint64>{42}));
    }

    // Another tool adds, renames, renumbers, replaces and deletes products
    // after the index was built; the program's next search finds them.
    void otherToolsWriteProducts()
    {
        if (onTestServer())
            QSKIP("the notes the file's triggers keep for its index");
        compareAll();   // builds the index
        QCOMPARE(programFunctionsInSchema(), 0);
        OtherTool tool(env->databasePath());
        for (const ToolChange &change : kToolChanges) {
            QCOMPARE(tool.exec(QString::fromUtf8(change.sql)), QString());
            const QList<qint64> found = codes(QString::fromUtf8(change.text), qvn::NameSearch::Indexed);
            for (qint64 code : change.found)
                QVERIFY2(found.contains(code), change.sql);
            for (qint64 code : change.gone)
                QVERIFY2(!found.contains(code), change.sql);
            compareAll();
        }
        // The program renames what the tool added.
        exec(QStringLiteral("UPDATE Productos SET descripcion = 'Pimienta negra' WHERE Producto_ID = 900003"));
        QCOMPARE(codes(QStringLiteral("pimienta"), qvn::NameSearch::Indexed), (QList<qint64>{900003}));
        // Many changes by the tool between two searches.
        QCOMPARE(tool.exec(QStringLiteral("UPDATE Productos SET descripcion = upper(descripcion) || ' ñandú' "
                                          "WHERE Producto_ID % 3 = 0")),
                 QString());
        QCOMPARE(tool.exec(QStringLiteral("DELETE FROM Productos WHERE Producto_ID % 5 = 0")), QString());
        compareAll();
        QVERIFY(!codes(QStringLiteral("ÑANDÚ"), qvn::NameSearch::Indexed).isEmpty());
        QVERIFY(waitForIndex());
        QCOMPARE(countRows(QStringLiteral("Productos_busqueda_cambios")), 0);
        compareAll();
    }

    // A database whose index was kept by the old triggers: the open replaces
    // them, keeps the index, and other tools may write products again.
    void oldTriggersReplacedAtOpen()
    {
        if (onTestServer())
            QSKIP("the file's index of earlier versions");
        for (const char *sql : kOldIndex)
            exec(QString::fromLatin1(sql));
        exec(QStringLiteral("UPDATE Productos SET descripcion = 'Ñoño' WHERE Producto_ID = 1000"));
        QVERIFY(programFunctionsInSchema() > 0);
        qvn::closeDatabase();
        qvn::OpenError error;
        QVERIFY2(qvn::openDatabase(env->databasePath(), QString(), &error), qPrintable(error.description));
        QCOMPARE(programFunctionsInSchema(), 0);
        {
            OtherTool tool(env->databasePath());
            QCOMPARE(tool.exec(QStringLiteral("INSERT INTO Productos (Producto_ID, descripcion) "
                                              "VALUES (900004, 'Ñoquis de espinaca')")),
                     QString());
            QCOMPARE(tool.exec(QStringLiteral("UPDATE Productos SET descripcion = 'Ñandú' WHERE Producto_ID = 1001")),
                     QString());
        }
        compareAll();
        QCOMPARE(codes(QStringLiteral("ñoñ"), qvn::NameSearch::Indexed), (QList<qint64>{1000}));
        const QList<qint64> noquis = codes(QStringLiteral("ñoq"), qvn::NameSearch::Indexed);
        QVERIFY(noquis.contains(900004) && !noquis.contains(1001));
        QCOMPARE(programFunctionsInSchema(), 0);
        // The old index is emptied and dropped once the new one is built.
        QVERIFY(waitForIndex());
        QCOMPARE(indexRows("substr(name, 1, 17) = 'Productos_nombres'"), 0);
        compareAll();
    }

    // A database whose index was kept by the version before, folded without
    // taking accents off: it is built again, and searches find names
    // written with or without accents meanwhile and after.
    void accentedIndexBuiltAgain()
    {
        if (onTestServer())
            QSKIP("the file's index of earlier versions");
        addAccentNames();
        for (const char *sql : kAccentedIndex)
            exec(QString::fromLatin1(sql));
        exec(QStringLiteral("UPDATE Productos SET descripcion = 'Crêpe française' WHERE Producto_ID = 1002"));
        qvn::closeDatabase();
        qvn::OpenError error;
        QVERIFY2(qvn::openDatabase(env->databasePath(), QString(), &error), qPrintable(error.description));
        QCOMPARE(indexRows("type = 'trigger' AND substr(name, 1, 17) = 'Productos_nombres'"), 0);
        QCOMPARE(indexRows("name = 'Productos_nombres_cambios'"), 0);
        checkAccents();
        QCOMPARE(codes(QStringLiteral("creperie"), qvn::NameSearch::Indexed), QList<qint64>{});
        QCOMPARE(codes(QStringLiteral("CREPE FRAN"), qvn::NameSearch::Indexed), (QList<qint64>{1002}));
        compareAll();
        QVERIFY(waitForIndex());
        QCOMPARE(indexRows("substr(name, 1, 17) = 'Productos_nombres'"), 0);
        checkAccents();
        compareAll();
    }
};

QTEST_GUILESS_MAIN(NameIndexTest)
#include "name_index_test.moc"
