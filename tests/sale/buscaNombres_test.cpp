/*
 * Tests the product-name search window against a fresh database holding seven products, one of
 * them with no description. Each test opens the window with buscaNombres::open(), drives its name
 * box, grid and buttons with simulated keys and mouse clicks, then checks the rows in Adodc1, the
 * focus, and what reaches a dravel sale window placed in an MDI area. init resets the session
 * before each test, and cleanup deletes any search window still alive, so every test starts with
 * none. Several tests also check that nothing was shown through the responder.
 */
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include "db/server/server_database.h"
#include "data/session.h"
#include "db/transaction.h"
#include "sale/buscaNombres.h"
#include "sale/dravel.h"
#include "support/fixture.h"
#include "support/responder.h"
#include "support/sale_window.h"

using namespace qvn::test;

class BuscaNombresTest : public QObject {
    Q_OBJECT
private:
    Environment *env = nullptr;
    Responder *responder = nullptr;

    // Collects column 1 of every row Adodc1 reports at this moment, in model order; the tests
    // treat that column as the description.
    static QStringList listed(buscaNombres *s)
    {
        QStringList out;
        for (int r = 0; r < s->Adodc1->rowCount(); ++r)
            out << s->Adodc1->index(r, 1).data().toString();
        return out;
    }

    // Types the text key by key, letters outside ASCII included.
    static void type(QWidget *box, const QString &text)
    {
        // The key code is the upper-cased character's Unicode value and the event text is the
        // character itself, so "ñ" goes out as key "Ñ" carrying the text "ñ".
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }

    // Makes the first row whose column 1 equals the description the grid's current cell; if no row
    // matches, the test fails.
    static void selectRow(buscaNombres *s, const QString &description)
    {
        for (int r = 0; r < s->Adodc1->rowCount(); ++r)
            if (s->Adodc1->index(r, 1).data().toString() == description) {
                s->Grilla->setCurrentIndex(s->Adodc1->index(r, 1));
                return;
            }
        QFAIL("row not listed");
    }

private slots:
    // The session is replaced by a default one before lang and cant_por are set, so nothing from
    // an earlier test leaks in. Product 7 is inserted with raw SQL because its description must be
    // NULL.
    void init()
    {
        env = new Environment;
        env->freshDatabase();
        responder = new Responder;
        qvn::session() = qvn::SessionState();
        qvn::session().lang = 1;
        qvn::session().cant_por = 5;
        const int c = addCategory(QStringLiteral("Almacen"), 0);
        addProduct(1, QStringLiteral("Ñoquis de papa"), 3.5, c, 10);
        addProduct(2, QStringLiteral("Aceite de girasol"), 12.25, c, 4);
        addProduct(3, QStringLiteral("Vinagre 100% natural"), 2, c, 1);
        addProduct(4, QStringLiteral("Queso D'Angelo"), 9, c, 2);
        addProduct(5, QStringLiteral("ÁCIDO cítrico"), 1, c, 0);
        addProduct(6, QStringLiteral("Pan_rallado"), 1, c, 0);
        exec(QStringLiteral("INSERT INTO Productos (Producto_ID, descripcion, precio) VALUES (7, NULL, 1)"));
    }
    void cleanup()
    {
        // Some tests close or destroy the search window themselves, so it is deleted only if an
        // instance still exists.
        if (buscaNombres::instance())
            delete buscaNombres::instance();
        delete responder;
        delete env;
    }

    // Matching ignores case, including Ñ and accented capitals. The typed % and _ act as
    // wildcards, so either one alone lists the six described products but not the NULL one. "g__s"
    // finds nothing: in "girasol" the g is followed by "ir" and then "a", not "s".
    void listsWhileTyping_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("lower case ñ") << "ñoq" << QStringList({"Ñoquis de papa"});
        QTest::newRow("upper case Ñ") << "ÑOQ" << QStringList({"Ñoquis de papa"});
        QTest::newRow("ace in any case") << "ACE" << QStringList({"Aceite de girasol"});
        QTest::newRow("accented capital") << "ácido" << QStringList({"ÁCIDO cítrico"});
        QTest::newRow("accent folds too") << "CÍTRICO" << QStringList({"ÁCIDO cítrico"});
        const QStringList described{"Ñoquis de papa", "Aceite de girasol", "Vinagre 100% natural",
                                    "Queso D'Angelo", "ÁCIDO cítrico", "Pan_rallado"};
        QTest::newRow("percent is any text") << "%" << described;
        QTest::newRow("underscore is any character") << "_" << described;
        QTest::newRow("g%s") << "g%s" << QStringList({"Aceite de girasol"});
        QTest::newRow("percent inside") << "100%nat" << QStringList({"Vinagre 100% natural"});
        QTest::newRow("underscore inside") << "pan_r" << QStringList({"Pan_rallado"});
        QTest::newRow("underscore for a letter") << "á_ido" << QStringList({"ÁCIDO cítrico"});
        QTest::newRow("underscore and case") << "D_A" << QStringList({"Queso D'Angelo"});
        QTest::newRow("one character each") << "g__s" << QStringList();
        QTest::newRow("quote is a character") << "d'a" << QStringList({"Queso D'Angelo"});
        QTest::newRow("narrows at each key") << "de g" << QStringList({"Aceite de girasol"});
        QTest::newRow("nothing") << "xyz" << QStringList();
    }
    // Each row opens the window, checks the full load, types the text key by key and compares the
    // listed descriptions in model order.
    void listsWhileTyping()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        buscaNombres *s = buscaNombres::open();
        // At load all seven rows are present, including product 7 with no description; after a
        // search is erased only six come back (see the test below).
        QCOMPARE(s->Adodc1->rowCount(), 7);   // every product at load
        type(s->tnom, typed);
        QCOMPARE(listed(s), expected);
        QVERIFY(responder->shown().isEmpty());
    }

    // Typing "de" leaves "Ñoquis de papa" and "Aceite de girasol". Clearing the box lists again
    // every product that has a description.
    void erasingListsEveryDescribedProduct()
    {
        buscaNombres *s = buscaNombres::open();
        QTest::keyClicks(s->tnom, QStringLiteral("de"));
        QCOMPARE(listed(s).size(), 2);
        s->tnom->clear();
        QCOMPARE(s->Adodc1->rowCount(), 6);   // the product without description is left out
        // Row 1 is product 2 in code order, and its price 12.25 is shown with a decimal comma.
        QCOMPARE(s->Adodc1->index(1, 2).data().toString(), QStringLiteral("12,25"));
        QVERIFY(!s->Grilla->isColumnHidden(1));
        // Column 0 holds the code and stays hidden; only the description column is visible.
        QVERIFY(s->Grilla->isColumnHidden(0));
        QCOMPARE(s->Adodc1->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Producto o Description"));
    }

    // lang 1 gives Spanish captions and lang 2 English; the checks below expect the same window
    // title in both.
    void captions_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("Spanish") << 1
                                 << QStringList({"BUSCAR PRODUCTOS", "Nombre Producto: ", "Codigo Producto: ", "Elegir",
                                                 "Salir"});
        QTest::newRow("English") << 2
                                 << QStringList({"FIND PRODUCTS", "Product Name: ", "Product Code: ", "Select", "Exit"});
    }
    void captions()
    {
        QFETCH(int, lang);
        QFETCH(QStringList, expected);
        qvn::session().lang = qint16(lang);
        buscaNombres *s = buscaNombres::open();
        QCOMPARE(QStringList({s->Label3->text(), s->Label1->text(), s->Label2->text(), s->b_select->text(),
                              s->boton_volver->text()}),
                 expected);
        QCOMPARE(s->windowTitle(), QStringLiteral("Buscarqueda por Nombre."));
        QVERIFY(s->isWindow());
        QCOMPARE(s->minimumSize(), s->maximumSize());   // fixed border
        // No sale window is open here, so the label ltext stays hidden.
        QVERIFY(!s->ltext->isVisible());   // the sale window is closed
    }

    // After "queso" only Queso D'Angelo is listed. The three Returns move focus from the name box
    // to the grid, then to Elegir, and the last one presses Elegir.
    void picksIntoTheSaleWindow()
    {
        QMdiArea area;
        area.show();
        auto *sale = new dravel;
        area.addSubWindow(sale);
        sale->showMaximized();
        buscaNombres *s = buscaNombres::open();
        QVERIFY(s->ltext->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(s));
        QTest::keyClicks(s->tnom, QStringLiteral("queso"));
        // Enter: to the grid, to "Elegir", and "Elegir" itself.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The pick fills the sale window's code and name boxes and hides the search window.
        QCOMPARE(sale->tcodigo->text(), QStringLiteral("4"));
        QCOMPARE(sale->tproducto->text(), QStringLiteral("Queso D'Angelo"));
        QVERIFY(!s->isVisible());
        // Enter in the sale window then sells the picked product.
        QTest::keyClick(sale->tcodigo, Qt::Key_Return);
        QCOMPARE(sale->total_filas, 2);
        QCOMPARE(qvn::test::gridLine(sale->Grilla, 1)[1], QStringLiteral("Queso D'Angelo"));
        // The amount to pay is 9, the price of Queso D'Angelo.
        QCOMPARE(sale->tpagar->text(), QStringLiteral("9"));
    }

    void doubleClickPicksAndClickShowsCode()
    {
        QMdiArea area;
        area.show();
        auto *sale = new dravel;
        area.addSubWindow(sale);
        sale->show();
        buscaNombres *s = buscaNombres::open();
        QVERIFY(QTest::qWaitForWindowExposed(s));
        // Row 1 is Aceite de girasol, code 2. A single click only copies its code into tcod; the
        // double click below picks it into the sale window.
        const QRect cell = s->Grilla->visualRect(s->Adodc1->index(1, 1));
        QTest::mouseClick(s->Grilla->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(s->tcod->text(), QStringLiteral("2"));
        QTest::mouseDClick(s->Grilla->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(sale->tcodigo->text(), QStringLiteral("2"));
        QCOMPARE(sale->tproducto->text(), QStringLiteral("Aceite de girasol"));
        QCOMPARE(sale->tproducto->cursorPosition(), 0);   // the name shown from its start
    }

    // Typing "a" leaves Ñoquis de papa, code 1, as the first row. Elegir is pressed with no row
    // chosen, yet it picks that first row.
    void selectPicksTheFirstRowListed()
    {
        QMdiArea area;
        area.show();
        auto *sale = new dravel;
        area.addSubWindow(sale);
        sale->show();
        buscaNombres *s = buscaNombres::open();
        type(s->tnom, QStringLiteral("a"));
        QTest::mouseClick(s->b_select, Qt::LeftButton);
        QCOMPARE(sale->tproducto->text(), QStringLiteral("Ñoquis de papa"));
        // After a pick the window is destroyed rather than hidden, so the next open() builds a new
        // one.
        QVERIFY(!buscaNombres::instance());
        QVERIFY(buscaNombres::open() != s);   // loaded anew
    }

    // With no sale window open, Elegir leaves the search window open and its instance alive.
    void pickDoesNothingWhileTheSaleWindowIsClosed()
    {
        buscaNombres *s = buscaNombres::open();
        selectRow(s, QStringLiteral("Aceite de girasol"));
        QTest::mouseClick(s->b_select, Qt::LeftButton);
        QVERIFY(s->isVisible());
        QVERIFY(buscaNombres::instance());
    }

    // A search with thousands of matches, through the name index and by
    // comparing every row: the list holds nothing open on the database, so
    // while the window stays open this till still writes after another till
    // has written; scrolled to its end, it lists every match in code order.
    void aLongListLeavesTheDatabaseFreeToWrite_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("name index") << "yerba";
        QTest::newRow("every row") << "ye";
    }
    void aLongListLeavesTheDatabaseFreeToWrite()
    {
        QFETCH(QString, typed);
        // Adds 3000 products, codes 1000 to 3999, named "Yerba 0" to "Yerba 2999". Both "yerba"
        // and "ye" match all of them and none of the seeded seven.
        exec(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM c WHERE x < 2999) "
                            "INSERT INTO Productos (Producto_ID, descripcion, precio, Rubro_ID, cant) "
                            "SELECT 1000 + x, 'Yerba ' || x, 1, 1, 1 FROM c"));
        buscaNombres *s = buscaNombres::open();
        type(s->tnom, typed);
        // Typing selects the first row, which is code 1000, "Yerba 0", so rows come in code order
        // rather than text order ("Yerba 10" would sort before "Yerba 2").
        QCOMPARE(s->Grilla->currentIndex().row(), 0);
        QCOMPARE(s->Adodc1->index(0, 1).data().toString(), QStringLiteral("Yerba 0"));
        {
            // A second connection named "otra_caja" stands for another till. On a test server it
            // uses the server login; otherwise it opens the same SQLite file.
            if (onTestServer()) {
                QVERIFY(qvn::openServerConnection(qvn::currentServer(), QStringLiteral("otra_caja")).ok());
            } else {
                QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("otra_caja"));
                other.setDatabaseName(env->databasePath());
                QVERIFY(other.open());
            }
            // The handle is declared inside the block so it no longer exists when removeDatabase
            // runs below; Qt warns about removing a connection that is still in use.
            QSqlDatabase other = QSqlDatabase::database(QStringLiteral("otra_caja"), false);
            QVERIFY(QSqlQuery(other).exec(QStringLiteral("INSERT INTO Rubros (descripcion, descuento) VALUES ('Otra', 0)")));
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("otra_caja"));
        // Writes from this till as well, inside a transaction, while the search window still shows
        // a partly fetched list.
        qvn::Transaction write;
        QVERIFY2(write.started(), qPrintable(write.errorText()));
        exec(QStringLiteral("UPDATE Productos SET precio = 2 WHERE Producto_ID = 1001"));
        QVERIFY2(write.commit(), qPrintable(write.errorText()));

        // Fetches until nothing is left, then checks that all 3000 matches came in code order.
        while (s->Adodc1->canFetchMore())
            s->Adodc1->fetchMore();
        QCOMPARE(s->Adodc1->rowCount(), 3000);
        for (int r = 0; r < 3000; ++r)
            QCOMPARE(s->Adodc1->index(r, 0).data().toString(), QString::number(1000 + r));
        QVERIFY(responder->shown().isEmpty());
    }

    // Esc leaves the search as "Salir" does, wherever the focus is; the
    // sale window is left as it was.
    void escapeLeaves_data()
    {
        QTest::addColumn<QString>("from");
        QTest::newRow("the name box") << "tnom";
        QTest::newRow("the list") << "Grilla";
        QTest::newRow("Elegir") << "b_select";
        QTest::newRow("Salir") << "boton_volver";
    }
    void escapeLeaves()
    {
        QFETCH(QString, from);
        QMdiArea *area = nullptr;
        dravel *sale = openSaleWindow(area);
        QVERIFY(sale);
        // A QPointer is used because Escape may delete the window instead of hiding it; the check
        // below accepts either outcome.
        QPointer<buscaNombres> s = buscaNombres::open();
        QVERIFY(QTest::qWaitForWindowActive(s));
        QTest::keyClicks(s->tnom, QStringLiteral("queso"));
        // The data rows name controls by object name, so findChild finds each one to take focus
        // before Esc is pressed.
        auto *control = s->findChild<QWidget *>(from);
        QVERIFY(control);
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Escape);
        QVERIFY(s.isNull() || !s->isVisible());
        QCOMPARE(buscaNombres::instance(), nullptr);
        // Leaving with Esc puts nothing into the sale window's code box.
        QVERIFY(sale->tcodigo->text().isEmpty());
        QVERIFY(responder->shown().isEmpty());
        delete area;
    }

    // Return moves focus from the name box to the grid and then to Elegir even with no sale window
    // open.
    void enterMovesOn()
    {
        buscaNombres *s = buscaNombres::open();
        QVERIFY(QTest::qWaitForWindowActive(s));
        QTest::keyClick(s->tnom, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), s->Grilla);
        QTest::keyClick(s->Grilla, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), s->b_select);
    }
};

QTEST_MAIN(BuscaNombresTest)
#include "buscaNombres_test.moc"
