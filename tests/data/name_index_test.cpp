// The search by name through the name index finds exactly what comparing
// every row finds, in the same order, on one catalogue: accents, ñ, letter
// case, wildcards, quotes, and products added, renamed, renumbered or
// deleted after the index was built.
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTest>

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
};

QTEST_GUILESS_MAIN(NameIndexTest)
#include "name_index_test.moc"
