// The search by name through the name index finds exactly what comparing
// every row finds, in the same order, on one catalogue: accents, ñ, letter
// case, wildcards, quotes, and products added, renamed, renumbered or
// deleted after the index was built, by the program or by another tool (a
// connection without the program's functions), and in a database whose
// index was kept by the triggers of earlier versions.
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include "data/connection.h"
#include "data/products.h"
#include "support/fixture.h"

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

// Statements of the database itself (triggers, views, tables with their
// defaults) that call a function of the program.
int programFunctionsInSchema()
{
    return value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE instr(sql, 'qvn_') > 0")).toInt();
}

}  // namespace

class NameIndexTest : public QObject {
    Q_OBJECT
private:
    Environment *env = nullptr;

    void compareAll()
    {
        for (const QString &text : kTexts) {
            const QList<qint64> everyRow = codes(text, qvn::NameSearch::EveryRow);
            QVERIFY2(everyRow != QList<qint64>{-1}, qPrintable(text));
            QCOMPARE(codes(text, qvn::NameSearch::Indexed), everyRow);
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
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'Productos_nombres'")).toInt(),
                 0);
        compareAll();
        // The first search of 3 letters built the index from the rows there.
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'Productos_nombres'")).toInt(),
                 1);
        const QList<qint64> found = codes(QStringLiteral("ÑoQ"), qvn::NameSearch::Indexed);
        QVERIFY(found.contains(1000) && found.contains(1001) && !found.contains(1002));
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
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Productos_nombres_cambios")).toInt(), 0);
    }

    // A database whose index was kept by the old triggers: the open replaces
    // them, keeps the index, and other tools may write products again.
    void oldTriggersReplacedAtOpen()
    {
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
    }
};

QTEST_GUILESS_MAIN(NameIndexTest)
#include "name_index_test.moc"
