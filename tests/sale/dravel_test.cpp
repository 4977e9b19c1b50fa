/*
 * Tests the sale window by driving it with keys and clicks and reading back its grid, its boxes,
 * its totals and the message boxes it raises. Each test begins from init, which starts the
 * fixture, sets the session (quantity step 5, discount off, user name), stores two categories and
 * three products, shows an active MDI area and opens one maximized window in it; cleanup then
 * finishes the fixture. Scans go through the shared scan helper, grid rows are read with gridLine
 * (row 0 holds the column titles), and the responder records every message shown and gives the
 * answers a test queues for questions. Tests that depend on session values read when the window
 * opens close it, change the session and reopen it through openWindow.
 */
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "data/session.h"
#include "platform/regional.h"
#include "sale/dravel.h"
#include "shell/Central.h"
#include "support/fixture.h"
#include "support/sale_window.h"
#include "support/responder.h"
#include "support/window_test.h"

using namespace qvn::test;

namespace {

// These prices and discounts feed the expected lines below: one Cola with the discount switch on
// is 10 less 10 %, that is 1 off and 9 to pay.
const qint64 kCola = 7790001;        // 10, category with 10 %
const qint64 kPan = 7790002;         // 1,99, no discount
const qint64 kOrphan = 7790003;      // 5, category that no longer exists
const qint64 kAlternative = 555;     // alternative code of Cola

}  // namespace

// Test case for the dravel window, built on the WindowTest fixture, whose start and finish bracket
// every test and whose area field holds the MDI area used by openWindow.
class DravelTest : public WindowTest {
    Q_OBJECT
private:
    // The window under test; openWindow replaces it, and openedFromTheMenu sets it to null after
    // deleting the area so that nothing later uses it.
    dravel *w = nullptr;

    // Builds a new window instead of reusing the old one, because captions, the discount switch
    // and the open flag are read from the session when the window is made; a test that changes
    // lang or conf_desc must close the window and then call this.
    void openWindow()
    {
        w = new dravel;
        area->addSubWindow(w);
        w->showMaximized();
    }

    // Scans into the current window, so the test bodies need not pass w each time.
    void scan(const QString &code) { qvn::test::scan(w, code); }

    // Row 0 holds the column titles and rows 1 and up hold sale lines; an empty sale still answers
    // with six empty strings for row 1, as clearAsksFirst checks.
    QStringList line(int row) const { return gridLine(w->Grilla, row); }

    // Four figures in this order: units, total without discount, discount, total to pay; for
    // example 2 Colas with the discount on give 2, 20, 2, 18.
    QStringList totals() const { return saleTotals(w); }

    // Writes the price straight into the table; the next scan reads the new price, which is how
    // the rounding rows reach the window without another product.
    void setPrice(qint64 code, double price) { exec(QStringLiteral("UPDATE Productos SET precio = ? WHERE Producto_ID = ?"), {price, code}); }

private slots:
    // conf_desc 0 opens the window with the discount switch off, and kOrphan points at category
    // 999, which is never stored, so it stands for a category that no longer exists.
    void init()
    {
        start(1);
        qvn::SessionState &s = qvn::session();
        s.cant_por = 5;
        s.conf_desc = 0;
        s.usu_nom = QStringLiteral("Ana Perez");
        const int food = addCategory(QStringLiteral("Bebidas"), 10);
        const int bread = addCategory(QStringLiteral("Panaderia"), 0);
        addProduct(kCola, QStringLiteral("Cola"), 10, food, 50, 6, kAlternative);
        addProduct(kPan, QStringLiteral("Pan"), 1.99, bread, 20);
        addProduct(kOrphan, QStringLiteral("Huerfano"), 5, 999, 3);
        area = new QMdiArea;
        area->resize(1200, 800);
        area->show();
        area->activateWindow();
        // The area must be the active window before the sale window opens, or the focus check on
        // the code box in opensEmpty cannot hold.
        QVERIFY(QTest::qWaitForWindowActive(area));
        openWindow();
    }
    void cleanup() { finish(); }

    // A new window has only the title row (total_filas 1, no model rows) and zero totals, and it
    // sets the session open flag, which closing it clears again.
    void opensEmpty()
    {
        QCOMPARE(w->windowTitle(), QStringLiteral("Ventas al Publico"));
        QVERIFY(w->isMaximized());
        QCOMPARE(w->total_filas, 1);
        QCOMPARE(w->Grilla->model()->rowCount(), 0);
        QCOMPARE(totals(), QStringList({"0", "0", "0", "0"}));
        QCOMPARE(w->tcant->text(), QStringLiteral("1"));
        QCOMPARE(w->user->text(), QStringLiteral("Ana Perez"));
        // With the switch off the check box shows as partially checked, not unchecked, and isOn
        // reports false.
        QVERIFY(!dravel::isOn(w->descuento));
        QCOMPARE(w->descuento->checkState(), Qt::PartiallyChecked);
        QVERIFY(qvn::session().dravelOpen);
        QCOMPARE(QApplication::focusWidget(), w->tcodigo);
        w->close();
        QVERIFY(!qvn::session().dravelOpen);
    }

    // Lang 1 gives Spanish and every other value, 0 included, gives English. Each list runs in the
    // order captions reads: buttons, frame title, labels, then the six column titles.
    void captions_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QStringList>("expected");
        const QStringList es = {"Unidad (F1)", "Buscar (F2)", "Eliminar (F3)", "Descuento (F5)", "Limpiar (F10)",
                                "Boletas (F12)", "Cerrar Venta (Enter)", "Informacion del Producto", "Cantidad",
                                "Codigo", "Producto", "Stock", "Precio U", "Precio T", "Tot. Unid.", "Ultima Venta",
                                "Usuario Logueado al Sistema", "Venta sin Descuento", "Venta por UNIDAD",
                                "   Total a Pagar sin Descuento ", "   Descuento ", "   Total a Pagar  ",
                                "Presione CRTL+S para Busqueda Manual", "CODIGO", "DESCRIPCION", "CANT.",
                                "PRECIO U.", "DESC.", "TOTAL"};
        const QStringList en = {"Units (F1)", "Search (F2)", "Delete (F3)", "Discount (F5)", "Clear (F10)",
                                "Tickets (F12)", "Finish Sell (Enter)", "Product Information", "Quantity", "Code",
                                "Product", "Stock", "Unit Cost", "Tot. Cost", "Total Units", "Last Ticket",
                                "Logged User to the System", "Sell without Discount", "One Unit",
                                "   Total To Pay Without Discount ", "   Discount ", "   Total To Pay  ",
                                "Press CRTL+S to Manual Searches", "CODE", "DESCRIPTION", "QUANT.", "U. COST",
                                "DESC.", "TOTAL"};
        QTest::newRow("Spanish") << 1 << es;
        QTest::newRow("English") << 2 << en;
        QTest::newRow("any other value") << 0 << en;
    }
    // The window is closed and reopened so that its captions are built under the new lang; the
    // tooltips stay in Spanish in both languages.
    void captions()
    {
        QFETCH(int, lang);
        QFETCH(QStringList, expected);
        w->close();
        qvn::session().lang = qint16(lang);
        openWindow();
        QStringList seen;
        for (const char *name : {"bcantidad", "bbuscar", "beliminar", "descuento", "command1", "b_buscar_bol",
                                 "bcerrarventa"})
            seen << w->findChild<QAbstractButton *>(QString::fromLatin1(name))->text();
        seen << w->Frame1->title();
        for (const char *name : {"Label7", "Label6", "Lproducto", "Label11", "Label3", "Label4", "Label12", "Label19",
                                 "Label13", "l_desc", "l_tipo", "Label17", "Label14", "Label5", "Label1"})
            seen << w->findChild<QLabel *>(QString::fromLatin1(name))->text();
        // The column titles come from row 0 of the grid, not from the header view.
        for (int c = 0; c < 6; ++c)
            seen << gridLine(w->Grilla, 0)[c];
        QCOMPARE(seen, expected);
        QCOMPARE(w->tcant->toolTip(), QStringLiteral("Ingrese Cantidad de productos"));
        QCOMPARE(w->descuento->toolTip(), QStringLiteral("Ventas con descuentos."));
        QVERIFY(!w->anular->isVisible());
    }

    // '+' raises the quantity from 1 to 2 for this line: 2 × 10 = 20, 10 % of that is 2, so 18 to
    // pay. After the scan the boxes are empty and the quantity is back to 1.
    void scanAddsLineWithCategoryDiscount()
    {
        QTest::keyClick(w->tcodigo, Qt::Key_F5);
        QCOMPARE(w->l_desc->text(), QStringLiteral("Venta Con Descuento"));
        QTest::keyClick(w->tcodigo, '+');
        scan(QString::number(kCola));
        QCOMPARE(line(1), QStringList({"7790001", "Cola", "2", "10", "2", "18"}));
        QCOMPARE(totals(), QStringList({"2", "20", "2", "18"}));
        QCOMPARE(w->total_filas, 2);
        QCOMPARE(w->Grilla->model()->rowCount(), 1);   // one row per line
        QCOMPARE(w->tcodigo->text(), QString());
        QCOMPARE(w->tproducto->text(), QString());
        QCOMPARE(w->tcant->text(), QStringLiteral("1"));
        QVERIFY(responder->shown().isEmpty());
    }

    // 555 finds Cola by its alternative code, yet the line shows the main code, so all three Cola
    // scans merge into one line of 3. With the discount off, 30 + 1,99 = 31,99 shows as 32 in both
    // totals.
    void sameCodeTwiceMerges()
    {
        scan(QString::number(kAlternative));   // found by its alternative code
        scan(QString::number(kCola));
        scan(QString::number(kPan));
        scan(QString::number(kCola));
        QCOMPARE(w->total_filas, 3);
        QCOMPARE(line(1), QStringList({"7790001", "Cola", "3", "10", "0", "30"}));
        QCOMPARE(line(2), QStringList({"7790002", "Pan", "1", "1,99", "0", "1,99"}));
        QCOMPARE(totals(), QStringList({"4", "32", "0", "32"}));
    }

    // A line charges one price: the same product scanned with the discount
    // switched on makes a line of its own, and a later scan at a price
    // already on a line joins that line.
    void mergeKeepsEarlierDiscounts()
    {
        scan(QString::number(kCola));             // switch off
        QTest::keyClick(w->tcodigo, Qt::Key_F5);   // on
        scan(QString::number(kCola));
        QCOMPARE(line(1), QStringList({"7790001", "Cola", "1", "10", "0", "10"}));
        QCOMPARE(line(2), QStringList({"7790001", "Cola", "1", "10", "1", "9"}));
        QTest::keyClick(w->tcodigo, Qt::Key_F5);   // off again: later lines without discount
        QCOMPARE(w->l_desc->text(), QStringLiteral("Venta sin Descuento"));
        scan(QString::number(kCola));
        QCOMPARE(w->total_filas, 3);
        QCOMPARE(line(1), QStringList({"7790001", "Cola", "2", "10", "0", "20"}));
        QCOMPARE(line(2), QStringList({"7790001", "Cola", "1", "10", "1", "9"}));
        QCOMPARE(totals(), QStringList({"3", "30", "1", "29"}));
    }

    // The discount switch is on, yet the orphan product sells at 5 with no discount and no
    // message.
    void discountOfMissingCategoryIsZero()
    {
        QTest::keyClick(w->tcodigo, Qt::Key_F5);
        scan(QString::number(kOrphan));
        QCOMPARE(line(1), QStringList({"7790003", "Huerfano", "1", "5", "0", "5"}));
        QVERIFY(responder->shown().isEmpty());
    }

    // conf_desc 1 switches the discount on when the window opens, so one Cola gets 1 off without
    // pressing F5.
    void discountSwitchFromSettings()
    {
        w->close();
        qvn::session().conf_desc = 1;
        openWindow();
        QVERIFY(dravel::isOn(w->descuento));
        QCOMPARE(w->l_desc->text(), QStringLiteral("Venta Con Descuento"));
        scan(QString::number(kCola));
        QCOMPARE(line(1).at(4), QStringLiteral("1"));
    }

    // The rows follow a step of 5 for '*' and '/' and of 1 for '+' and '-', with the quantity
    // never going below 1: 1 * gives 6, 12 / gives 7, 5 / gives 1, and 1 - stays 1. Blank, comma
    // and point change nothing.
    void quantityKeys_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("quantity");
        QTest::newRow("* on 1") << "1" << "*" << "6";
        QTest::newRow("/ on 6") << "6" << "/" << "1";
        QTest::newRow("/ on 12") << "12" << "/" << "7";
        QTest::newRow("/ on 5") << "5" << "/" << "1";
        QTest::newRow("- on 1") << "1" << "-" << "1";
        QTest::newRow("- on 3") << "3" << "-" << "2";
        QTest::newRow("+ twice") << "1" << "++" << "3";
        QTest::newRow("blank comma point") << "1" << " ,." << "1";
    }
    // The keys are typed into the code box; the quantity they set is used for the next line and
    // then goes back to 1.
    void quantityKeys()
    {
        QFETCH(QString, start);
        QFETCH(QString, keys);
        QFETCH(QString, quantity);
        w->tcant->setText(start);
        QTest::keyClicks(w->tcodigo, keys);
        QCOMPARE(w->tcant->text(), quantity);
        QCOMPARE(w->tcodigo->text(), QString());   // none of them reaches the code box
        scan(QString::number(kPan));
        QCOMPARE(line(1).at(2), quantity);
        QCOMPARE(w->tcant->text(), QStringLiteral("1"));   // for one line only
    }

    // F1 cycles through 10, 5 and 1, changing the quantity, the button caption and the sale-type
    // label together.
    void presets()
    {
        QStringList seen;
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(w->tcodigo, Qt::Key_F1);
            seen << w->tcant->text() + QLatin1Char('|') + w->bcantidad->text() + QLatin1Char('|') + w->l_tipo->text();
        }
        QCOMPARE(seen, QStringList({"10|10 Unidad (F1)|Cantidad x 10 unidades", "5|5 Unidades (F1)|Cantidad x 5 unidades",
                                    "1|Unidad (F1)|Venta por Unidad"}));
        // After a preset, a line returns the quantity to the preset (10), not to 1, so the '*'
        // step applies to the first line only: 10 + 5 = 15.
        QTest::keyClick(w->tcodigo, Qt::Key_F1);   // ten
        QTest::keyClick(w->tcodigo, '*');           // 15 for the next line only
        scan(QString::number(kPan));
        scan(QString::number(kCola));
        QCOMPARE(line(1).at(2), QStringLiteral("15"));
        QCOMPARE(line(2).at(2), QStringLiteral("10"));
        QCOMPARE(w->tcant->text(), QStringLiteral("10"));
        // With a hand-typed quantity F1 leaves both the quantity and the preset caption as they
        // were.
        w->tcant->setText(QStringLiteral("7"));
        QTest::keyClick(w->tcodigo, Qt::Key_F1);
        QCOMPARE(w->tcant->text(), QStringLiteral("7"));
        QCOMPARE(w->bcantidad->text(), QStringLiteral("10 Unidad (F1)"));
    }

    // The amount to pay rounds up to the next multiple of 0,05 and negatives round away from zero:
    // 12,36 gives 12,4, 12,96 gives 13, 3 × 0,33 = 0,99 gives 1, and -1,23 gives -1,25. For 0,125,
    // whether the half cent becomes 0,12 or 0,13, the next step is 0,15.
    void roundingOfTotals_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("toPay");
        QTest::newRow("1,23") << 1.23 << "1" << "1,25";
        QTest::newRow("12,31") << 12.31 << "1" << "12,35";
        QTest::newRow("12,35") << 12.35 << "1" << "12,35";
        QTest::newRow("12,36") << 12.36 << "1" << "12,4";
        QTest::newRow("12,04") << 12.04 << "1" << "12,05";
        QTest::newRow("12,96") << 12.96 << "1" << "13";
        QTest::newRow("12,99") << 12.99 << "1" << "13";
        QTest::newRow("12,3") << 12.3 << "1" << "12,3";
        QTest::newRow("12") << 12.0 << "1" << "12";
        QTest::newRow("free") << 0.0 << "1" << "0";
        QTest::newRow("99,99") << 99.99 << "1" << "100";
        QTest::newRow("3 x 0,33") << 0.33 << "3" << "1";
        QTest::newRow("half cent, list price to the cent") << 0.125 << "1" << "0,15";
        QTest::newRow("negative quantity") << 1.23 << "-1" << "-1,25";
        QTest::newRow("negative, one decimal") << 1.2 << "-1" << "-1,2";
        QTest::newRow("negative free") << 0.0 << "-1" << "0";
    }
    // Each row sells one line of Pan; with the discount off, tpagar and ttotal3 show the same
    // rounded figure and the discount stays 0.
    void roundingOfTotals()
    {
        QFETCH(double, price);
        QFETCH(QString, quantity);
        QFETCH(QString, toPay);
        setPrice(kPan, price);
        w->tcant->setText(quantity);
        scan(QString::number(kPan));
        QCOMPARE(w->total_filas, 2);
        QCOMPARE(w->tpagar->text(), toPay);
        QCOMPARE(w->ttotal3->text(), toPay);
        QCOMPARE(w->t_descuento->text(), QStringLiteral("0"));
    }

    // redondeo goes up to a multiple of 0,05 and redondeoABAJO goes down: 12,36 gives 12,4 and
    // 12,35, 0,01 gives 0,05 and 0, while -1,23 gives -1,25 up and -1,2 down. The amounts are
    // parsed with a comma as the decimal mark.
    void roundingTexts_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<double>("up");
        QTest::addColumn<double>("down");
        QTest::newRow("12,31") << "12,31" << 12.35 << 12.30;
        QTest::newRow("12,35") << "12,35" << 12.35 << 12.35;
        QTest::newRow("12,36") << "12,36" << 12.4 << 12.35;
        QTest::newRow("12,04") << "12,04" << 12.05 << 12.0;
        QTest::newRow("12,96") << "12,96" << 13.0 << 12.95;
        QTest::newRow("12,99") << "12,99" << 13.0 << 12.95;
        QTest::newRow("12,3") << "12,3" << 12.3 << 12.3;
        QTest::newRow("12") << "12" << 12.0 << 12.0;
        QTest::newRow("0") << "0" << 0.0 << 0.0;
        QTest::newRow("0,01") << "0,01" << 0.05 << 0.0;
        QTest::newRow("-1,23") << "-1,23" << -1.25 << -1.2;
    }
    void roundingTexts()
    {
        QFETCH(QString, amount);
        QFETCH(double, up);
        QFETCH(double, down);
        QCOMPARE(dravel::redondeo(qvn::parseNumber(amount).value()), up);
        QCOMPARE(dravel::redondeoABAJO(qvn::parseNumber(amount).value()), down);
    }

    // At 1024 pixels wide every figure and title shows whole, a large
    // return's amount included, and the description takes the room left:
    // no part of the grid stays empty.
    void columnsFitTheWindow()
    {
        // 1024 × 700 is the narrowest size this layout is checked at.
        area->resize(1024, 700);
        QTest::keyClick(w->tcodigo, Qt::Key_F5);   // discounts on
        setPrice(kCola, 185.57);
        scan(QString::number(kCola));
        setPrice(kPan, 98765.43);
        // The largest negative 16-bit quantity makes the widest total: 98765,43 × -32768 =
        // -3236345610,24, which the column must still show whole.
        w->tcant->setText(QStringLiteral("-32768"));
        scan(QString::number(kPan));
        QCOMPARE(line(2).at(5), QStringLiteral("-3236345610,24"));
        QCoreApplication::processEvents();
        const QFontMetrics cells(w->Grilla->font());
        const QFontMetrics titles(w->Grilla->horizontalHeader()->font());
        int sum = 0;
        // The description column (1) is skipped in the width checks because it takes whatever room
        // is left; every other column must fit its title plus 8 pixels and each cell plus 6.
        for (int c = 0; c < 6; ++c) {
            const int width = w->Grilla->columnWidth(c);
            sum += width;
            if (c == 1)
                continue;
            QVERIFY2(width >= titles.horizontalAdvance(line(0).at(c)) + 8, qPrintable(line(0).at(c)));
            for (int r = 1; r < w->total_filas; ++r)
                QVERIFY2(width >= cells.horizontalAdvance(line(r).at(c)) + 6, qPrintable(line(r).at(c)));
        }
        QVERIFY(!w->Grilla->horizontalScrollBar()->isVisible());
        // The column widths together must match the viewport within one pixel, so there is neither
        // a scroll bar nor an empty strip.
        QVERIFY2(qAbs(sum - w->Grilla->viewport()->width()) <= 1,
                 qPrintable(QStringLiteral("%1 of %2").arg(sum).arg(w->Grilla->viewport()->width())));
        QVERIFY(w->Grilla->columnWidth(1) >= cells.horizontalAdvance(QStringLiteral("Cola")));
    }

    void discountTotals()
    {
        // Only Cola's category has a discount; Pan's category has 0 %, so the whole discount is
        // Cola's 2.
        QTest::keyClick(w->tcodigo, Qt::Key_F5);
        QTest::keyClick(w->tcodigo, '+');
        scan(QString::number(kCola));   // 2 x 10, 10 %
        scan(QString::number(kPan));    // 1 x 1,99
        QCOMPARE(totals(), QStringList({"3", "22", "2", "20"}));   // 21,99 -> 22; 19,99 -> 20
    }

    // F2 puts the window in search mode for one look-up: the product is shown in the boxes, no
    // line is added, and the mode switches itself off.
    void searchModeShowsWithoutAdding()
    {
        QTest::keyClick(w->tcodigo, Qt::Key_F2);
        QVERIFY(dravel::isOn(w->bbuscar));
        scan(QString::number(kAlternative));
        QCOMPARE(w->total_filas, 1);
        QCOMPARE(w->tproducto->text(), QStringLiteral("Cola"));
        QCOMPARE(w->tpreciou->text(), QStringLiteral("10"));
        QCOMPARE(w->tpreciot->text(), QStringLiteral("10"));
        QCOMPARE(w->tstock->text(), QStringLiteral("50"));
        QCOMPARE(w->tcodigo->text(), QString());
        QVERIFY(!dravel::isOn(w->bbuscar));
        QCOMPARE(totals(), QStringList({"0", "0", "0", "0"}));
        // The next Enter on the empty box is no close: the look-up asks for a code.
        QTest::keyClick(w->tcodigo, Qt::Key_Return);
        QCOMPARE(responder->texts(), QStringList(QStringLiteral("FALTA Codigo de Producto")));
        QCOMPARE(w->tproducto->text(), QString());
        QCOMPARE(w->total_filas, 1);
    }

    // A zero quantity in search mode raises one message, and the look-up shows nothing; the
    // quantity goes back to 1 and the mode goes off.
    void searchModeWithBadQuantity()
    {
        QTest::keyClick(w->tcodigo, Qt::Key_F2);
        w->tcant->setText(QStringLiteral("0"));
        scan(QString::number(kCola));
        QCOMPARE(responder->texts(), QStringList(QStringLiteral("Error numero no valido")));
        QCOMPARE(w->tproducto->text(), QString());
        QCOMPARE(w->tcodigo->text(), QString());
        QVERIFY(!dravel::isOn(w->bbuscar));
        QCOMPARE(w->tcant->text(), QStringLiteral("1"));
        QCOMPARE(w->total_filas, 1);
    }

    // F2 and F3 work from the quantity box as well; F3 switches from search to delete mode, and F2
    // pressed again leaves search off and moves focus to the code box.
    void modeKeysInQuantityBox()
    {
        QTest::keyClick(w->tcant, Qt::Key_F2);
        QVERIFY(dravel::isOn(w->bbuscar));
        QTest::keyClick(w->tcant, Qt::Key_F3);
        QVERIFY(dravel::isOn(w->beliminar));
        QTest::keyClick(w->tcodigo, Qt::Key_F2);
        QVERIFY(!dravel::isOn(w->bbuscar));
        QCOMPARE(QApplication::focusWidget(), w->tcodigo);
    }

    // Each row gives the language, whether a line is scanned first, the text typed, and the
    // message and title expected in the one critical box.
    void badCode_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<bool>("withLine");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        // An empty code box with lines closes the sale, so "empty" starts without lines, and the
        // letters (which empty the box) are typed without the Enter.
        QTest::newRow("letters") << 1 << true << "77a" << "Error, Debe insertar un Numero." << "A T E N C I O N";
        QTest::newRow("letters, English") << 2 << true << "x" << "Error, You must enter e Number."
                                          << "A T T E N T I O N";
        QTest::newRow("empty") << 1 << false << "" << "FALTA Codigo de Producto" << "Ingrese Codigo";
        QTest::newRow("empty, English") << 2 << false << "" << "Error, Missing the Product Code."
                                        << "A T E N T I O N";
        QTest::newRow("unknown") << 1 << true << "123" << "Error, Introduzca un Codigo de Producto valido"
                                 << "A T E N C I O N";
        QTest::newRow("unknown, English") << 2 << true << "123" << "Error, The Product Code is invalid. Try Again"
                                          << "A T E N T I O N";
        // Twenty digits are more than a 64-bit integer holds, yet the window answers with the
        // unknown-code message, not the letters one.
        QTest::newRow("20 digits") << 1 << true << "12345678901234567890"
                                   << "Error, Introduzca un Codigo de Producto valido" << "A T E N C I O N";
    }
    // Whatever the failure, no line is added, the code box is emptied, and the amount to pay stays
    // that of the earlier line (1,99 shown as 2) or 0.
    void badCode()
    {
        QFETCH(int, lang);
        QFETCH(bool, withLine);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, title);
        qvn::session().lang = qint16(lang);
        if (withLine)
            scan(QString::number(kPan));
        responder->clear();
        if (QString(QTest::currentDataTag()).startsWith(QLatin1String("letters")))
            QTest::keyClicks(w->tcodigo, typed);
        else
            scan(typed);
        QCOMPARE(responder->shown().size(), 1);
        QCOMPARE(responder->shown().first().text, message);
        QCOMPARE(responder->shown().first().title, title);
        QCOMPARE(responder->shown().first().icon, qvn::MsgIcon::Critical);
        QCOMPARE(w->total_filas, withLine ? 2 : 1);
        QCOMPARE(w->tcodigo->text(), QString());
        QCOMPARE(w->tpagar->text(), withLine ? QStringLiteral("2") : QStringLiteral("0"));
    }

    // Letters give two messages, the number error first; zero, a fraction and 40000 (beyond 32767)
    // give only the module error raised while adding the line.
    void badQuantity_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QStringList>("messages");
        const QString moduleStart = QStringLiteral("Se Produjo un Error en el Modulo<Ventas.Agregado2>. Descripcion:");
        QTest::newRow("letters") << "a" << QStringList({"Error numero no valido", moduleStart});
        QTest::newRow("zero") << "0" << QStringList({moduleStart});
        QTest::newRow("fraction") << "1,5" << QStringList({moduleStart});
        QTest::newRow("beyond 16 bits") << "40000" << QStringList({moduleStart});
    }
    // The quantity is typed key by key into a cleared box. The failed Cola scan leaves Pan's line
    // and totals as they were and puts the quantity back to 1.
    void badQuantity()
    {
        QFETCH(QString, quantity);
        QFETCH(QStringList, messages);
        scan(QString::number(kPan));
        w->tcant->clear();
        QTest::keyClicks(w->tcant, quantity);
        scan(QString::number(kCola));
        QStringList seen = responder->texts();
        QCOMPARE(seen.size(), messages.size());
        for (int i = 0; i < seen.size(); ++i)
            QVERIFY2(seen.at(i).startsWith(messages.at(i)), qPrintable(seen.at(i)));
        // The last message, whichever row, ends by asking the user to report it.
        QVERIFY(seen.last().endsWith(QStringLiteral(" Comunique este mensaje al Administrador")));
        QCOMPARE(w->total_filas, 2);
        QCOMPARE(totals(), QStringList({"1", "2", "0", "2"}));
        QCOMPARE(w->tcant->text(), QStringLiteral("1"));
    }

    // 32000 + 1000 = 33000 is beyond 32767, so the merge is refused with one error box and the
    // line keeps 32000.
    void mergeBeyond16Bits()
    {
        w->tcant->setText(QStringLiteral("32000"));
        scan(QString::number(kPan));
        w->tcant->setText(QStringLiteral("1000"));
        scan(QString::number(kPan));
        QCOMPARE(responder->shownOf(QStringLiteral("error_box")).size(), 1);
        QCOMPARE(line(1).at(2), QStringLiteral("32000"));
        QCOMPARE(w->total_filas, 2);
    }

    // Two Pan make a line of 2 and a -1 scan merges into it, leaving 1; a second -1 would leave 0
    // units, so it is refused with one error box.
    void returnsByNegativeQuantity()
    {
        scan(QString::number(kPan));
        scan(QString::number(kPan));
        w->tcant->setText(QStringLiteral("-1"));
        scan(QString::number(kPan));
        QCOMPARE(line(1), QStringList({"7790002", "Pan", "1", "1,99", "0", "1,99"}));
        w->tcant->setText(QStringLiteral("-1"));   // would leave a line of no units
        scan(QString::number(kPan));
        QCOMPARE(responder->shownOf(QStringLiteral("error_box")).size(), 1);
        QCOMPARE(line(1).at(2), QStringLiteral("1"));
        QCOMPARE(totals(), QStringList({"1", "2", "0", "2"}));
    }

    // F5 and F1 are set first to show that clearing keeps them. The first question, from F10, is
    // answered No and keeps the line; the second, from the button, is answered Yes and empties the
    // sale.
    void clearAsksFirst()
    {
        QTest::keyClick(w->tcodigo, Qt::Key_F5);
        QTest::keyClick(w->tcodigo, Qt::Key_F1);
        scan(QString::number(kCola));
        responder->answer(qvn::MsgAnswer::No);
        QTest::keyClick(w->tcodigo, Qt::Key_F10);
        QCOMPARE(w->total_filas, 2);
        responder->answer(qvn::MsgAnswer::Yes);
        QTest::mouseClick(w->command1, Qt::LeftButton);
        QCOMPARE(responder->shown().size(), 2);
        for (const Shown &s : responder->shown()) {
            QCOMPARE(s.text, QStringLiteral("Esta seguro que desea borrar los datos de la boleta actual?"));
            QCOMPARE(s.title, QStringLiteral("Atencion esta por borrar la Boleta"));
            QCOMPARE(s.icon, qvn::MsgIcon::Information);
        }
        QCOMPARE(w->total_filas, 1);
        QCOMPARE(w->Grilla->model()->rowCount(), 0);
        QCOMPARE(line(1), QStringList({"", "", "", "", "", ""}));
        QCOMPARE(gridLine(w->Grilla, 0)[0], QStringLiteral("CODIGO"));
        QCOMPARE(totals(), QStringList({"0", "0", "0", "0"}));
        QVERIFY(dravel::isOn(w->descuento));                            // kept
        QCOMPARE(w->bcantidad->text(), QStringLiteral("10 Unidad (F1)"));   // kept
        scan(QString::number(kPan));
        QCOMPARE(line(1).at(0), QStringLiteral("7790002"));
    }

    // In English the key and the button ask two different questions, while in Spanish both ask the
    // same one, as clearAsksFirst checks.
    void clearQuestionInEnglish()
    {
        w->close();   // shows the cash close
        responder->clear();
        qvn::session().lang = 2;
        openWindow();
        QTest::keyClick(w->tcodigo, Qt::Key_F10);
        QTest::mouseClick(w->command1, Qt::LeftButton);
        QCOMPARE(responder->shown().size(), 2);
        QCOMPARE(responder->shown().at(0).text, QStringLiteral("Are you sure to clear this sale?"));
        QCOMPARE(responder->shown().at(0).title, QStringLiteral("A T T E N T I O N"));
        QCOMPARE(responder->shown().at(1).text, QStringLiteral("Are you sure to remove the selected sale?"));
        QCOMPARE(responder->shown().at(1).title, QStringLiteral("Attention, you are going to remove a sale"));
    }

    // Each key is tried with no lines: closing, delete mode, F12, F4, Enter in delete mode and
    // '/'. None of them adds a line or changes the quantity, and delete mode is left off.
    void keysWithoutLines()
    {
        QTest::mouseClick(w->bcerrarventa, Qt::LeftButton);
        QTest::keyClick(w->tcodigo, Qt::Key_F3);
        QTest::keyClick(w->tcodigo, Qt::Key_F12);
        QTest::keyClick(w->tcodigo, Qt::Key_F4);
        QTest::keyClick(w->tcodigo, Qt::Key_Return);   // delete mode, empty code
        QTest::keyClick(w->tcodigo, '/');
        QCOMPARE(w->total_filas, 1);
        QCOMPARE(totals(), QStringList({"0", "0", "0", "0"}));
        QCOMPARE(w->tcant->text(), QStringLiteral("1"));
        QVERIFY(!dravel::isOn(w->beliminar));
    }

    // The fixture's area is deleted so that the window opens in Central's own MDI area through the
    // Ctrl+V menu item. Opening it disables chgusu and sets Central's open flag; a second trigger
    // brings back the same window with its sale; closing Central ends the window and enables
    // chgusu again.
    void openedFromTheMenu()
    {
        delete area;
        area = nullptr;
        w = nullptr;
        Central central;
        central.show();
        QAction *ventas = central.menuItem(QStringLiteral("ventas"));
        QCOMPARE(ventas->shortcut(), QKeySequence(QStringLiteral("Ctrl+V")));
        // Both items are enabled before opening, so the checks that follow show the window itself
        // disabling chgusu and closing it enabling it again.
        central.setItemEnabled(QStringLiteral("archivo"), true);
        central.setItemEnabled(QStringLiteral("chgusu"), true);
        ventas->trigger();
        dravel *first = dravel::instance();
        QVERIFY(first);
        QCOMPARE(first->mdiArea(), central.mdiArea());
        QVERIFY(first->isMaximized());
        QVERIFY(!central.itemEnabled(QStringLiteral("chgusu")));
        QVERIFY(central.dravelOpen);
        first->tcodigo->setText(QString::number(kPan));
        QTest::keyClick(first->tcodigo, Qt::Key_Return);
        ventas->trigger();
        QCOMPARE(dravel::instance(), first);
        QCOMPARE(first->total_filas, 2);   // the sale stays on screen
        QCOMPARE(central.mdiArea()->subWindowList().size(), 1);
        central.close();
        QVERIFY(!dravel::instance());
        QVERIFY(!central.dravelOpen);
        QVERIFY(central.itemEnabled(QStringLiteral("chgusu")));
    }
};

QTEST_MAIN(DravelTest)
#include "dravel_test.moc"
