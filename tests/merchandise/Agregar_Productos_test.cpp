/*
 * Tests the window that adds, changes and deletes products by driving it the way a cashier does,
 * with keys, scanned codes and button clicks, inside a shown workspace. It then checks what
 * reached the Productos table, which message boxes appeared and where the focus ended up. Each
 * test starts from init's two categories and three products and closes through finish() in
 * cleanup. Messages are caught by responder and read back with shownTexts; answers to questions
 * are queued with responder->answer before the click that asks. A snapshot taken before an action
 * is compared with one taken after it, to show that a refused action stored nothing.
 */
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include "data/session.h"
#include "db/transaction.h"
#include "merchandise/Agregar_Productos.h"
#include "merchandise/Ingreso_Merca.h"
#include "merchandise/merchandise_test.h"
#include "sale/buscaNombres.h"
#include "support/other_till.h"
#include "support/stored_text.h"
#include "support/workspace.h"
#include "support/triggers.h"

using namespace qvn::test;

class AgregarProductosTest : public MerchandiseTest {
    Q_OBJECT
private:
    // Id that addCategory returned for "Almacen" (discount 0). Expected row strings put it in with
    // arg(), because the ids are assigned when the test runs.
    int almacen = 0;
    // Id of "Bebidas" (discount 10). It is the entry one step down from the combo's starting
    // entry, which is how createsAProductByKeys reaches it with Key_Down.
    int bebidas = 0;

    // Returns nullptr when no workspace can be shown, so every caller checks QVERIFY(w) first. It
    // also keeps the workspace in area, which comingBackFindsTheBoxLeft uses to open a second
    // window beside this one.
    Agregar_Productos *openWindow()
    {
        area = showWorkspace();
        if (!area)
            return nullptr;
        return Agregar_Productos::open(area);
    }

    // Gives one product's stored columns as "description|price|category|stock|alternative|promo".
    // The last column is where the cost box ends up: a typed cost of 8,1 reads back as 8.1. For
    // example, Yerba saved at price 5 with no cost and no alternative code gives
    // "Yerba|5.0|<almacen>|0|-|0.0".
    static QString row(qint64 code)
    {
        // As SQLite writes the row joined with "|": a missing alternative code as "-".
        QSqlQuery q = qvn::Statement::run(QStringLiteral("SELECT descripcion, precio, Rubro_ID, cant, "
                                                         "coalesce(codigo_alternativo, -1), precio_promo "
                                                         "FROM Productos WHERE Producto_ID = ?"),
                                          {code});
        // With no product under that code the result is an empty string, so a comparison against
        // an expected row fails without reading an invalid value.
        if (!q.next())
            return QString();
        QStringList cells;
        // Only column 4 maps the coalesced -1 to "-". Every other column goes through storedText,
        // so a real alternative code such as 555 prints as a number.
        for (int c = 0; c < 6; ++c)
            cells << (c == 4 && q.value(c).toLongLong() == -1 ? QStringLiteral("-") : storedText(q.value(c)));
        return cells.join(QLatin1Char('|'));
    }

    // Returns the description column of every row in the window's model, in the model's order. It
    // is used to check the list's sort and how the list is refreshed after a store or a delete.
    static QStringList listed(Agregar_Productos *w)
    {
        QStringList out;
        // The model may load rows in blocks. Fetching until canFetchMore is false makes the list
        // cover every product, not only the first block.
        while (w->Adodc1->canFetchMore())
            w->Adodc1->fetchMore();
        for (int r = 0; r < w->Adodc1->rowCount(); ++r)
            out << w->Adodc1->index(r, 1).data().toString();
        return out;
    }

    // Types a code and Enter in the code box, as the scanner does.
    static void scanCode(Agregar_Productos *w, const QString &code)
    {
        // The focus is put in the code box first, because after a load or a click it sits
        // elsewhere and the typed keys would land in the wrong box.
        w->tcodigo->setFocus();
        typeHere(code, true);
    }

private slots:
    // Seeds the shop. Fideos has stock 4, cost 8.25 and alternative code 555. Arroz has a negative
    // stock. Soda is filed under category 999, which no category has.
    void init()
    {
        // start() must run before any addCategory or addProduct, and finish() in cleanup closes
        // what it opened. The argument is passed as it stands.
        start(1);
        almacen = addCategory(QStringLiteral("Almacen"), 0);
        bebidas = addCategory(QStringLiteral("Bebidas"), 10);
        addProduct(7790001, QStringLiteral("Fideos"), 12.5, almacen, 4, 8.25, 555);
        addProduct(7790002, QStringLiteral("Arroz"), 3, almacen, -2, 1);
        addProduct(7790003, QStringLiteral("Soda sin rubro"), 1, 999, 0);
    }
    void cleanup() { finish(); }

    // A shop of thousands of products: the window counts them all, the grid
    // reads the rows it shows, and while it stays open the till can still
    // write after another till has written.
    void aLongListLeavesTheDatabaseFreeToWrite()
    {
        // A recursive CTE adds 3000 products with codes 8000001 to 8003000, named "Yerba 1" to
        // "Yerba 3000". Together with the three seeded products that makes 3003.
        exec(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 3000) "
                            "INSERT INTO Productos (Producto_ID, descripcion, precio, Rubro_ID, cant) "
                            "SELECT 8000000 + x, 'Yerba ' || x, 1, ?, 1 FROM c"),
             {almacen});
        Agregar_Productos *w = openWindow();
        QVERIFY(w);
        QCOMPARE(w->ltotal->text(), QStringLiteral("3003"));
        // rowCount already reports every product without fetchMore, while the grid reads rows only
        // as it shows them.
        QCOMPARE(w->Adodc1->rowCount(), 3003);
        // Row by row, every product by description, then code.
        auto nth = [](int row) {
            return value(QStringLiteral("SELECT p.descripcion FROM Productos p "
                                        "ORDER BY p.descripcion, p.Producto_ID LIMIT 1 OFFSET ?"),
                         {row})
                .toString();
        };
        // In text order, row 2 is "Soda sin rubro": Arroz, Fideos and Soda come before any
        // "Yerba". The last row is "Yerba 999", because "999" is the greatest string among "1" to
        // "3000".
        QCOMPARE(w->Adodc1->index(2, 1).data().toString(), QStringLiteral("Soda sin rubro"));
        QCOMPARE(w->Adodc1->index(3002, 1).data().toString(), QStringLiteral("Yerba 999"));
        // Row 300 is compared with the database's own ORDER BY descripcion, Producto_ID at OFFSET
        // 300. The window's order therefore has to match the server's as well as the file's.
        QCOMPARE(w->Adodc1->index(300, 1).data().toString(), nth(300));
        // A second till writes while the grid is open. The write succeeds only if the open list is
        // not holding the database. This till's own transaction then has to start and commit as
        // well.
        QVERIFY(otherTillWrites(env->databasePath(), QStringLiteral("INSERT INTO Rubros (descripcion, descuento) VALUES ('Otra', 0)")));
        qvn::Transaction write;
        QVERIFY2(write.started(), qPrintable(write.errorText()));
        exec(QStringLiteral("UPDATE Productos SET precio = 2 WHERE Producto_ID = 8000001"));
        QVERIFY2(write.commit(), qPrintable(write.errorText()));
        // A row read after both writes still matches the database's order. The grid goes on
        // reading correctly after other writers have changed the file.
        QCOMPARE(w->Adodc1->index(500, 1).data().toString(), nth(500));
    }

    void createsAProductByKeys()
    {
        Agregar_Productos *w = openWindow();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Cargar Nueva  Mercaderia"));
        QCOMPARE(focused(), QStringLiteral("tcodigo"));
        // The alternative-code box stays disabled until a product is loaded. A new product cannot
        // be given one here.
        QVERIFY(!w->tcodigo_alternativo->isEnabled());
        // The comma in "12,50" a few steps later is the decimal separator the boxes expect.
        typeHere(QStringLiteral("7791234567890"), true);   // no such product: the boxes stay, on to the description
        QCOMPARE(focused(), QStringLiteral("tvisor"));
        typeHere(QStringLiteral("Galletas \"Don Juan\" 100% O'Brien"), true);
        QCOMPARE(focused(), QStringLiteral("tprecio"));
        typeHere(QStringLiteral("12,50"), true);
        QCOMPARE(focused(), QStringLiteral("tcosto"));
        typeHere(QStringLiteral("8,1"), true);
        QCOMPARE(focused(), QStringLiteral("cRubro"));
        // Key_Down moves the combo one entry down from where it opened, which lands on "Bebidas".
        pressHere(Qt::Key_Down);
        QCOMPARE(w->cRubro->currentText(), QStringLiteral("Bebidas"));
        // An empty typeHere with Enter presses Enter alone, and Enter in the combo moves the focus
        // on to the Agregar button.
        typeHere(QString(), true);
        QCOMPARE(focused(), QStringLiteral("bagregar"));
        QCOMPARE(countRows(QStringLiteral("Productos")), 3);   // Enter on the chain does not store
        typeHere(QString(), true);

        // Quotes, the percent sign and the apostrophe are stored as typed. Price 12,50 becomes
        // 12.5, stock starts at 0, no alternative code shows as "-", and cost 8,1 lands in the
        // last column.
        QCOMPARE(row(7791234567890), QStringLiteral("Galletas \"Don Juan\" 100% O'Brien|12.5|%1|0|-|8.1").arg(bebidas));
        QCOMPARE(responder->shown().size(), 1);
        QCOMPARE(responder->shown()[0].title, QStringLiteral("Datos Guardados"));
        QCOMPARE(responder->shown()[0].text,
                 QStringLiteral("El Nuevo Producto: Galletas \"Don Juan\" 100% O'Brien ha sido guardado correctamente"));
        QCOMPARE(responder->shown()[0].icon, qvn::MsgIcon::Information);
        // After a successful store the code, description and cost boxes are emptied for the next
        // product.
        QVERIFY(w->tcodigo->text().isEmpty() && w->tvisor->text().isEmpty() && w->tcosto->text().isEmpty());
        QCOMPARE(focused(), QStringLiteral("tcodigo"));
        // After the store every product is listed, by description.
        QCOMPARE(listed(w), (QStringList{"Arroz", "Fideos", "Galletas \"Don Juan\" 100% O'Brien", "Soda sin rubro"}));
        QCOMPARE(w->ltotal->text(), QStringLiteral("4"));
    }

    void newProductWithAlternativeCodeIsStoredWithout()
    {
        Agregar_Productos *w = openWindow();
        QVERIFY(w);
        scanCode(w, QStringLiteral("7790001"));   // a load enables the alternative-code box
        // After a load, "Nuevo" starts a new product but leaves the alternative-code box enabled.
        // That is what lets this test type 99 into it before saving.
        w->bnuevo->click();
        w->tcodigo->setText(QStringLiteral("1234"));
        w->tvisor->setText(QStringLiteral("Yerba"));
        w->tprecio->setText(QStringLiteral("5"));
        w->tcodigo_alternativo->setText(QStringLiteral("99"));
        w->bagregar->click();
        // The new product is saved without the alternative code. The save warns about that through
        // error_box and still reports "Datos Guardados".
        QCOMPARE(row(1234), QStringLiteral("Yerba|5.0|%1|0|-|0.0").arg(almacen));
        QCOMPARE(shownTexts(QStringLiteral("error_box")),
                 QStringList(QStringLiteral("Atencion para agregar un Codigo Alternativo, debera ser en una "
                                            "Modificacion. El codigo alternativo No fue guardado")));
        QCOMPARE(responder->shown().last().title, QStringLiteral("Datos Guardados"));
    }

    // Price and cost are read by the one rule of typed amounts: the point
    // reads as the comma; the price is kept to the cent, the cost (a unit
    // cost) with its decimals.
    void typedPriceAndCost_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("stored");
        QTest::newRow("comma") << "12,50" << "0,125" << "12.5|%1|0|-|0.125";
        QTest::newRow("point") << "12.50" << "0.125" << "12.5|%1|0|-|0.125";
        // "1,005" is kept to the cent as 1.01, while a whole cost of 1 is stored as 1.0.
        QTest::newRow("price to the cent") << "1,005" << "1" << "1.01|%1|0|-|1.0";
    }
    void typedPriceAndCost()
    {
        QFETCH(QString, price);
        QFETCH(QString, cost);
        QFETCH(QString, stored);
        Agregar_Productos *w = openWindow();
        QVERIFY(w);
        w->tcodigo->setText(QStringLiteral("1234"));
        w->tvisor->setText(QStringLiteral("Yerba"));
        w->tprecio->setText(price);
        w->tcosto->setText(cost);
        w->bagregar->click();
        // No error box appears for any of these spellings. Both the comma and the point are
        // accepted.
        QCOMPARE(shownTexts(QStringLiteral("error_box")), QStringList());
        QCOMPARE(row(1234), QStringLiteral("Yerba|") + stored.arg(almacen));
    }

    void loadsByEitherCode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("own code") << "7790001";
        QTest::newRow("alternative code") << "555";
    }
    // Typing either Fideos's own code or its alternative code 555 loads Fideos and rewrites the
    // code box to 7790001. Amounts are shown with a comma, as in "12,5".
    void loadsByEitherCode()
    {
        QFETCH(QString, typed);
        Agregar_Productos *w = openWindow();
        QVERIFY(w);
        scanCode(w, typed);
        QCOMPARE(w->tcodigo->text(), QStringLiteral("7790001"));
        QCOMPARE(w->tvisor->text(), QStringLiteral("Fideos"));
        QCOMPARE(w->tprecio->text(), QStringLiteral("12,5"));
        QCOMPARE(w->tstock->text(), QStringLiteral("4"));
        QCOMPARE(w->tcosto->text(), QStringLiteral("8,25"));
        QCOMPARE(w->cRubro->currentText(), QStringLiteral("Almacen"));
        // Loading an existing product enables the alternative-code box and fills it with the
        // stored code.
        QVERIFY(w->tcodigo_alternativo->isEnabled());
        QCOMPARE(w->tcodigo_alternativo->text(), QStringLiteral("555"));
        QCOMPARE(focused(), QStringLiteral("tvisor"));
        QVERIFY(responder->shown().isEmpty());
    }

    // 555 is both Sal's own code and Fideos's alternative code. Scanning it loads Sal, so a
    // product's own code is looked up before any alternative code.
    void ownCodeWinsOverAnotherProductsAlternativeCode()
    {
        addProduct(555, QStringLiteral("Sal"), 1, almacen, 1);
        Agregar_Productos *w = openWindow();
        QVERIFY(w);
        scanCode(w, QStringLiteral("555"));
        QCOMPARE(w->tvisor->text(), QStringLiteral("Sal"));
    }

    void leavingTheCodeBoxLoadsTheProduct()
    {
        Agregar_Productos *w = openWindow();
        QVERIFY(w);
        // keyClicks types the code without Enter. Only the Tab that leaves the box triggers the
        // load.
        QTest::keyClicks(w->tcodigo, QStringLiteral("7790002"));
        pressHere(Qt::Key_Tab);
        QCOMPARE(w->tvisor->text(), QStringLiteral("Arroz"));
        // The focus is checked with retries because it reaches the description box only after
        // queued events have run.
        QTRY_COMPARE(focused(), QStringLiteral("tvisor"));
    }

    void changesAProduct_data()
    {
        QTest::addColumn<QString>("alternative");
        QTest::addColumn<QString>("stored");
        // An empty box and letters both leave the stored alternative code 555 in place. Only a
        // number replaces it, as the third row shows.
        QTest::newRow("empty box keeps the alternative code") << "" << "555";
        QTest::newRow("letters keep it too") << "abc" << "555";
        QTest::newRow("a number replaces it") << "777" << "777";
    }
    void changesAProduct()
    {
        QFETCH(QString, alternative);
        QFETCH(QString, stored);
        Agregar_Productos *w = openWindow();
        QVERIFY(w);
        scanCode(w, QStringLiteral("7790001"));
        w->tvisor->selectAll();
        typeHere(QStringLiteral("Fideos largos"), true);
        w->tprecio->selectAll();
        typeHere(QStringLiteral("13,75"), true);
        w->tcodigo_alternativo->setText(alternative);
        w->cRubro->setCurrentText(QStringLiteral("Bebidas"));
        // The answer is queued before the click, so the confirmation question is answered Yes.
        // Stock 4 and cost 8.25 remain as loaded.
        responder->answer(qvn::MsgAnswer::Yes);
        w->bagregar->click();
        // The new description, the price 13,75 read as 13.75 and the chosen category are all
        // stored together. The alternative column follows the data row's rule.
        QCOMPARE(row(7790001), QStringLiteral("Fideos largos|13.75|%1|4|%2|8.25").arg(bebidas).arg(stored));
        QCOMPARE(responder->shown().size(), 1);
        QCOMPARE(responder->shown()[0].text, QStringLiteral("¿Desea Reemplazar los Datos de este Producto?"));
        QCOMPARE(responder->shown()[0].title, QStringLiteral("Atencion"));
        QCOMPARE(responder->shown()[0].icon, qvn::MsgIcon::None);
        // After the change is stored the code box is emptied for the next scan.
        QVERIFY(w->tcodigo->text().isEmpty());
    }

    void categoriesSharingANameStayApart()
    {
        // Two categories now share the name "Almacen". The combo has to tell them apart by the id
        // it holds as item data, not by its text.
        const int second = addCategory(QStringLiteral("Almacen"), 5);   // a second "Almacen"
        addProduct(1234, QStringLiteral("Yerba"), 5, second, 0);
        Agregar_Productos *w = openWindow();
        QVERIFY(w);
        scanCode(w, QStringLiteral("1234"));
        // Loading Yerba selects the second "Almacen" by id, not the first entry with that name.
        QCOMPARE(w->cRubro->currentData().toInt(), second);
        w->tprecio->setText(QStringLiteral("6"));
        responder->answer(qvn::MsgAnswer::Yes);
        w->bagregar->click();
        QCOMPARE(value(QStringLiteral("SELECT Rubro_ID FROM Productos WHERE Producto_ID = 1234")).toInt(), second);

        w->tcodigo->setText(QStringLiteral("1235"));
        w->tvisor->setText(QStringLiteral("Mate"));
        w->tprecio->setText(QStringLiteral("2"));
        // The category is chosen by id with findData. Choosing it by text could not tell the two
        // "Almacen" entries apart.
        w->cRubro->setCurrentIndex(w->cRubro->findData(second));
        w->bagregar->click();
        QCOMPARE(value(QStringLiteral("SELECT Rubro_ID FROM Productos WHERE Producto_ID = 1235")).toInt(), second);
        QCOMPARE(shownTexts(QStringLiteral("error_box")), QStringList());
    }

    // A product whose category is gone (deleted with another tool, or none
    // in an older file) is listed under "Sin Rubro", loads with no category
    // chosen and says why; it is stored again only with a category the user
    // chooses, never moved to one silently.
    void aProductWhoseCategoryIsGone_data()
    {
        QTest::addColumn<QVariant>("category");
        QTest::newRow("a category number no category has") << QVariant(999);
        // A null int QVariant is bound as SQL NULL. This is the case of a product with no category
        // at all, as opposed to a number that matches no category.
        QTest::newRow("no category at all") << QVariant(QMetaType(QMetaType::Int));
    }
    void aProductWhoseCategoryIsGone()
    {
        QFETCH(QVariant, category);
        exec(QStringLiteral("UPDATE Productos SET Rubro_ID = ? WHERE Producto_ID = 7790003"), {category});
        Agregar_Productos *w = openWindow();
        QVERIFY(w);
        // indexOf returns -1 when the description is absent, which the QVERIFY below rejects
        // before the row is used.
        const int row = int(listed(w).indexOf(QStringLiteral("Soda sin rubro")));
        QVERIFY(row >= 0);
        // Column 8 is the category column, with header "Rubro". An orphaned product shows "Sin
        // Rubro" there, while Arroz keeps its real category.
        QCOMPARE(w->Adodc1->index(row, 8).data().toString(), QStringLiteral("Sin Rubro"));
        QCOMPARE(w->Adodc1->index(listed(w).indexOf(QStringLiteral("Arroz")), 8).data().toString(),
                 QStringLiteral("Almacen"));
        QVERIFY(!w->DataGrid1->isColumnHidden(8));

        scanCode(w, QStringLiteral("7790003"));
        QCOMPARE(w->tvisor->text(), QStringLiteral("Soda sin rubro"));
        // Index -1 means no category is chosen. The combo shows "Sin Rubro" as its placeholder
        // instead of quietly picking the first entry.
        QCOMPARE(w->cRubro->currentIndex(), -1);
        QCOMPARE(w->cRubro->placeholderText(), QStringLiteral("Sin Rubro"));
        QCOMPARE(responder->texts(), QStringList(QStringLiteral(
                                         "El rubro de este producto fue eliminado. Elija un rubro para el producto "
                                         "antes de guardarlo.")));
        QCOMPARE(responder->shown()[0].title, QStringLiteral("Atencion"));

        // Enter along the boxes to "Agregar", and "Agregar" itself: nothing
        // stored, the category asked for.
        const QStringList before = snapshot();
        // Five Enters are pressed from the description box, where the load left the focus. They
        // walk the boxes to Agregar and press it, as in createsAProductByKeys.
        for (int i = 0; i < 5; ++i)
            pressHere(Qt::Key_Return);
        QCOMPARE(snapshot(), before);
        QCOMPARE(w->cRubro->currentIndex(), -1);
        QCOMPARE(shownTexts(QStringLiteral("error_box")),
                 QStringList(QStringLiteral("Elija un rubro para el producto y vuelva a intentarlo.")));
        // The refusal puts the focus in the combo, so the next key goes to choosing a category.
        QCOMPARE(focused(), QStringLiteral("cRubro"));

        // With a category chosen it is stored there.
        w->cRubro->setCurrentIndex(w->cRubro->findData(bebidas));
        responder->answer(qvn::MsgAnswer::Yes);
        w->bagregar->click();
        QCOMPARE(value(QStringLiteral("SELECT Rubro_ID FROM Productos WHERE Producto_ID = 7790003")).toInt(), bebidas);
    }

    // Answering No leaves the database as it was, and the edited description stays in its box for
    // another try.
    void answeringNoChangesNothing()
    {
        Agregar_Productos *w = openWindow();
        QVERIFY(w);
        scanCode(w, QStringLiteral("7790001"));
        w->tvisor->setText(QStringLiteral("Otro"));
        const QStringList before = snapshot();
        responder->answer(qvn::MsgAnswer::No);
        w->bagregar->click();
        QCOMPARE(snapshot(), before);
        QCOMPARE(w->tvisor->text(), QStringLiteral("Otro"));
    }

    void deletesAProductAndKeepsItsLots()
    {
        // A producto row and a Lote_Producto row point at 7790001. The delete must remove only the
        // Productos row and leave both of these in place.
        exec(QStringLiteral("INSERT INTO producto (producto_id, lote_id) VALUES (7790001, 0)"));
        exec(QStringLiteral("INSERT INTO Lote_Producto VALUES (0, 7790001, 10, 5, '2100-01-01 00:00:00', "
                            "'2026-12-01 00:00:00', 0)"));
        Agregar_Productos *w = openWindow();
        QVERIFY(w);
        scanCode(w, QStringLiteral("7790001"));
        // After the load the focus is in the description box. It is moved back to the code box
        // before F2 is pressed.
        w->tcodigo->setFocus();
        pressHere(Qt::Key_F2);
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Productos WHERE Producto_ID = 7790001")).toInt(), 0);
        QCOMPARE(countRows(QStringLiteral("Lote_Producto")), 1);
        QCOMPARE(countRows(QStringLiteral("producto")), 1);
        // Two messages appear: first the question, then the success report naming the deleted
        // product.
        QCOMPARE(responder->shown().size(), 2);
        QCOMPARE(responder->shown()[0].text, QStringLiteral("¿Esta Seguro de Borrar de este Producto?"));
        QCOMPARE(responder->shown()[1].title, QStringLiteral("Eliminacion Exitosa"));
        QCOMPARE(responder->shown()[1].text, QStringLiteral("Se ha eliminado el producto: Fideos correctamente."));
        // The list is refreshed without Fideos, and the other two products stay in description
        // order.
        QCOMPARE(listed(w), (QStringList{"Arroz", "Soda sin rubro"}));
    }

    void deletions_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("answer No") << "7790001" << int(qvn::MsgAnswer::No)
                                   << QStringList{"¿Esta Seguro de Borrar de este Producto?"};
        QTest::newRow("no such product: no success") << "4242" << int(qvn::MsgAnswer::Yes)
                                                      << QStringList{"¿Esta Seguro de Borrar de este Producto?"};
        // Twenty digits are more than a 64-bit integer holds. The question is still asked, but
        // nothing is deleted and no success is reported.
        QTest::newRow("20 digits: no success") << "12345678901234567890" << int(qvn::MsgAnswer::Yes)
                                               << QStringList{"¿Esta Seguro de Borrar de este Producto?"};
        // Only an empty code is refused before the question is asked, with its own message.
        QTest::newRow("empty code") << "" << int(qvn::MsgAnswer::Yes)
                                    << QStringList{"Debe introducir un Codigo de Producto para poder eliminar. "
                                                   "Vuelva a Intentarlo"};
    }
    void deletions()
    {
        QFETCH(QString, code);
        QFETCH(int, answer);
        QFETCH(QStringList, texts);
        Agregar_Productos *w = openWindow();
        QVERIFY(w);
        w->tcodigo->setText(code);
        const QStringList before = snapshot();
        // The data column holds an int, so it is cast back to MsgAnswer before being queued.
        responder->answer(qvn::MsgAnswer(answer));
        w->beliminar->click();
        QCOMPARE(snapshot(), before);
        QCOMPARE(responder->texts(), texts);
    }

    // F2 with an empty code shows nothing at all, unlike the delete button, which explains the
    // empty code.
    void f2WithAnEmptyCodeDoesNothing()
    {
        Agregar_Productos *w = openWindow();
        QVERIFY(w);
        pressHere(Qt::Key_F2);
        QVERIFY(responder->shown().isEmpty());
    }

    void f1EmptiesTheBoxesAndCountsEveryProduct()
    {
        Agregar_Productos *w = openWindow();
        QVERIFY(w);
        // At opening the list holds every product.
        QCOMPARE(w->ltotal->text(), QStringLiteral("3"));
        QCOMPARE(listed(w), (QStringList{"Arroz", "Fideos", "Soda sin rubro"}));
        scanCode(w, QStringLiteral("7790002"));
        pressHere(Qt::Key_F1);
        QVERIFY(w->tvisor->text().isEmpty() && w->tprecio->text().isEmpty() && w->tstock->text().isEmpty());
        QCOMPARE(focused(), QStringLiteral("tcodigo"));
        QCOMPARE(w->ltotal->text(), QStringLiteral("3"));
        QCOMPARE(listed(w), (QStringList{"Arroz", "Fideos", "Soda sin rubro"}));
        // Of the checked columns, 0 and 4 are visible and 3 and 7 are hidden. Column 4 carries the
        // header "Cantidad".
        QVERIFY(!w->DataGrid1->isColumnHidden(0) && !w->DataGrid1->isColumnHidden(4));
        QVERIFY(w->DataGrid1->isColumnHidden(3) && w->DataGrid1->isColumnHidden(7));
        QCOMPARE(w->Adodc1->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Cantidad"));
        QCOMPARE(w->Adodc1->headerData(8, Qt::Horizontal).toString(), QStringLiteral("Rubro"));
    }

    void refusedInput_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("message");
        const QString priceMessage =
            QStringLiteral("Error al introducir un precio. El campo debe ser numerico. Vuelva a Intentarlo");
        const QString missing =
            QStringLiteral("Falta introducir datos en algunos campos. Verifique y vuelva a intentarlo.");
        QTest::newRow("price with letters") << "1234" << "Yerba" << "abc" << priceMessage;
        // An empty price is reported even though the code and description are also empty. The
        // price is checked before the missing-field check.
        QTest::newRow("empty price, empty code") << "" << "" << "" << priceMessage;
        QTest::newRow("empty code") << "" << "Yerba" << "5" << missing;
        QTest::newRow("empty description") << "1234" << "" << "5" << missing;
        // The code must be an integer of at most 18 digits. Twenty digits are refused before
        // anything is stored.
        QTest::newRow("20-digit code") << "12345678901234567890" << "Yerba" << "5"
                                       << "Error, el Codigo de Barra debe ser un numero entero de hasta 18 cifras. "
                                          "Vuelva a Intentarlo";
    }
    void refusedInput()
    {
        QFETCH(QString, code);
        QFETCH(QString, description);
        QFETCH(QString, price);
        QFETCH(QString, message);
        Agregar_Productos *w = openWindow();
        QVERIFY(w);
        w->tcodigo->setText(code);
        w->tvisor->setText(description);
        w->tprecio->setText(price);
        // A cost of "x" shows whether the save reached the cost step. Past the price check the
        // cost box is rewritten to "0"; before it, the box keeps "x".
        w->tcosto->setText(QStringLiteral("x"));
        const QStringList before = snapshot();
        w->bagregar->click();
        QCOMPARE(snapshot(), before);
        QCOMPARE(shownTexts(QStringLiteral("error_box")), QStringList(message));
        // Each refusal shows exactly one message.
        QCOMPARE(responder->shown().size(), 1);
        QCOMPARE(w->tvisor->text(), description);
        QCOMPARE(w->tprecio->text(), price);
        // The cost becomes 0 only once the price passed.
        QCOMPARE(w->tcosto->text(), message.startsWith(QLatin1String("Error al introducir un precio"))
                                        ? QStringLiteral("x") : QStringLiteral("0"));
    }

    void codeBoxTakesDigitsOnly()
    {
        Agregar_Productos *w = openWindow();
        QVERIFY(w);
        // Signs and punctuation are dropped silently, leaving "123". A letter, as the next lines
        // show, empties the box and shows an error.
        QTest::keyClicks(w->tcodigo, QStringLiteral("12*+,-./3"));
        QCOMPARE(w->tcodigo->text(), QStringLiteral("123"));
        QTest::keyClicks(w->tcodigo, QStringLiteral("a"));
        QCOMPARE(w->tcodigo->text(), QString());
        QCOMPARE(shownTexts(QStringLiteral("error_box")),
                 QStringList(QStringLiteral("Error, el campo debe ser numerico. Vuelva a Intentarlo")));
    }

    void costAbovePriceWarns_data()
    {
        QTest::addColumn<QString>("cost");
        QTest::addColumn<int>("warnings");
        // A cost one cent above the price warns once. A cost equal to the price or below it does
        // not warn.
        QTest::newRow("above") << "12,51" << 1;
        QTest::newRow("equal") << "12,5" << 0;
        QTest::newRow("below") << "3" << 0;
    }
    void costAbovePriceWarns()
    {
        QFETCH(QString, cost);
        QFETCH(int, warnings);
        Agregar_Productos *w = openWindow();
        QVERIFY(w);
        w->tprecio->setText(QStringLiteral("12,5"));
        w->tcosto->setFocus();
        QCOMPARE(focused(), QStringLiteral("tcosto"));
        typeHere(cost, true);   // on to the category
        QCOMPARE(focused(), QStringLiteral("cRubro"));
        // Pending events are run before counting, so a warning posted after the focus move is
        // counted too.
        QCoreApplication::processEvents();
        QCOMPARE(responder->shown().size(), warnings);
        if (warnings) {
            QCOMPARE(responder->shown()[0].title, QStringLiteral("ATENCION"));
            QCOMPARE(responder->shown()[0].text,
                     QStringLiteral("Atencion el precio de costo es mayor al precio del producto"));
            QCOMPARE(responder->shown()[0].icon, qvn::MsgIcon::Information);
        }
        // The warning does not touch the cost box. The typed cost stays as it was.
        QCOMPARE(w->tcosto->text(), cost);
    }

    void categoryDeletedWhileOpen()
    {
        Agregar_Productos *w = openWindow();
        QVERIFY(w);
        w->tcodigo->setText(QStringLiteral("1234"));
        w->tvisor->setText(QStringLiteral("Yerba"));
        w->tprecio->setText(QStringLiteral("5"));
        w->cRubro->setCurrentText(QStringLiteral("Bebidas"));
        // The category is deleted after it was chosen in the combo, but before the click.
        exec(QStringLiteral("DELETE FROM Rubros WHERE rubro_id = ?"), {bebidas});
        const QStringList before = snapshot();
        w->bagregar->click();
        QCOMPARE(snapshot(), before);
        // The save refuses, naming the missing category. The combo is reloaded so that only
        // Almacen remains.
        QCOMPARE(shownTexts(QStringLiteral("error_box")),
                 QStringList(QStringLiteral("Se Produjo un Error en el Modulo<AgregarProducto.bAgregarClick>. Al "
                                            "intentar guardar los datos. Descripcion:El rubro \"Bebidas\" ya no "
                                            "existe. Comunique este mensaje al Administrador")));
        QCOMPARE(w->tvisor->text(), QStringLiteral("Yerba"));
        QCOMPARE(w->cRubro->count(), 1);   // the deleted category is no longer offered
    }

    void failedWriteShowsOneErrorAndKeepsTheBoxes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("message");
        QTest::newRow("insert") << "1234" << "BEFORE INSERT ON Productos"
                                << "Error en la Funcion InsertoPrecioBD. Descripcion: disco lleno";
        QTest::newRow("update") << "7790001" << "BEFORE UPDATE ON Productos"
                                << "Error ejecutando un SQL, comuniqueselo al Administrador del Sistema. Linea de "
                                   "Error: disco lleno (1)";
    }
    void failedWriteShowsOneErrorAndKeepsTheBoxes()
    {
        QFETCH(QString, code);
        QFETCH(QString, trigger);
        QFETCH(QString, message);
        // A trigger that aborts with "disco lleno" makes the chosen kind of write fail inside the
        // database.
        execTrigger(QStringLiteral("CREATE TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, 'disco lleno'); END").arg(trigger));
        Agregar_Productos *w = openWindow();
        QVERIFY(w);
        w->tcodigo->setText(code);
        w->tvisor->setText(QStringLiteral("Yerba"));
        w->tprecio->setText(QStringLiteral("5"));
        const QStringList before = snapshot();
        w->bagregar->click();
        QCOMPARE(snapshot(), before);
        QStringList errors = shownTexts(QStringLiteral("error_box"));
        QCOMPARE(errors.size(), 1);
        // Only the first 60 characters are compared with startsWith. For the update row that is
        // the fixed text before the database's own wording.
        QVERIFY2(errors[0].startsWith(message.left(60)), qPrintable(errors[0]));
        // No "guardado" message appears. A failed write is never reported as saved.
        QVERIFY(shownTexts(QStringLiteral("msgbox")).filter(QStringLiteral("guardado")).isEmpty());
        QCOMPARE(w->tvisor->text(), QStringLiteral("Yerba"));
        // The boxes keep what was typed, so the user can try again.
        QCOMPARE(w->tcodigo->text(), code);
    }

    // A save whose look-up of the code fails stops after that one message:
    // it neither changes a product nor stores a new one.
    void failedCodeLookUpStopsTheSave()
    {
        Agregar_Productos *w = openWindow();
        QVERIFY(w);
        w->tcodigo->setText(QStringLiteral("1234"));
        w->tvisor->setText(QStringLiteral("Yerba"));
        w->tprecio->setText(QStringLiteral("5"));
        // Renaming Producto_ID makes the save's look-up of the code fail in the database.
        exec(QStringLiteral("ALTER TABLE Productos RENAME COLUMN Producto_ID TO codigo"));
        const QStringList before = snapshot();
        // Earlier messages are cleared, so the count below covers only the save's messages.
        responder->clear();
        w->bagregar->click();
        QCOMPARE(responder->shown().size(), 1);
        QCOMPARE(shownTexts(QStringLiteral("error_box")),
                 QStringList(QStringLiteral("Error en la Funcion existeCodigo. Comunique el mensaje al Administrador")));
        QCOMPARE(snapshot(), before);
        QCOMPARE(w->tvisor->text(), QStringLiteral("Yerba"));
    }

    void withoutCategoriesOpensWithItsMessage()
    {
        exec(QStringLiteral("DELETE FROM Rubros"));
        // With language 2 the error text is still in Spanish, and below, the "Agregar" caption is
        // not translated either.
        qvn::session().lang = 2;
        Agregar_Productos *w = openWindow();
        QVERIFY(w);
        QCOMPARE(shownTexts(QStringLiteral("error_box")),
                 QStringList(QStringLiteral("Se han eliminado todos los rubros existentes, por lo cual no se puede "
                                            "agregar mercaderia. Ingrese en configuracion Avanzada y agregue por lo "
                                            "menos un rubro")));
        // Unlike a normal opening, the alternative-code box is enabled here and the total label is
        // left empty.
        QVERIFY(w->tcodigo_alternativo->isEnabled());
        QVERIFY(w->ltotal->text().isEmpty());
        QCOMPARE(w->bagregar->text(), QStringLiteral("Agregar"));   // design captions
    }

    void captions_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("Spanish") << 1
                                 << QStringList{"Productos", "Codigo de Barra: ", "Rubro: ", "Total de Productos: ",
                                                "Eliminar (F2)", "Agregar", "Nuevo (F1)", "Salir",
                                                "Listado de Productos en la Base de Datos"};
        QTest::newRow("English") << 2
                                 << QStringList{"Products", "Bar Code: ", "Group: ", "Total of Products: ",
                                                "Delete (F2)", "Add", "New (F1)", "Exit",
                                                "Product's List in Data Base"};
        // Language 0 shows the same English captions as language 2.
        QTest::newRow("no language: English") << 0
                                              << QStringList{"Products", "Bar Code: ", "Group: ",
                                                             "Total of Products: ", "Delete (F2)", "Add", "New (F1)",
                                                             "Exit", "Product's List in Data Base"};
    }
    void captions()
    {
        QFETCH(int, lang);
        QFETCH(QStringList, expected);
        // The language is set before opening, because the captions are read when the window opens.
        qvn::session().lang = qint16(lang);
        Agregar_Productos *w = openWindow();
        QVERIFY(w);
        QCOMPARE((QStringList{w->Frame1->title(), w->LabelCodigo->text(), w->Label5->text(), w->Label3->text(),
                              w->beliminar->text(), w->bagregar->text(), w->bnuevo->text(), w->bsalir->text(),
                              w->grillaCaption->text()}),
                 expected);
        // The window title stays in Spanish in every language.
        QCOMPARE(w->windowTitle(), QStringLiteral("Cargar Nueva  Mercaderia"));
    }

    void comingBackFindsTheBoxLeft()
    {
        Agregar_Productos *w = openWindow();
        QVERIFY(w);
        QTest::qWait(20);   // the workspace has settled the window
        QCOMPARE(focused(), QStringLiteral("tcodigo"));
        w->tcodigo->setFocus();
        typeHere(QStringLiteral("7790001"));   // typed, not yet loaded
        // Going to another window is not leaving the code box: nothing loads,
        // and the focus stays in the other window.
        Ingreso_Merca *intake = Ingreso_Merca::open(area);
        QTRY_COMPARE(focused(), QStringLiteral("tcodigo1"));
        // The focus is checked again after a pause, to show it does not return to tcodigo once the
        // window is left.
        QTest::qWait(20);
        QCOMPARE(focused(), QStringLiteral("tcodigo1"));
        // Switching windows does not count as leaving the code box, so the typed 7790001 has not
        // been loaded.
        QVERIFY(w->tvisor->text().isEmpty());
        area->setActiveSubWindow(w);
        QTRY_COMPARE(focused(), QStringLiteral("tcodigo"));
        // Each window gives the focus back to the box it last had. The price box returns after a
        // round trip to the other window.
        w->tprecio->setFocus();
        area->setActiveSubWindow(intake);
        QTRY_COMPARE(focused(), QStringLiteral("tcodigo1"));
        area->setActiveSubWindow(w);
        QTRY_COMPARE(focused(), QStringLiteral("tprecio"));
    }

    // A second open returns the same window: there is still one subwindow, the typed text is kept,
    // and the window is maximized.
    void opensOnce()
    {
        area = showWorkspace();
        QVERIFY(area);
        Agregar_Productos *first = Agregar_Productos::open(area);
        first->tvisor->setText(QStringLiteral("kept"));
        QCOMPARE(Agregar_Productos::open(area), first);
        QCOMPARE(area->subWindowList().size(), 1);
        QCOMPARE(first->tvisor->text(), QStringLiteral("kept"));
        QVERIFY(first->isMaximized());
    }
};

QTEST_MAIN(AgregarProductosTest)
#include "Agregar_Productos_test.moc"
