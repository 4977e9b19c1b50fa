// One price for one product: a list price with more than two decimals (the
// mass price change keeps them) is shown to the cent, half away from zero,
// as the till charges it, in every window that shows it: the product
// window's box and list, the stock intake, the price change window, the
// name search, the stock list and the sale window's line.
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>

#include "merchandise/Agregar_Productos.h"
#include "merchandise/Aumento_Precios.h"
#include "merchandise/Ingreso_Merca.h"
#include "merchandise/merchandise_test.h"
#include "reports/listado_productos.h"
#include "reports/report_grid.h"
#include "sale/buscaNombres.h"
#include "sale/dravel.h"
#include "support/sale_window.h"
#include "support/workspace.h"

using namespace qvn::test;

namespace {

constexpr qint64 kCode = 7790001000012;

// The row of the product in a list model, by the code in column 0.
int rowOf(const QAbstractItemModel *m, qint64 code)
{
    while (m->canFetchMore(QModelIndex()))
        const_cast<QAbstractItemModel *>(m)->fetchMore(QModelIndex());
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 0).data().toString() == QString::number(code))
            return r;
    return -1;
}

QString priceIn(const QAbstractItemModel *m, qint64 code)
{
    const int r = rowOf(m, code);
    return r < 0 ? QStringLiteral("(not listed)") : m->index(r, 2).data().toString();
}

}  // namespace

class ListPriceTest : public MerchandiseTest {
    Q_OBJECT

    int m_almacen = 0;

    // The product's list price as each window shows it, in this order: the
    // product window's price box and list, the stock intake, the price
    // change window, the name search, the stock list and a line of the sale
    // window.
    QStringList shownPrices(qint64 code)
    {
        QStringList out;
        area = showWorkspace();
        if (!area)
            return {QStringLiteral("no workspace")};
        Agregar_Productos *product = Agregar_Productos::open(area);
        product->tcodigo->setText(QString::number(code));
        QTest::keyClick(product->tcodigo, Qt::Key_Return);
        out << product->tprecio->text() << priceIn(product->Adodc1, code);
        delete product;

        Ingreso_Merca *intake = Ingreso_Merca::open(area);
        intake->tcodigo1->setFocus();
        typeHere(QString::number(code), true);
        out << intake->tprecio_uni->text();
        delete intake;

        {
            Aumento_Precios change;
            out << priceIn(change.Adodc1, code);
        }

        buscaNombres *search = buscaNombres::open();
        out << priceIn(search->Adodc1, code);
        search->close();

        listado_productos *list = listado_productos::open(area);
        const int row = rowOf(list->DataGrid1->model(), code);
        out << (row < 0 ? QStringLiteral("(not listed)") : list->DataGrid1->text(row, 2));
        delete area;
        area = nullptr;

        dravel *sale = openSaleWindow(area);
        if (!sale)
            return out << QStringLiteral("no sale window");
        scan(sale, QString::number(code));
        out << gridLine(sale->Grilla, 1).value(3);
        delete area;
        area = nullptr;
        return out;
    }

private slots:
    void init()
    {
        start(1);
        qvn::session().cant_por = 5;
        m_almacen = addCategory(QStringLiteral("Almacen"), 0);
    }
    void cleanup()
    {
        if (buscaNombres::instance())
            delete buscaNombres::instance();
        finish();
    }

    void everyWindowShowsThePriceCharged_data()
    {
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("1,375 (1,25 raised 10 %)") << 1.375 << "1,38";
        QTest::newRow("4,895 (4,45 raised 10 %)") << 4.895 << "4,9";
        QTest::newRow("0,615, stored a hair below the half") << 0.615 << "0,62";
        QTest::newRow("2,115") << 2.115 << "2,12";
        QTest::newRow("0,8075 (0,95 lowered 15 %)") << 0.8075 << "0,81";
        QTest::newRow("to the cent already") << 12.5 << "12,5";
    }
    void everyWindowShowsThePriceCharged()
    {
        QFETCH(double, stored);
        QFETCH(QString, shown);
        addProduct(kCode, QStringLiteral("Pan"), stored, m_almacen, 10);
        QCOMPARE(shownPrices(kCode), QStringList(7, shown));
        // Shown, not stored: the table keeps the price's decimals.
        QCOMPARE(value(QStringLiteral("SELECT precio FROM Productos WHERE Producto_ID = ?"), {kCode}).toDouble(),
                 stored);
    }

    // A new user's road: +10 % on every price, then every window shows the
    // one price the till charges; saving the product stores it to the cent.
    void aRaisedPriceIsOnePriceEverywhere()
    {
        addProduct(kCode, QStringLiteral("Pan"), 4.45, m_almacen, 10);
        {
            Aumento_Precios change;
            change.show();
            QVERIFY(QTest::qWaitForWindowActive(&change));
            change.tnuevo_precio->setFocus();
            QTest::keyClicks(change.tnuevo_precio, QStringLiteral("10"));
            responder->answer(qvn::MsgAnswer::Yes);
            change.b_requerir->click();
        }
        QCOMPARE(value(QStringLiteral("SELECT precio FROM Productos WHERE Producto_ID = ?"), {kCode}).toDouble(), 4.895);
        QCOMPARE(shownPrices(kCode), QStringList(7, QStringLiteral("4,9")));

        area = showWorkspace();
        QVERIFY(area);
        Agregar_Productos *product = Agregar_Productos::open(area);
        product->tcodigo->setText(QString::number(kCode));
        QTest::keyClick(product->tcodigo, Qt::Key_Return);
        responder->answer(qvn::MsgAnswer::Yes);
        product->bagregar->click();
        QCOMPARE(value(QStringLiteral("SELECT precio FROM Productos WHERE Producto_ID = ?"), {kCode}).toDouble(), 4.9);
    }
};

QTEST_MAIN(ListPriceTest)
#include "list_price_test.moc"
