/*
 * Tests the stock-intake window by driving it as a user would and then checking the stored lots,
 * the product stock and the messages the responder recorded. Each test opens a fresh window in a
 * workspace, loads a product by typing its code and pressing Enter, and then follows the Enter
 * chain through supplier, purchase date, quantity and price to the save button. init seeds the
 * same category, two products and three suppliers before every test, and cleanup tears them down,
 * so no test depends on another. The failure tests take a snapshot before saving and compare it
 * afterwards, which shows that a refused or failed save writes nothing and leaves the typed
 * figures in place for a retry.
 */
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>

#include "data/Funciones.h"
#include "data/session.h"
#include "merchandise/Ingreso_Merca.h"
#include "merchandise/Ingreso_merca_hist.h"
#include "merchandise/merchandise_test.h"
#include "platform/regional.h"
#include "support/stored_text.h"
#include "support/workspace.h"
#include "support/triggers.h"

using namespace qvn::test;

// Fixture shared by every slot below; area keeps the workspace that the current window lives in
// until cleanup.
class IngresoMercaTest : public MerchandiseTest {
    Q_OBJECT
private:
    // Returns null when the workspace cannot be shown, so each caller's QVERIFY(w) fails the test
    // before any widget is touched.
    Ingreso_Merca *openWindow()
    {
        area = showWorkspace();
        if (!area)
            return nullptr;
        return Ingreso_Merca::open(area);
    }

    // Every Lote_Producto row in insertion order, one pipe-joined string per row; SkipEmptyParts
    // makes an empty table give an empty list instead of one empty string.
    static QStringList lots()
    {
        return joinedRows(QStringLiteral("SELECT lote_id, producto_id, precio_lote, cantidad_lote, fecha_vencimiento, "
                                         "fecha_compra, Proveedor_id FROM Lote_Producto ORDER BY rowid"),
                          QStringLiteral("\n"), QStringLiteral("|"))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Loads the product by its code and walks the Enter chain up to the save
    // button, typing the date (when given), the quantity and the price.
    static void fillIntake(Ingreso_Merca *w, const QString &code, const QString &date, const QString &quantity,
                           const QString &price)
    {
        w->tcodigo1->setFocus();
        typeHere(code, true);
        QCOMPARE(focused(), QStringLiteral("tprove"));
        // Enter on the supplier box with nothing typed only moves on, keeping whichever supplier
        // is already selected.
        typeHere(QString(), true);
        QCOMPARE(focused(), QStringLiteral("tfecha_compra"));
        if (!date.isEmpty()) {
            w->tfecha_compra->selectAll();
            typeHere(date);
        }
        // When Enter on the date does not reach tcantidad, the date was refused, so quantity and
        // price stay untyped and the caller checks the message.
        typeHere(QString(), true);
        if (focused() != QLatin1String("tcantidad"))
            return;
        typeHere(quantity, true);
        QCOMPARE(focused(), QStringLiteral("tprecio"));
        typeHere(price, true);
        QCOMPARE(focused(), QStringLiteral("bguardar"));
    }

private slots:
    void init()
    {
        // Nothing here sets the language, so the slots other than captions see the window's
        // default captions.
        start(1);
        // The name the window shows as its user, checked in opensFresh.
        qvn::session().usu_nom = QStringLiteral("Ana Gomez");
        const int c = addCategory(QStringLiteral("Almacen"), 0);
        // Product 7790001 starts with a stock of 4, which the intake tests add to: 4 + 10 = 14, 4
        // + 2 = 6, 4 + 5 = 9.
        addProduct(7790001, QStringLiteral("Fideos"), 12.5, c, 4, 8, 555);
        exec(QStringLiteral("INSERT INTO Productos (Producto_ID, descripcion, precio, Rubro_ID) "
                            "VALUES (7790002, 'Arroz', 3, 1)"));   // no stock figure at all
        // Supplier 3 is inactive, so opensFresh expects only the two active names plus "SIN
        // ESPECIFICAR" in the box.
        exec(QStringLiteral("INSERT INTO Proveedores (proveedor_id, proveedor_nombre, activo) VALUES "
                            "(1, 'Distribuidora Sur', 'Si'), (2, 'Mayorista Norte', 'Si'), (3, 'Viejo', 'No')"));
    }
    // Runs after every slot, including failed ones, so the next init starts from scratch.
    void cleanup() { finish(); }

    // Before a product is loaded, the date box holds only its mask, no supplier is selected (index
    // -1), and the date, quantity and price boxes are disabled.
    void opensFresh()
    {
        Ingreso_Merca *w = openWindow();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Carga de Stock"));
        QCOMPARE(w->user->text(), QStringLiteral("Ana Gomez"));
        QCOMPARE(w->tfecha_compra->displayText(), QStringLiteral("__/__/____"));
        QVERIFY(!w->tfecha_compra->isEnabled() && !w->tcantidad->isEnabled() && !w->tprecio->isEnabled());
        QCOMPARE(w->tprove->currentIndex(), -1);
        QStringList suppliers;
        for (int i = 0; i < w->tprove->count(); ++i)
            suppliers << w->tprove->itemText(i);
        QCOMPARE(suppliers, (QStringList{"Distribuidora Sur", "Mayorista Norte", "SIN ESPECIFICAR"}));
        QVERIFY(!w->tfecha_vencimiento->isVisible() && !w->tuni->isVisible());
        QCOMPARE(focused(), QStringLiteral("tcodigo1"));
    }

    // A lot number that cannot be read is never proposed as 0: the product
    // is not loaded, and the window starts again after the one message.
    void unreadableLotNumberLoadsNothing()
    {
        Ingreso_Merca *w = openWindow();
        QVERIFY(w);
        // Renaming the producto table makes the lot-number lookup fail when the code is entered.
        exec(QStringLiteral("ALTER TABLE producto RENAME TO producto_viejo"));
        // Clears earlier messages so that only the one raised by the failed lookup is counted.
        responder->clear();
        w->tcodigo1->setFocus();
        typeHere(QStringLiteral("7790001"), true);
        QCOMPARE(responder->shown().size(), 1);
        QCOMPARE(responder->shown().first().text,
                 QStringLiteral("Error en la Funcion maxLote. Comunique el mensaje al Administrador"));
        QCOMPARE(w->tlote->text(), QString());
        QCOMPARE(w->tdescrip->text(), QString());
        QVERIFY(!w->tcantidad->isEnabled() && !w->tprecio->isEnabled());
        QVERIFY(w->tcodigo1->isEnabled());
    }

    // Lot numbers rise across products, 0, 1, 2, rather than per product, and each intake adds its
    // quantity to that product's stock.
    void intakesRaiseTheStockWithLots012()
    {
        Ingreso_Merca *w = openWindow();
        QVERIFY(w);
        w->tcodigo1->setFocus();
        typeHere(QStringLiteral("7790001"), true);
        QCOMPARE(w->tdescrip->text(), QStringLiteral("Fideos"));
        // The unit price 12.5 is shown with the regional decimal comma.
        QCOMPARE(w->tprecio_uni->text(), QStringLiteral("12,5"));
        QCOMPARE(w->tstock->text(), QStringLiteral("4"));
        QCOMPARE(w->tlote->text(), QStringLiteral("0"));
        QCOMPARE(w->tcodigo2->text(), QStringLiteral("7790001"));
        QCOMPARE(w->tfecha_compra->displayText(), qvn::dateText(QDate::currentDate()));
        // With no earlier lot, the last purchase shows 01/01/2100, the same value each new lot is
        // stored with as its expiry.
        QCOMPARE(w->tultima_compra->text(), QStringLiteral("01/01/2100"));
        // Once a product is loaded, the code box and search button are locked until the window
        // starts again.
        QVERIFY(!w->tcodigo1->isEnabled() && !w->bsearch->isEnabled());
        // Index 1 is "Mayorista Norte", stored later as supplier id 2.
        w->tprove->setCurrentIndex(1);
        w->bnuevo->click();   // start again: the supplier stays chosen
        QCOMPARE(w->tprove->currentText(), QStringLiteral("Mayorista Norte"));

        fillIntake(w, QStringLiteral("7790001"), QStringLiteral("05/03/2026"), QStringLiteral("10"),
                   QStringLiteral("150,5"));
        typeHere(QString(), true);   // Enter on the save button
        QCOMPARE(responder->shown().size(), 1);
        QCOMPARE(responder->shown()[0].title, QStringLiteral("S T O C K     A C T U A L I Z A D O"));
        QCOMPARE(responder->shown()[0].text, QStringLiteral("Los datos fueron ingresados correctamente. Stock Actualizado"));
        QCOMPARE(stockOf(7790001), 14.0);
        // A successful save empties the boxes and returns focus to the code, but keeps the
        // supplier for the next intake.
        QVERIFY(w->tcodigo1->text().isEmpty() && w->tcantidad->text().isEmpty() && w->tlote->text().isEmpty());
        QCOMPARE(w->tfecha_compra->displayText(), QStringLiteral("__/__/____"));
        QCOMPARE(w->tprove->currentText(), QStringLiteral("Mayorista Norte"));
        QCOMPARE(focused(), QStringLiteral("tcodigo1"));

        // A Null stock counts as 0; an empty price paid is stored as 0;
        // a negative quantity is a correction.
        fillIntake(w, QStringLiteral("7790002"), QString(), QStringLiteral("6"), QString());
        QCOMPARE(w->tlote->text(), QStringLiteral("1"));
        // "SIN ESPECIFICAR" is stored as supplier 0 in the lot rows below.
        w->tprove->setCurrentText(QStringLiteral("SIN ESPECIFICAR"));
        w->bguardar->click();
        // A quantity of -3 takes 14 down to 11 and still makes its own lot, number 2.
        fillIntake(w, QStringLiteral("7790001"), QString(), QStringLiteral("-3"), QStringLiteral("0"));
        QCOMPARE(w->tlote->text(), QStringLiteral("2"));
        w->bguardar->click();

        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        // The typed date 05/03/2026 is stored as a timestamp; the rows left with the date the
        // window filled in get today's date.
        QCOMPARE(lots(), (QStringList{"0|7790001|150.5|10|2100-01-01 00:00:00|2026-03-05 00:00:00|2",
                                      "1|7790002|0.0|6|2100-01-01 00:00:00|" + today + " 00:00:00|0",
                                      "2|7790001|0.0|-3|2100-01-01 00:00:00|" + today + " 00:00:00|0"}));
        // Each save also writes a lot_id:producto_id pair to producto, matching the lot rows one
        // for one.
        QCOMPARE(joinedRows(QStringLiteral("SELECT lote_id, producto_id FROM producto ORDER BY rowid"),
                            QStringLiteral(" ")),
                 QStringLiteral("0:7790001 1:7790002 2:7790001"));
        QCOMPARE(stockOf(7790001), 11.0);
        QCOMPARE(stockOf(7790002), 6.0);
        // None of the three saves raised an error box.
        QCOMPARE(shownTexts(QStringLiteral("error_box")), QStringList());
    }

    // The price paid is read by the one rule of typed amounts: the point
    // reads as the comma, and the amount is kept to the cent.
    void typedPricesPaid_data()
    {
        // Each row pairs the typed price with the text expected in the precio_lote column.
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("stored");
        QTest::newRow("comma") << "12,50" << "12.5";
        QTest::newRow("point") << "12.50" << "12.5";
        QTest::newRow("a third decimal to the cent") << "1,005" << "1.01";
    }
    void typedPricesPaid()
    {
        QFETCH(QString, price);
        QFETCH(QString, stored);
        // Each row opens a new window, so the stored lot is always the first and only one.
        Ingreso_Merca *w = openWindow();
        QVERIFY(w);
        fillIntake(w, QStringLiteral("7790001"), QString(), QStringLiteral("2"), price);
        w->bguardar->click();
        QCOMPARE(shownTexts(QStringLiteral("error_box")), QStringList());
        QCOMPARE(lots().size(), 1);
        QCOMPARE(lots().first().section(QLatin1Char('|'), 2, 2), stored);
        // The quantity of 2 raises the seeded stock of 4 to 6 whatever the price format.
        QCOMPARE(stockOf(7790001), 6.0);
    }

    void theChosenSupplierIsStoredEvenWhenAnotherHasItsName()
    {
        // The inactive supplier 3 "Viejo" has an active namesake.
        exec(QStringLiteral("INSERT INTO Proveedores (proveedor_id, proveedor_nombre, activo) VALUES (4, 'Viejo', 'Si')"));
        Ingreso_Merca *w = openWindow();
        QVERIFY(w);
        w->tprove->setCurrentIndex(w->tprove->findText(QStringLiteral("Viejo")));
        fillIntake(w, QStringLiteral("7790001"), QString(), QStringLiteral("2"), QStringLiteral("5"));
        w->bguardar->click();
        // Only one lot was saved, so this single value is its supplier.
        QCOMPARE(value(QStringLiteral("SELECT Proveedor_id FROM Lote_Producto")).toInt(), 4);
    }

    void purchaseDates_data()
    {
        // Digits as typed into the date mask, without the slashes.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        // The rows show the accepted span: 01/01/2000 up to 31/12/2050, plus 01/01/2100, with leap
        // years checked (29/02/2024 passes, 29/02/2023 does not).
        QTest::newRow("31/02/2024") << "31022024" << false;
        QTest::newRow("29/02/2023") << "29022023" << false;
        QTest::newRow("01/01/2051") << "01012051" << false;
        QTest::newRow("15/13/2020") << "15132020" << false;
        QTest::newRow("31/12/1999") << "31121999" << false;
        QTest::newRow("half typed") << "12" << false;
        QTest::newRow("29/02/2024") << "29022024" << true;
        QTest::newRow("31/12/2050") << "31122050" << true;
        QTest::newRow("01/01/2000") << "01012000" << true;
        QTest::newRow("01/01/2100") << "01012100" << true;
    }
    void purchaseDates()
    {
        QFETCH(QString, typed);
        QFETCH(bool, valid);
        Ingreso_Merca *w = openWindow();
        QVERIFY(w);
        w->tcodigo1->setFocus();
        typeHere(QStringLiteral("7790001"), true);
        // Loading the product filled in today's date, so the box is cleared and the cursor put at
        // the start so the typed digits fill the mask from its first place.
        w->tfecha_compra->setFocus();
        w->tfecha_compra->clear();
        w->tfecha_compra->setCursorPosition(0);
        typeHere(typed);
        if (typed == QLatin1String("12"))
            QCOMPARE(w->tfecha_compra->displayText(), QStringLiteral("12/__/____"));
        // Enter on a bad date keeps focus in the date box and shows one message; on a good date it
        // moves on to the quantity.
        typeHere(QString(), true);
        if (valid) {
            QCOMPARE(focused(), QStringLiteral("tcantidad"));
            QVERIFY(responder->shown().isEmpty());
        } else {
            QCOMPARE(focused(), QStringLiteral("tfecha_compra"));
            QCOMPARE(responder->shown().size(), 1);
            QCOMPARE(responder->shown()[0].text, QStringLiteral("Error al introducir fecha. Formato dd/mm/yyyy"));
            QCOMPARE(responder->shown()[0].title, QStringLiteral("Telmiraq"));
        }
        responder->clear();
        // The quantity is set straight into the box, so the save below is judged by the date
        // alone.
        w->tcantidad->setText(QStringLiteral("5"));
        const QStringList before = snapshot();
        w->bguardar->click();
        if (valid) {
            // 4 + 5 = 9.
            QCOMPARE(stockOf(7790001), 9.0);
        } else {
            // The refused save leaves the database as it was and keeps the typed quantity for
            // another try.
            QCOMPARE(snapshot(), before);
            QCOMPARE(countRows(QStringLiteral("Lote_Producto")), 0);
            QCOMPARE(shownTexts(QStringLiteral("error_box")),
                     QStringList(QStringLiteral("Error al introducir la fecha de compra. Ingrese una fecha valida y "
                                                "reintente la operacion")));
            QCOMPARE(w->tcantidad->text(), QStringLiteral("5"));
        }
    }

    // With no product loaded, the date box still holds only its mask, so the date check refuses
    // the save first and nothing is written.
    void savingBeforeAProductGivesTheDateMessage()
    {
        Ingreso_Merca *w = openWindow();
        QVERIFY(w);
        w->bguardar->click();
        QCOMPARE(shownTexts(QStringLiteral("error_box")),
                 QStringList(QStringLiteral("Error al introducir la fecha de compra. Ingrese una fecha valida y "
                                            "reintente la operacion")));
        QCOMPARE(countRows(QStringLiteral("producto")), 0);
    }

    void refusedFigures_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        // Message for figures refused by the general check at save time, shown in an error box.
        const QString check = QStringLiteral("Verifique los datos ingresados y reintente guardar los datos.");
        // "2,5" and a lone "-" get through key-by-key typing, yet are refused at save with the
        // quantity message box.
        QTest::newRow("part of a unit") << "2,5" << "10" << "msgbox"
                                        << "Error, la cantidad debe ser un valor numerico";
        QTest::newRow("price with letters") << "2" << "12a" << "error_box" << check;
        QTest::newRow("empty quantity") << "" << "10" << "error_box" << check;
        QTest::newRow("lone minus") << "-" << "10" << "msgbox" << "Error, la cantidad debe ser un valor numerico";
    }
    void refusedFigures()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        Ingreso_Merca *w = openWindow();
        QVERIFY(w);
        w->tcodigo1->setFocus();
        typeHere(QStringLiteral("7790001"), true);
        // The quantity is typed key by key so the per-key check runs, while the price is set
        // directly and so bypasses it.
        QTest::keyClicks(w->tcantidad, quantity);
        w->tprecio->setText(price);
        // No figure in these rows was refused while it was typed; the refusal comes only from the
        // save.
        QVERIFY(responder->shown().isEmpty());
        const QStringList before = snapshot();
        w->bguardar->click();
        QCOMPARE(snapshot(), before);
        QCOMPARE(countRows(QStringLiteral("producto")), 0);
        QCOMPARE(responder->shown().size(), 1);
        QCOMPARE(responder->shown()[0].kind, kind);
        QCOMPARE(responder->shown()[0].text, message);
        // The refused figures and the loaded product stay in the window so the user can correct
        // them.
        QCOMPARE(w->tcantidad->text(), quantity);
        QCOMPARE(w->tprecio->text(), price);
        QCOMPARE(w->tdescrip->text(), QStringLiteral("Fideos"));
    }

    void lettersAreRefusedAtOnce_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("message");
        QTest::newRow("code") << "tcodigo1" << "Error, Debe insertar un Numero.";
        QTest::newRow("quantity") << "tcantidad" << "Error, la cantidad debe ser un valor numerico";
    }
    void lettersAreRefusedAtOnce()
    {
        QFETCH(QString, box);
        QFETCH(QString, message);
        Ingreso_Merca *w = openWindow();
        QVERIFY(w);
        // The quantity box is disabled until a product loads, so the box is enabled by hand to let
        // the keys reach it.
        auto *target = w->findChild<QLineEdit *>(box);
        target->setEnabled(true);
        // The letter after two valid digits empties the whole box at once and shows one critical
        // message.
        QTest::keyClicks(target, QStringLiteral("12x"));
        QCOMPARE(target->text(), QString());
        QCOMPARE(responder->shown().size(), 1);
        QCOMPARE(responder->shown()[0].text, message);
        QCOMPARE(responder->shown()[0].title, QStringLiteral("Atencion"));
        QCOMPARE(responder->shown()[0].icon, qvn::MsgIcon::Critical);
    }

    void anAlternativeCodeLoadsNothing()
    {
        Ingreso_Merca *w = openWindow();
        QVERIFY(w);
        w->tcodigo1->setFocus();
        // 555 is not a Producto_ID, so nothing loads and the window starts again with the code box
        // unlocked.
        typeHere(QStringLiteral("555"), true);
        QVERIFY(w->tdescrip->text().isEmpty() && w->tcodigo1->text().isEmpty());
        QVERIFY(w->tcodigo1->isEnabled() && w->bsearch->isEnabled());
        QCOMPARE(focused(), QStringLiteral("tcodigo1"));
    }

    void failedSavesStoreNothing_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("message");
        const QString function = QStringLiteral("Error en la Funcion Insertolotes. Comunique el mensaje al Administrador");
        // Each row breaks the database after the intake has been filled in but before the save.
        QTest::newRow("product deleted after loading") << "DELETE FROM Productos WHERE Producto_ID = 7790001"
                                                       << function;
        // The database's refusal carries its reason.
        const QString refused = QStringLiteral("Error en la Funcion Insertolotes. Descripcion: no ") + refusalWords()
            + QStringLiteral(" Comunique el mensaje al Administrador");
        QTest::newRow("lot refused by the database")
            << "CREATE TRIGGER refuse BEFORE INSERT ON Lote_Producto BEGIN SELECT RAISE(ABORT, 'no'); END" << refused;
        // A stock update refused after the lot insert still must leave no lot behind.
        QTest::newRow("stock refused by the database")
            << "CREATE TRIGGER refuse BEFORE UPDATE ON Productos BEGIN SELECT RAISE(ABORT, 'no'); END" << refused;
        QTest::newRow("supplier deleted after choosing") << "DELETE FROM Proveedores WHERE proveedor_id = 2"
                                                         << "El proveedor \"Mayorista Norte\" ya no existe. Elija otro "
                                                            "proveedor y reintente guardar los datos.";
    }
    void failedSavesStoreNothing()
    {
        QFETCH(QString, sql);
        QFETCH(QString, message);
        Ingreso_Merca *w = openWindow();
        QVERIFY(w);
        w->tprove->setCurrentIndex(1);
        fillIntake(w, QStringLiteral("7790001"), QString(), QStringLiteral("10"), QStringLiteral("99,9"));
        // Breaks the database only now, after the product has been loaded, so the window holds
        // stale data when it saves.
        execTrigger(sql);
        const QStringList before = snapshot();
        w->bguardar->click();
        // Lot row, producto row and stock change are all absent, so a failure in any step leaves
        // nothing partly written.
        QCOMPARE(snapshot(), before);
        QCOMPARE(countRows(QStringLiteral("producto")), 0);
        QCOMPARE(countRows(QStringLiteral("Lote_Producto")), 0);
        // Exactly one message is shown, and it is this one.
        QCOMPARE(responder->texts(), QStringList(message));
        QCOMPARE(w->tcantidad->text(), QStringLiteral("10"));
        QCOMPARE(w->tprecio->text(), QStringLiteral("99,9"));
        QCOMPARE(w->tcodigo1->text(), QStringLiteral("7790001"));
    }

    void historyButtonOpensTheHistory()
    {
        Ingreso_Merca *w = openWindow();
        QVERIFY(w);
        QTest::qWait(20);   // the workspace has settled the window
        w->tcodigo1->setFocus();
        typeHere(QStringLiteral("7790001"), true);
        // Focus is put on the quantity and then on the button, as a real click would, so the test
        // can check where it returns.
        w->tcantidad->setFocus();
        w->bhistorico->setFocus();   // a click puts the focus on the button
        QString title;
        // Handles the next dialog shown: it records the title and returns 0 so the dialog closes
        // without blocking the test.
        responder->then([&title](QDialog &d) {
            title = d.windowTitle();
            return 0;
        });
        w->bhistorico->click();
        QCOMPARE(title, QStringLiteral("Carga Historica de Stock"));
        QCOMPARE(responder->shown()[0].kind, QStringLiteral("Ingreso_merca_hist"));
        // Once the history dialog closes, focus goes back to the box that held it before the
        // button.
        QCOMPARE(focused(), QStringLiteral("tcantidad"));   // back in the box left for the button
    }

    void captions_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QStringList>("expected");
        // Language 1 is Spanish and 2 English; the captions are expected exactly as the window
        // shows them, spelling included.
        QTest::newRow("Spanish") << 1
                                 << QStringList{"CARGA DE STOCK", "Informacion del Producto", "Cantidad en Sotck",
                                                "Lote Nº: ", "Precio Pagado $: ", "Historico", "Guardar", "Nuevo",
                                                "Salir"};
        QTest::newRow("English") << 2
                                 << QStringList{"STOCK ADDS", "Product Information", "Quantity in Sotck", "Lote Nº: ",
                                                "Price Pay $: ", "Historical", "Save", "New", "Exit"};
    }
    void captions()
    {
        QFETCH(int, lang);
        QFETCH(QStringList, expected);
        // Set before the window is opened so its captions are built in this language.
        qvn::session().lang = qint16(lang);
        Ingreso_Merca *w = openWindow();
        QVERIFY(w);
        QCOMPARE((QStringList{w->Label6->text(), w->Frame1->title(), w->Label4->text(), w->Label8->text(),
                              w->Label3->text(), w->bhistorico->text(), w->bguardar->text(), w->bnuevo->text(),
                              w->bsalir->text()}),
                 expected);
        // The window title stays the same in both languages.
        QCOMPARE(w->windowTitle(), QStringLiteral("Carga de Stock"));
    }
};

// Builds the application and runs each private slot with its data rows; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(IngresoMercaTest)
#include "Ingreso_Merca_test.moc"
