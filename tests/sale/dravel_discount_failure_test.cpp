// A scan whose product or category discount cannot be read sells nothing
// (never at full price): the clerk reads why, once, and no line is added.
// A category that no longer exists is no failure: no discount.
#include <QLineEdit>
#include <QMdiArea>
#include <QTest>

#include "data/session.h"
#include "platform/flexgrid.h"
#include "sale/dravel.h"
#include "support/fixture.h"
#include "support/responder.h"
#include "support/sale_window.h"
#include "support/window_test.h"

using namespace qvn::test;

namespace {
const qint64 kCola = 7790001;
}

class DravelDiscountFailureTest : public WindowTest {
    Q_OBJECT
private:
    dravel *w = nullptr;

private slots:
    void init()
    {
        start(1);
        addProduct(kCola, QStringLiteral("Cola"), 10, addCategory(QStringLiteral("Bebidas"), 10), 50);
        w = openSaleWindow(area);
        QVERIFY(w);
        QTest::keyClick(w->tcodigo, Qt::Key_F5);
        QVERIFY(dravel::isOn(w->descuento));
    }
    void cleanup() { finish(); }

    void unreadableDiscountAddsNoLine()
    {
        scan(w, QString::number(kCola));
        QCOMPARE(gridLine(w->Grilla, 1).value(4), QStringLiteral("1"));   // 10 % of 10
        responder->clear();

        exec(QStringLiteral("ALTER TABLE Rubros RENAME COLUMN descuento TO rebaja"));
        scan(w, QString::number(kCola));

        QCOMPARE(responder->shownOf(QStringLiteral("error_box")).size(), 1);
        const QString shown = responder->shown().first().text;
        QVERIFY2(shown.startsWith(QStringLiteral("Se Produjo un Error en el Modulo<Ventas.MuestroProducto>.")),
                 qPrintable(shown));
        QVERIFY2(shown.contains(onTestServer() ? QStringLiteral("column \"descuento\" does not exist")
                                               : QStringLiteral("no such column: descuento")),
                 qPrintable(shown));
        QCOMPARE(w->total_filas, 2);   // still the one line of the first scan
        QCOMPARE(gridLine(w->Grilla, 1).value(2), QStringLiteral("1"));
        QCOMPARE(saleTotals(w), (QStringList{"1", "10", "1", "9"}));
    }

    // A category deleted since is no failure: its products sell at their
    // list price, the discount switch on.
    void productOfADeletedCategorySellsAtListPrice()
    {
        exec(QStringLiteral("DELETE FROM Rubros"));
        scan(w, QString::number(kCola));

        QVERIFY(responder->shown().isEmpty());
        QCOMPARE(gridLine(w->Grilla, 1).value(4), QStringLiteral("0"));
        QCOMPARE(saleTotals(w), (QStringList{"1", "10", "0", "10"}));
    }

    // The product's look-up fails: its message alone, not also the one for
    // an unknown code.
    void unreadableProductAddsNoLine()
    {
        scan(w, QString::number(kCola));
        responder->clear();

        exec(QStringLiteral("ALTER TABLE Productos RENAME COLUMN cant TO existencia"));
        scan(w, QString::number(kCola));

        QCOMPARE(responder->shown().size(), 1);
        const QString shown = responder->shownOf(QStringLiteral("error_box")).value(0).text;
        QVERIFY2(shown.startsWith(QStringLiteral("Se produjo el siguiente error: ")), qPrintable(shown));
        QVERIFY2(shown.contains(onTestServer() ? QStringLiteral("column \"cant\" does not exist")
                                               : QStringLiteral("no such column: cant")),
                 qPrintable(shown));
        QCOMPARE(w->total_filas, 2);   // still the one line of the first scan
        QCOMPARE(gridLine(w->Grilla, 1).value(2), QStringLiteral("1"));
    }
};

QTEST_MAIN(DravelDiscountFailureTest)
#include "dravel_discount_failure_test.moc"
