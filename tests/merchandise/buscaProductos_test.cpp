/*
 * Drives the product name search from the product window, the stock intake and the sale window,
 * and checks where the picked code lands and where focus goes. The search opens as a dialog, so
 * each test queues a responder answer before clicking bsearch. pickNext or an inline lambda
 * supplies that answer. It types into the dialog, picks a row and hands back the dialog's caption
 * and result through pointers, which the test reads after the click returns. init seeds two
 * products in one category and shows a workspace.
 */
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "data/session.h"
#include "merchandise/Agregar_Productos.h"
#include "merchandise/Ingreso_Merca.h"
#include "merchandise/buscaProductos.h"
#include "merchandise/merchandise_test.h"
#include "sale/buscaNombres.h"
#include "sale/dravel.h"
#include "support/sale_window.h"
#include "support/workspace.h"

using namespace qvn::test;

class BuscaProductosTest : public MerchandiseTest {
    Q_OBJECT
private:
    // Answers the next search: types the text, then picks the first row
    // listed with "Elegir" or by a double click.
    void pickNext(const QString &typed, bool doubleClick, QString *caption, int *result)
    {
        // Returns -1 without touching caption or result when the dialog holds no buscaNombres.
        // Otherwise it returns the dialog's own result after the pick.
        responder->then([=](QDialog &dialog) {
            auto *search = dialog.findChild<buscaNombres *>();
            if (!search)
                return -1;
            *caption = dialog.windowTitle();
            // The text is typed key by key into tnom, as a user would type it, before the row is
            // picked.
            QTest::keyClicks(search->tnom, typed);
            if (doubleClick)
                search->Grilla->doubleClicked(search->Grilla->currentIndex());
            else
                search->b_select->click();
            *result = dialog.result();
            return dialog.result();
        });
    }

private slots:
    void init()
    {
        start(1);
        qvn::session().cant_por = 5;
        const int c = addCategory(QStringLiteral("Almacen"), 0);
        // The codes 7790001 and 7790002 are the values the picks below expect to find in the code
        // boxes.
        addProduct(7790001, QStringLiteral("Fideos"), 12.5, c, 4);
        addProduct(7790002, QStringLiteral("Galletas"), 3, c, 2);
        area = showWorkspace();
        QVERIFY(area);
    }
    void cleanup() { finish(); }

    void picksIntoTheProductWindow()
    {
        Agregar_Productos *w = Agregar_Productos::open(area);
        // Focus starts on the price box so the test can show that the pick moves it to tcodigo.
        w->tprecio->setFocus();
        QString caption;
        int result = -1;
        pickNext(QStringLiteral("galle"), false, &caption, &result);
        w->bsearch->click();
        QCOMPARE(caption, QStringLiteral("Buscarqueda por Nombre para Ingreso de Mercaderia"));
        // The product window opens the search as buscaProductos2, while the stock intake opens it
        // as buscaProductos.
        QCOMPARE(responder->shown()[0].kind, QStringLiteral("buscaProductos2"));
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(w->tcodigo->text(), QStringLiteral("7790002"));
        QVERIFY(w->tvisor->text().isEmpty());   // the window loads the product itself
        QCOMPARE(focused(), QStringLiteral("tcodigo"));   // back in the code box, where Enter loads
        // An empty typeHere with Enter in the focused code box is what fills the description.
        typeHere(QString(), true);
        QCOMPARE(w->tvisor->text(), QStringLiteral("Galletas"));
    }

    void picksIntoTheStockIntake()
    {
        Ingreso_Merca *w = Ingreso_Merca::open(area);
        w->bhistorico->setFocus();   // the last button clicked
        QString caption;
        int result = -1;
        pickNext(QStringLiteral("fid"), false, &caption, &result);
        w->bsearch->click();
        QCOMPARE(responder->shown()[0].kind, QStringLiteral("buscaProductos"));
        QCOMPARE(w->tcodigo1->text(), QStringLiteral("7790001"));
        QVERIFY(w->tdescrip->text().isEmpty());
        QCOMPARE(focused(), QStringLiteral("tcodigo1"));
        typeHere(QString(), true);
        QCOMPARE(w->tdescrip->text(), QStringLiteral("Fideos"));
    }

    void nothingListedNothingPicked()
    {
        Ingreso_Merca *w = Ingreso_Merca::open(area);
        QString caption;
        int result = -1;
        pickNext(QStringLiteral("xyz"), false, &caption, &result);
        w->bsearch->click();
        QCOMPARE(result, int(QDialog::Rejected));   // still open until the user leaves
        QVERIFY(w->tcodigo1->text().isEmpty());
    }

    void doubleClickPastesOnlyIntoAnOpenSaleWindow()
    {
        Ingreso_Merca *w = Ingreso_Merca::open(area);
        // A code is already typed, so the test can show that a double click with no sale window
        // open leaves it alone.
        w->tcodigo1->setText(QStringLiteral("12"));
        QString caption;
        int result = -1;
        pickNext(QStringLiteral("fid"), true, &caption, &result);
        w->bsearch->click();
        QCOMPARE(w->tcodigo1->text(), QStringLiteral("12"));

        QMdiArea *saleArea = nullptr;
        dravel *sale = openSaleWindow(saleArea);
        QVERIFY(sale);
        // This answer gives -1 unless ltext is visible in the dialog. It then gives -2 if the
        // dialog is still showing after the double click, and 0 if it closed.
        responder->then([](QDialog &dialog) {
            auto *search = dialog.findChild<buscaNombres *>();
            if (!search->ltext->isVisibleTo(&dialog))
                return -1;
            QTest::keyClicks(search->tnom, QStringLiteral("fid"));
            search->Grilla->doubleClicked(search->Grilla->currentIndex());
            return dialog.isVisible() ? -2 : 0;
        });
        w->bsearch->click();
        QCOMPARE(sale->tcodigo->text(), QStringLiteral("7790001"));
        QCOMPARE(sale->tproducto->text(), QStringLiteral("Fideos"));
        // The intake's own code box keeps its "12": the double-clicked pick went only to the sale
        // window.
        QCOMPARE(w->tcodigo1->text(), QStringLiteral("12"));
        sale->close();
        delete saleArea;
    }
};

QTEST_MAIN(BuscaProductosTest)
#include "buscaProductos_test.moc"
