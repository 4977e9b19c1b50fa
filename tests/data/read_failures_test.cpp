// A read that fails gives nothing and says why, never a figure that looks
// like a real one: a stock of 0 is an empty shelf, a discount of 0 a
// category without discount.
#include <QTest>

#include "widgets/products.h"
#include "support/window_test.h"

using namespace qvn::test;

namespace {

// The engine's words for a column the statement names and the table lacks.
QString missingColumn(const QString &column)
{
    return onTestServer() ? QStringLiteral("column \"%1\" does not exist").arg(column)
                          : QStringLiteral("no such column: %1").arg(column);
}

}  // namespace

class ReadFailuresTest : public WindowTest {
    Q_OBJECT

    int m_category = 0;

private slots:
    void init()
    {
        start(0);
        m_category = addCategory(QStringLiteral("Almacen"), 10);
        addProduct(7790001, QStringLiteral("Fideos"), 12.5, m_category, 0);
    }
    void cleanup()
    {
        finish();
    }

    void stockReaders_data()
    {
        QTest::addColumn<QString>("procedure");
        QTest::newRow("STOCK") << "STOCK";
        QTest::newRow("DEVUELVE_CANTIDAD_PRODUCTOS") << "DEVUELVE_CANTIDAD_PRODUCTOS";
    }
    void stockReaders()
    {
        QFETCH(QString, procedure);
        const auto read = [&] {
            return procedure == QLatin1String("STOCK") ? STOCK(QStringLiteral("7790001"))
                                                       : DEVUELVE_CANTIDAD_PRODUCTOS(QStringLiteral("7790001"));
        };
        // An empty shelf is a stock of 0, without a word.
        QCOMPARE(read(), std::optional<double>(0.0));
        QVERIFY(responder->shown().isEmpty());

        exec(QStringLiteral("ALTER TABLE Productos RENAME COLUMN cant TO cantidad"));
        QVERIFY(!read().has_value());
        QCOMPARE(responder->shown().size(), 1);
        const QString shown = responder->shown().first().text;
        QVERIFY2(shown.startsWith(QStringLiteral("Error en la Funcion %1. Descripcion: ").arg(procedure)),
                 qPrintable(shown));
        QVERIFY2(shown.contains(missingColumn(QStringLiteral("cant"))), qPrintable(shown));
    }

    void categoryDiscount()
    {
        const qvn::Result<int> ten = DescuentoRubro(m_category);
        QVERIFY(ten.ok());
        QCOMPARE(*ten, 10);
        const qvn::Result<int> gone = DescuentoRubro(999);   // a category that no longer exists
        QVERIFY(gone.ok());
        QCOMPARE(*gone, 0);

        exec(QStringLiteral("ALTER TABLE Rubros RENAME COLUMN descuento TO rebaja"));
        const qvn::Result<int> failed = DescuentoRubro(m_category);
        QVERIFY(!failed.ok());
        QVERIFY2(failed.failure.contains(missingColumn(QStringLiteral("descuento"))), qPrintable(failed.failure));
        // The caller tells the user: the reader shows nothing itself.
        QVERIFY(responder->shown().isEmpty());
    }
};

QTEST_MAIN(ReadFailuresTest)
#include "read_failures_test.moc"
