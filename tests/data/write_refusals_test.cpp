// Writes that are refused before they touch anything: the user reads why,
// and the database is as it was.
#include <QTest>
#include <functional>

#include "widgets/factura.h"
#include "widgets/price_change.h"
#include "support/window_test.h"
#include "support/ticket_rows.h"

using namespace qvn::test;

namespace {

using Write = std::function<bool()>;

DatosComprador buyer(int taxClass)
{
    DatosComprador b;
    b.razon_social = QStringLiteral("Kiosco Sur");
    b.domicilio = QStringLiteral("Mitre 12");
    b.cuit = QStringLiteral("20-12345678-9");
    b.tipo_imp = taxClass;
    return b;
}

QStringList state()
{
    QStringList out = snapshot();
    out << QStringLiteral("temp_factura: %1").arg(countRows(QStringLiteral("temp_factura")));
    return out;
}

}  // namespace

Q_DECLARE_METATYPE(Write)

class WriteRefusalsTest : public WindowTest {
    Q_OBJECT


private slots:
    void init()
    {
        start(0);
        const int seller = addGroceryShop();
        addTicket(false, 12, 40, seller, QStringLiteral("2026-12-01 10:15:00"), {{kBread, 2, 5, 5, 0}});
        addTicket(true, 7, 30, seller, QStringLiteral("2026-11-30 09:00:00"), {{kMilk, 1, 6, 6, 0}});
    }
    void cleanup()
    {
        finish();
    }

    void refused_data()
    {
        QTest::addColumn<Write>("write");
        QTest::addColumn<QString>("message");
        QTest::newRow("invoice of a ticket that does not exist")
            << Write([] { return GuardoFactura(99, buyer(1)); }) << "Error: No existe la boleta ingresada con el numero: 99";
        QTest::newRow("invoice with an unknown tax class")
            << Write([] { return GuardoFactura(12, buyer(9)); })
            << "La condicion de I.V.A. elegida no existe. Elija otra de la lista e intente nuevamente.";
        // A lowering of 100 % would leave every price at 0; the window cannot
        // type it, and the change refuses it whoever asks.
        const QString range = QStringLiteral("Se Produjo el siguiente error:El porcentaje debe estar entre 0 y 99. "
                                             "Comunique este mensaje al Administrador");
        QTest::newRow("prices down 100 %") << Write([] { return CambioPrecios(100, false, std::nullopt); }) << range;
        QTest::newRow("prices up 100 %") << Write([] { return CambioPrecios(100, true, std::nullopt); }) << range;
        QTest::newRow("prices down -1 %") << Write([] { return CambioPrecios(-1, false, std::nullopt); }) << range;
    }
    void refused()
    {
        QFETCH(Write, write);
        QFETCH(QString, message);
        const QStringList before = state();
        QVERIFY(!write());
        QCOMPARE(responder->texts(), QStringList{message});
        QCOMPARE(state(), before);
    }

    // What the refusals leave possible: an archived ticket, every tax class,
    // the largest lowering.
    void accepted()
    {
        QVERIFY(GuardoFactura(7, buyer(4)));
        QCOMPARE(value(QStringLiteral("SELECT tipo_imp FROM facturas WHERE venta_id = 7")).toInt(), 4);
        QCOMPARE(countRows(QStringLiteral("temp_factura")), 1);
        QVERIFY(CambioPrecios(99, false, std::nullopt));
        QCOMPARE(value(QStringLiteral("SELECT precio FROM Productos WHERE Producto_ID = ?"), {kBread}).toDouble(), 0.05);
        QVERIFY(responder->shown().isEmpty());
    }
};

QTEST_MAIN(WriteRefusalsTest)
#include "write_refusals_test.moc"
