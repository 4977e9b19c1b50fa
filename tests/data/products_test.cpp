/*
 * Checks product lookups, readers, category queries, product inserts and lot intake against a
 * fresh database built for each test, with a Responder catching every box the code shows. init
 * seeds one category with a discount of 10, three products and two suppliers. Fideos carries 555
 * as its alternative code, which is also Sal's own code. Sal sits in category 999, which no Rubros
 * row has. Every test reads errors(), the texts of the error boxes caught since init, in the order
 * shown, to check which failures were reported and that successful calls report nothing.
 */
#include <QTest>

#include "db/errors.h"
#include "widgets/products.h"
#include "widgets/error_box.h"
#include "support/fixture.h"
#include "support/triggers.h"
#include "support/responder.h"

using namespace qvn::test;

class ProductsTest : public QObject {
    Q_OBJECT
private:
    Environment *env = nullptr;
    // Both are created in init and deleted in cleanup, so each test starts with no caught boxes.
    Responder *responder = nullptr;

    QStringList errors() const
    {
        QStringList out;
        for (const Shown &s : responder->shownOf(QStringLiteral("error_box")))
            out << s.text;
        return out;
    }

private slots:
    void init()
    {
        env = new Environment;
        env->freshDatabase();
        responder = new Responder;
        // Sends the program's error reports to error_box::mostrar, where the responder catches
        // them; cleanup clears the reporter before deleting the responder.
        qvn::setErrorReporter([](const QString &m) { error_box::mostrar(m); });
        const int food = addCategory(QStringLiteral("Almacen"), 10);
        addProduct(7790001, QStringLiteral("Fideos"), 12.5, food, 4, 8.25, 555);
        addProduct(7790002, QStringLiteral("Arroz"), 3, food, -2);
        addProduct(555, QStringLiteral("Sal"), 1, 999, 1);
        // There is no supplier 2; the "supplier gone" intake row relies on that.
        exec(QStringLiteral("INSERT INTO Proveedores (proveedor_id, proveedor_nombre, activo) VALUES (1, 'Sur', 'Si'), "
                            "(3, 'Norte', 'Si')"));
    }
    void cleanup()
    {
        qvn::setErrorReporter({});
        delete responder;
        delete env;
    }

    void lookUp_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("productCode");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("alternative");
        QTest::newRow("own code") << "7790001" << true << "7790001" << "Fideos" << "555";
        QTest::newRow("no alternative code") << "7790002" << true << "7790002" << "Arroz" << "";
        // 555 is Sal's own code and Fideos's alternative: the own code wins, and Sal has no
        // alternative of its own.
        QTest::newRow("own code wins over another's alternative") << "555" << true << "555" << "Sal" << "";
        // The code is read as a number, so leading zeros still find 7790001, and pc comes back
        // without them.
        QTest::newRow("leading zeros") << "0007790001" << true << "7790001" << "Fideos" << "555";
        QTest::newRow("unknown") << "123" << false << "" << "" << "";
        // Too long for a code: not found, and errors() must stay empty, so no box is shown.
        QTest::newRow("20 digits") << "12345678901234567890" << false << "" << "" << "";
        QTest::newRow("fraction") << "7790001,5" << false << "" << "" << "";
    }
    void lookUp()
    {
        QFETCH(QString, code);
        QFETCH(bool, found);
        QFETCH(QString, productCode);
        QFETCH(QString, description);
        QFETCH(QString, alternative);
        QString d, alt, pc;
        // Each output starts at a value the lookup would not give, and f starts opposite to the
        // expected result. A call that leaves them untouched then fails the compares, and for a
        // miss the price must stay at -100 cents.
        qvn::Money price = qvn::Money::fromCents(-100);
        double stock = -1;
        int category = -1;
        bool f = !found;
        BuscoProducto(code, d, price, f, category, stock, alt, pc);
        QCOMPARE(f, found);
        QCOMPARE(pc, productCode);
        QCOMPARE(d, description);
        QCOMPARE(alt, alternative);
        if (!found)
            QCOMPARE(price, qvn::Money::fromCents(-100));   // nothing else changes
        QVERIFY(errors().isEmpty());
    }

    void lookUpByAlternativeCode()
    {
        QString d, alt, pc;
        qvn::Money price;
        double stock = 0;
        int category = 0;
        bool f = false;
        // With Sal gone, 555 matches only Fideos's alternative code, so the lookup returns
        // Fideos's own code, price (1250 cents) and stock (4).
        exec(QStringLiteral("DELETE FROM Productos WHERE Producto_ID = 555"));
        BuscoProducto(QStringLiteral("555"), d, price, f, category, stock, alt, pc);
        QVERIFY(f);
        QCOMPARE(pc, QStringLiteral("7790001"));
        QCOMPARE(price, qvn::Money::fromCents(1250));
        QCOMPARE(stock, 4.0);
    }

    void lookUpOfTextThatIsNoNumber_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("letters") << "abc";
        QTest::newRow("empty") << "";
        // A text with quotes is handled like letters: one error box, and no product found.
        QTest::newRow("quote") << "1' or '1'='1";
    }
    void lookUpOfTextThatIsNoNumber()
    {
        QFETCH(QString, code);
        QString d = QStringLiteral("kept"), alt, pc;
        qvn::Money price;
        double stock = 0;
        int category = 0;
        bool f = true;
        BuscoProducto(code, d, price, f, category, stock, alt, pc);
        QVERIFY(f);   // the caller's value stays
        QCOMPARE(d, QStringLiteral("kept"));
        // Exactly one box per call, starting with the generic prefix.
        QCOMPARE(errors().size(), 1);
        QVERIFY(errors().first().startsWith(QStringLiteral("Se produjo el siguiente error: ")));
    }

    void readers()
    {
        QCOMPARE(DescripcionProducto(QStringLiteral("7790002")).value_or(QString()), QStringLiteral("Arroz"));
        QVERIFY(!DescripcionProducto(QStringLiteral("1")).has_value());
        // A promo price of 8.25 comes back as "8,25"; a product added without one gives "0".
        QCOMPARE(PrecioPromoProducto(QStringLiteral("7790001")).value_or(QString()), QStringLiteral("8,25"));
        QCOMPARE(PrecioPromoProducto(QStringLiteral("7790002")).value_or(QString()), QStringLiteral("0"));
        QCOMPARE(existeCodigo(QStringLiteral("7790001")), std::optional<bool>(true));
        QCOMPARE(existeCodigo(QStringLiteral("1")), std::optional<bool>(false));
        QCOMPARE(STOCK(QStringLiteral("7790002")), std::optional<double>(-2.0));
        // A NULL stock on an existing product reads as 0, unlike an unknown product below, which
        // has no value.
        exec(QStringLiteral("UPDATE Productos SET cant = NULL WHERE Producto_ID = 555"));
        QCOMPARE(DEVUELVE_CANTIDAD_PRODUCTOS(QStringLiteral("555")), std::optional<double>(0.0));
        QVERIFY(errors().isEmpty());
    }

    void stockOfUnknownProduct()
    {
        // No product, no stock: not a stock of 0.
        QVERIFY(!STOCK(QStringLiteral("1")).has_value());
        QVERIFY(!DEVUELVE_CANTIDAD_PRODUCTOS(QStringLiteral("1")).has_value());
        // Each failed reader shows its own box naming the function, in call order.
        QCOMPARE(errors(), QStringList({QStringLiteral("Error en la Funcion STOCK. Comunique el mensaje al Administrador"),
                                        QStringLiteral("Error en la Funcion DEVUELVE_CANTIDAD_PRODUCTOS. Comunique el "
                                                       "mensaje al Administrador")}));
    }

    void categories()
    {
        // The NULL-discount category inserted next is expected to get id quoted + 1, and its
        // discount reads as 0.
        const int quoted = addCategory(QStringLiteral("D'Angelo"), 0);
        exec(QStringLiteral("INSERT INTO Rubros (descripcion, descuento) VALUES ('Sin descuento', NULL)"));
        QCOMPARE(*DescuentoRubro(1), 10);
        QCOMPARE(*DescuentoRubro(999), 0);   // a category that no longer exists
        QCOMPARE(*DescuentoRubro(quoted + 1), 0);
        QCOMPARE(Rubro_Descrip(1), QStringLiteral("Almacen"));
        // The lookup by description ignores letter case: "ALMACEN" finds category 1.
        QCOMPARE(Rubro_ID_Descrip(QStringLiteral("ALMACEN")).value_or(-1), 1);
        QCOMPARE(Rubro_ID_Descrip(QStringLiteral("D'Angelo")).value_or(-1), quoted);
        QVERIFY(!Rubro_ID_Descrip(QStringLiteral("nada")).has_value());
        QVERIFY(errors().isEmpty());
        // Unlike DescuentoRubro(999), which gives 0 with no box, Rubro_Descrip(999) returns an
        // empty text and reports an error.
        QCOMPARE(Rubro_Descrip(999), QString());
        QCOMPARE(errors(), QStringList(QStringLiteral("Error en la Funcion Rubro_Descrip. Comunique el mensaje al "
                                                      "Administrador")));
    }

    void insertProduct()
    {
        // 250 cents is stored as 2.5, the new product's stock is 0, and the quote in the name is
        // stored as typed.
        QVERIFY(InsertoPrecioBD(QStringLiteral("42"), QStringLiteral("Té 'negro'"), qvn::Money::fromCents(250), QStringLiteral("1"), 1.75));
        QCOMPARE(value(QStringLiteral("SELECT descripcion || '|' || precio || '|' || cant || '|' || precio_promo "
                                      "FROM Productos WHERE Producto_ID = 42"))
                     .toString(),
                 QStringLiteral("Té 'negro'|2.5|0|1.75"));
        // A refused product says why: the database's reason, or what is no number.
        const QString refused = QStringLiteral("Error en la Funcion InsertoPrecioBD. Descripcion: ");
        const QString ending = QStringLiteral(" Comunique el mensaje al Administrador");
        // Code 42 is taken now, so this insert is refused with the engine's duplicate-key words.
        QVERIFY(!InsertoPrecioBD(QStringLiteral("42"), QStringLiteral("again"), qvn::Money::fromCents(100), QStringLiteral("1"), 1));
        QStringList shown = errors();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].startsWith(refused) && shown[0].endsWith(ending), qPrintable(shown[0]));
        // The engine's words for the code taken already.
        QVERIFY2(shown[0].contains(onTestServer()
                                       ? QStringLiteral("duplicate key value violates unique constraint \"productos_pkey\"")
                                       : QStringLiteral("UNIQUE constraint failed: Productos.Producto_ID")),
                 qPrintable(shown[0]));
        // A price is whole cents: one that is no finite number never gets
        // this far (Money::parse refuses it); a cost can still be one.
        QVERIFY(!qvn::Money::parse(QStringLiteral("1e999")) && !qvn::Money::parse(QStringLiteral("inf")));
        // NaN and infinity in the last argument are both refused with the same message as a bad
        // price, and neither leaves a row.
        QVERIFY(!InsertoPrecioBD(QStringLiteral("43"), QStringLiteral("Sin fin"), qvn::Money::fromCents(100), QStringLiteral("1"), qQNaN()));
        QVERIFY(!InsertoPrecioBD(QStringLiteral("44"), QStringLiteral("Sin costo"), qvn::Money::fromCents(100), QStringLiteral("1"), qInf()));
        // The message quotes the code as typed.
        QVERIFY(!InsertoPrecioBD(QStringLiteral("45x"), QStringLiteral("Mal codigo"), qvn::Money::fromCents(100), QStringLiteral("1"), 1));
        // mid(1) skips the duplicate-key message checked above.
        QCOMPARE(errors().mid(1), (QStringList{refused + QStringLiteral("el precio no es un numero valido.") + ending,
                                               refused + QStringLiteral("el precio no es un numero valido.") + ending,
                                               refused + QStringLiteral("el codigo \"45x\" no es un numero entero "
                                                                        "de hasta 19 cifras.") + ending}));
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Productos WHERE Producto_ID IN (43, 44)")).toInt(), 0);
    }

    void lots()
    {
        // With no counter rows maxLote gives 0, so the first intake is lot 0.
        QCOMPARE(maxLote(), std::optional<int>(0));
        const int lot = maxLote().value();
        QVERIFY(Insertolotes(QStringLiteral("7790002"), lot, qvn::Money::fromCents(225), QStringLiteral("01/01/2100"), 5,
                             QStringLiteral("12/12/2026"), 3));
        QCOMPARE(STOCK(QStringLiteral("7790002")), std::optional<double>(3.0));   // -2 + 5
        QCOMPARE(countRows(QStringLiteral("producto")), 1);
        QCOMPARE(value(QStringLiteral("SELECT lote_id || '|' || producto_id || '|' || precio_lote || '|' || "
                                      "cantidad_lote || '|' || fecha_vencimiento || '|' || fecha_compra || '|' || "
                                      "Proveedor_id FROM Lote_Producto"))
                     .toString(),
                 QStringLiteral("0|7790002|2.25|5|2100-01-01 00:00:00|2026-12-12 00:00:00|3"));

        // The counter row carries the lot's number: the next intakes get 1, 2.
        QCOMPARE(value(QStringLiteral("SELECT lote_id FROM producto")).toInt(), 0);
        int stored = -1;
        // The last argument receives the lot number written: 1 here, then 2. The quantities +1 and
        // -1 take the stock from 3 to 4 and back to 3.
        QVERIFY(Insertolotes(QStringLiteral("7790002"), *maxLote(), qvn::Money::fromCents(100), QStringLiteral("01/01/2100"), 1,
                             QStringLiteral("12/12/2026"), 0, 0, &stored));
        QCOMPARE(stored, 1);
        QVERIFY(Insertolotes(QStringLiteral("7790002"), *maxLote(), qvn::Money::fromCents(100), QStringLiteral("01/01/2100"), -1,
                             QStringLiteral("12/12/2026"), 0, 0, &stored));
        QCOMPARE(stored, 2);
        QCOMPARE(STOCK(QStringLiteral("7790002")), std::optional<double>(3.0));

        // maxLote is one past the highest lot number in producto: with lot 9 there, 10.
        exec(QStringLiteral("INSERT INTO producto (producto_id, lote_id) VALUES (1, 7), (1, 8), (1, 9)"));
        QCOMPARE(maxLote(), std::optional<int>(10));
        QVERIFY(errors().isEmpty());
    }

    void lotOfUnknownProductStoresNothing_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expiry");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<int>("supplier");
        // Each row breaks one rule the intake checks: unknown product, code not a number, a 31
        // February, supplier 2 missing, part of a unit, infinite quantity, and a quantity that is
        // not a number.
        QTest::newRow("unknown product") << "1" << "01/01/2100" << 5.0 << 1;
        QTest::newRow("code not a number") << "x" << "01/01/2100" << 5.0 << 0;
        QTest::newRow("bad date") << "7790001" << "31/02/2100" << 5.0 << 1;
        QTest::newRow("supplier gone") << "7790001" << "01/01/2100" << 5.0 << 2;
        // The stock counts whole units. (The lot's price is whole cents: one
        // that is no finite number cannot be typed, Money::parse refuses it.)
        QTest::newRow("part of a unit") << "7790001" << "01/01/2100" << 2.5 << 1;
        QTest::newRow("endless quantity") << "7790001" << "01/01/2100" << qInf() << 1;
        QTest::newRow("quantity no number") << "7790001" << "01/01/2100" << qQNaN() << 1;
    }
    void lotOfUnknownProductStoresNothing()
    {
        QFETCH(QString, code);
        QFETCH(QString, expiry);
        QFETCH(double, quantity);
        QFETCH(int, supplier);
        // Every case must leave both tables empty and Fideos's stock at 4, and show exactly one
        // generic box.
        QVERIFY(!Insertolotes(code, 0, qvn::Money::fromCents(100), expiry, quantity, QStringLiteral("12/12/2026"), supplier));
        QCOMPARE(countRows(QStringLiteral("producto")), 0);
        QCOMPARE(countRows(QStringLiteral("Lote_Producto")), 0);
        QCOMPARE(STOCK(QStringLiteral("7790001")), std::optional<double>(4.0));
        QCOMPARE(errors(), QStringList(QStringLiteral("Error en la Funcion Insertolotes. Comunique el mensaje al "
                                                      "Administrador")));
    }

    void lotFailingHalfWayStoresNothing()
    {
        // The lot insert fails after the stock was raised and the counter
        // row written: the transaction takes both back.
        execTrigger(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Lote_Producto BEGIN SELECT RAISE(ABORT, 'no'); END"));
        QVERIFY(!Insertolotes(QStringLiteral("7790001"), 0, qvn::Money::fromCents(100), QStringLiteral("01/01/2100"), 5,
                              QStringLiteral("12/12/2026"), 1));
        // Fideos's stock of 4 is back, and no counter row is left.
        QCOMPARE(STOCK(QStringLiteral("7790001")), std::optional<double>(4.0));
        QCOMPARE(countRows(QStringLiteral("producto")), 0);
    }

    void lastLot()
    {
        // With no history rows for the product, quantity is 0, expiry is "00/00/0000", and the
        // purchase text stays as passed.
        int quantity = -1;
        QString purchase = QStringLiteral("as passed"), expiry;
        lote_info(QStringLiteral("7790001"), quantity, purchase, expiry);
        QCOMPARE(quantity, 0);
        QCOMPARE(expiry, QStringLiteral("00/00/0000"));
        QCOMPARE(purchase, QStringLiteral("as passed"));

        // For 7790001, lot 4 is both the higher lot and the later purchase, and its values (7,
        // 2027-05-06, 2026-04-05) come back with dates as dd/mm/yyyy; the 7790002 row with empty
        // dates plays no part.
        exec(QStringLiteral("INSERT INTO Lote_Producto_historico VALUES (3, 7790001, 1, 10, '2100-01-01 00:00:00', 6, "
                            "'2026-03-04 00:00:00'), (4, 7790001, 1, 12, '2027-05-06 00:00:00', 7, "
                            "'2026-04-05 00:00:00'), (5, 7790002, 1, 1, '', 1, '')"));
        lote_info(QStringLiteral("7790001"), quantity, purchase, expiry);
        QCOMPARE(quantity, 7);
        QCOMPARE(expiry, QStringLiteral("06/05/2027"));
        QCOMPARE(purchase, QStringLiteral("05/04/2026"));
    }
};

// QTEST_MAIN, as the error boxes are widgets.
QTEST_MAIN(ProductsTest)
#include "products_test.moc"
