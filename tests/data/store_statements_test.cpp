// What a stored sale leaves in the database, column by column and to the
// last bit: the stock, the order lines, the header, the invoice row and the
// figures handed back, each worked out here from the sale's own numbers.
// Also: a product gone before the store stops the sale and leaves nothing,
// and another till's write lock is waited for with the wait shown.
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "data/Funciones.h"
#include "db/errors.h"
#include "widgets/venta.h"
#include "db/wait_indicator.h"
#include "widgets/error_box.h"
#include "support/fixture.h"
#include "support/stored_text.h"
#include "support/other_till.h"
#include "support/responder.h"

using qvn::SaleLineValues;
using qvn::test::cellsOf;
using qvn::test::exec;
using qvn::test::value;

namespace {

// A product as the store finds it: its stock and cost price as stored
// (a null QVariant for none, a double for a fractional stock, a text for a
// cost that is no number).
struct Product {
    qint64 code;
    QVariant stock;
    QVariant cost;
};
using Products = QList<Product>;
using Lines = QList<SaleLineValues>;

constexpr qint64 kArchivedOrder = 41;    // the largest order number so far
constexpr qint64 kLastTicket = 6;        // the largest ticket number so far


// A value with its storage type, exact: "integer:5", "real:0.30000000000000004", "null".
QString typed(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("null");
    if (v.typeId() == QMetaType::Double)
        return QStringLiteral("real:") + QString::number(v.toDouble(), 'g', 17);
    // (The server's driver reads a whole number that is not negative as unsigned.)
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::ULongLong)
        return QStringLiteral("integer:") + QString::number(v.toLongLong());
    return QStringLiteral("text:") + v.toString();
}

QString typedReal(double v)
{
    return typed(QVariant(v));
}

QString typedInt(qint64 v)
{
    return typed(QVariant(v));
}

// The product's stock after the lines, taken off line by line.
QString stockAfter(const Product &p, const Lines &lines)
{
    if (p.stock.typeId() == QMetaType::Double) {
        double stock = p.stock.toDouble();
        for (const SaleLineValues &l : lines)
            if (l.code == p.code)
                stock -= l.quantity;
        return typedReal(stock);
    }
    qint64 stock = p.stock.isNull() ? 0 : p.stock.toLongLong();
    for (const SaleLineValues &l : lines)
        if (l.code == p.code)
            stock -= static_cast<qint64>(l.quantity);
    return typedInt(stock);
}

// The cost price the sale counts: none, or no number, counts as 0.
double costOf(const Product &p)
{
    return p.cost.typeId() == QMetaType::Double ? p.cost.toDouble() : 0.0;
}

const Product &productOf(const Products &products, qint64 code)
{
    for (const Product &p : products)
        if (p.code == code)
            return p;
    static const Product none{0, {}, {}};
    return none;
}

// Whether a product holds a value of another type than its column's: a
// stock that is no whole number, a cost that is no number. Only the file
// stores such a value; a server's column holds its own type alone.
bool heldOnlyByTheFile(const Products &products)
{
    return std::any_of(products.cbegin(), products.cend(), [](const Product &p) {
        return (p.stock.typeId() == QMetaType::Double && p.stock.toDouble() != std::trunc(p.stock.toDouble()))
            || p.cost.typeId() == QMetaType::QString;
    });
}

void addProducts(const Products &products)
{
    const int category = qvn::test::addCategory(QStringLiteral("Almacen"), 10);
    for (const Product &p : products) {
        qvn::test::addProduct(p.code, QStringLiteral("Producto %1").arg(p.code), 10, category, 0, 0);
        exec(QStringLiteral("UPDATE Productos SET cant = ?, precio_promo = ? WHERE Producto_ID = ?"),
             {p.stock, p.cost, p.code});
    }
}

// A line of a product at a list price less a discount percentage.
SaleLineValues line(qint64 code, qint64 quantity, double price, int percent)
{
    const qvn::Money list = qvn::Money::fromAmount(price);
    return SaleLineValues{code, QStringLiteral("Producto %1").arg(code), quantity, list,
                          qvn::chargedPrice(list, percent)};
}

}  // namespace

Q_DECLARE_METATYPE(Products)
Q_DECLARE_METATYPE(Lines)

class StoreStatementsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<qvn::test::Environment> m_env;
    std::unique_ptr<qvn::test::Responder> m_responder;

private slots:
    void init()
    {
        m_env = std::make_unique<qvn::test::Environment>();
        m_env->freshDatabase();
        m_responder = std::make_unique<qvn::test::Responder>();
        qvn::setErrorReporter([](const QString &m) { error_box::mostrar(m); });
        // Earlier sales: an archived order and a ticket number already used.
        exec(QStringLiteral("INSERT INTO Pedido_historico (Pedido_ID, Producto_ID, cantidad) VALUES (?, 1, 1)"),
             {kArchivedOrder});
        exec(QStringLiteral("INSERT INTO ventas (venta_id, pedido_id, vendedor_id) VALUES (?, ?, 1)"),
             {kLastTicket, kArchivedOrder});
        exec(QStringLiteral("DELETE FROM ventas"));
    }
    void cleanup()
    {
        qvn::setErrorReporter({});
        qvn::setWaitIndicator({});
        m_responder.reset();
        m_env.reset();
    }

    void storedRows_data()
    {
        QTest::addColumn<Products>("products");
        QTest::addColumn<Lines>("lines");
        const double tooManyDigits = 0.1 + 0.2;   // 0.30000000000000004
        QTest::newRow("one line") << Products{{7790001, 3, 6.5}} << Lines{line(7790001, 1, 10, 0)};
        // The same product twice, with a stock that is no whole number: the
        // stock goes down line by line (7.7 + 2 - 4 is 5.699999999999999).
        QTest::newRow("same product twice")
            << Products{{7790001, 7.7, 6.5}, {7790002, 50, 0.8}}
            << Lines{line(7790001, -2, 10, 0), line(7790002, 3, 1.99, 10), line(7790001, 4, 10, 15)};
        QTest::newRow("costs: none, too many digits, a third, no number")
            << Products{{7790011, QVariant(), QVariant()},
                        {7790012, 5, tooManyDigits},
                        {7790013, 9, 1.0 / 3},
                        {7790014, 2, QStringLiteral("sin costo")}}
            << Lines{line(7790011, 2, 1.99, 0), line(7790012, 3, 10.0 / 3, 0), line(7790013, 1, 0.7, 10),
                     line(7790014, 7, 2.1, 10)};
        // The same, with values every engine's columns hold.
        QTest::newRow("same product twice, whole stocks")
            << Products{{7790001, 7, 6.5}, {7790002, 50, 0.8}}
            << Lines{line(7790001, -2, 10, 0), line(7790002, 3, 1.99, 10), line(7790001, 4, 10, 15)};
        QTest::newRow("costs: none, too many digits, a third")
            << Products{{7790011, QVariant(), QVariant()}, {7790012, 5, tooManyDigits}, {7790013, 9, 1.0 / 3}}
            << Lines{line(7790011, 2, 1.99, 0), line(7790012, 3, 10.0 / 3, 0), line(7790013, 1, 0.7, 10)};
        QTest::newRow("a return: negative quantity")
            << Products{{7790021, 5, 2.2}, {7790022, QVariant(), 1e-7}}
            << Lines{line(7790021, -1, 3.3, 0), line(7790022, -3, 0.1, 10)};
        Lines many;
        Products catalogue;
        for (int i = 0; i < 25; ++i) {
            catalogue << Product{7791000 + i, 100 + i, 0.01 * (i + 1)};
            many << line(7791000 + (i * 7) % 25, 1 + i % 4, 0.1 * (i + 3), i % 4 * 11);
        }
        QTest::newRow("25 lines") << catalogue << many;
        // More lines than one statement writes; one product on lines 3 and 38.
        many.clear();
        catalogue.clear();
        for (int i = 0; i < 40; ++i) {
            catalogue << Product{7792000 + i, i % 3 ? QVariant(50) : QVariant(2.5 + i), 0.3 * i};
            many << line(7792000 + (i == 37 ? 3 : i), i % 5 - 2 ? i % 5 - 2 : 7, 1.1 * (i + 1), i % 3 * 5);
        }
        QTest::newRow("40 lines") << catalogue << many;
        for (Product &p : catalogue)
            p.stock = 50;
        QTest::newRow("40 lines, whole stocks") << catalogue << many;
    }
    void storedRows()
    {
        QFETCH(Products, products);
        QFETCH(Lines, lines);
        if (qvn::test::onTestServer() && heldOnlyByTheFile(products))
            QSKIP("a value of another type than its column's: only the file's columns hold one");
        addProducts(products);
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);

        const qvn::Result<qvn::StoredSale> sale = qvn::storeSale(lines, QStringLiteral("1"));
        QVERIFY2(sale.ok(), qPrintable(sale.failure));
        QVERIFY(m_responder->shown().isEmpty());

        const qint64 order = kArchivedOrder + 1;
        const qint64 ticket = kLastTicket + 1;
        QCOMPARE(sale->order, order);
        QCOMPARE(sale->ticket, ticket);

        // The order lines, in the sale's order, and the totals.
        QList<QStringList> expectedLines;
        // Amounts in cents; a line's cost to the cent.
        qvn::Money total, totalCost;
        for (const SaleLineValues &l : lines) {
            const double cost = costOf(productOf(products, l.code));
            total += l.total();
            totalCost += qvn::Money::fromAmount(l.quantity * cost);
            expectedLines << QStringList{typedInt(order),
                                         typedInt(l.code),
                                         QStringLiteral("null"),
                                         typedInt(l.quantity),
                                         typedReal(l.charged.toDouble()),
                                         typedReal(l.listPrice.toDouble()),
                                         typedReal(l.discount().toDouble()),
                                         typedReal(cost)};
        }
        QCOMPARE(cellsOf(QStringLiteral("SELECT Pedido_ID, Producto_ID, Lote_ID, cantidad, importe, precio_momento, "
                                     "desc_momento, precio_costo FROM Pedido ORDER BY rowid"), {}, typed),
                 expectedLines);
        QCOMPARE(sale->total, total);
        QCOMPARE(sale->cost, totalCost);

        const QList<QStringList> header = cellsOf(QStringLiteral(
            "SELECT venta_id, pedido_id, vendedor_id, Total_Factura, Total_Costo, fecha_venta FROM ventas"), {}, typed);
        QCOMPARE(header.size(), 1);
        QCOMPARE(header[0].mid(0, 5), (QStringList{typedInt(ticket), typedInt(order), typedInt(1),
                                                   typedReal(total.toDouble()), typedReal(totalCost.toDouble())}));
        const QDateTime when = QDateTime::fromString(header[0][5].mid(5), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QVERIFY2(when.isValid() && when >= before && when <= QDateTime::currentDateTime().addSecs(1),
                 qPrintable(header[0][5]));

        const QString number = QStringLiteral("text:%1").arg(ticket, 6, 10, QLatin1Char('0'));
        const QString null = QStringLiteral("null");
        QCOMPARE(cellsOf(QStringLiteral(
                     "SELECT venta_id, tipo_imp, num_venta, razon_social, domicilio, cuit FROM facturas"), {}, typed),
                 (QList<QStringList>{{typedInt(ticket), typedInt(1), number, null, null, null}}));

        // Every product's stock, sold or not.
        for (const Product &p : products)
            QCOMPARE(typed(value(QStringLiteral("SELECT cant FROM Productos WHERE Producto_ID = ?"), {p.code})),
                     stockAfter(p, lines));
    }

    // A product deleted after it was scanned: the sale stops with the
    // product named, and nothing of it stays, not even the lines before it.
    void productGone_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("gone");   // the line (from 0) whose product is deleted
        QTest::newRow("second of three") << 3 << 1;
        QTest::newRow("first of one") << 1 << 0;
        QTest::newRow("line 36 of 40") << 40 << 35;
    }
    void productGone()
    {
        QFETCH(int, lines);
        QFETCH(int, gone);
        Products products;
        Lines sale;
        for (int i = 0; i < lines; ++i) {
            products << Product{7790001 + i, 3 + i, 6.5};
            sale << line(7790001 + i, 1 + i % 2, 10, 0);
        }
        addProducts(products);
        sale[gone].description = QStringLiteral("Chicle");
        exec(QStringLiteral("DELETE FROM Productos WHERE Producto_ID = ?"), {sale[gone].code});
        const QStringList before = qvn::test::snapshot();
        const qvn::Result<qvn::StoredSale> stored = qvn::storeSale(sale, QStringLiteral("1"));
        QVERIFY(!stored.ok());
        QCOMPARE(m_responder->shown().size(), 1);
        const QString text = m_responder->shown().first().text;
        const QString named = QStringLiteral("El producto %1 (Chicle) ya no existe.").arg(sale[gone].code);
        QVERIFY2(text.contains(named), qPrintable(text));
        QCOMPARE(stored.failure, text);
        QCOMPARE(qvn::test::snapshot(), before);

        // The next sale stores as if the failed one never happened.
        addProducts({{7799999, 5, 1.0}});
        const qvn::Result<qvn::StoredSale> next = qvn::storeSale({line(7799999, 1, 2, 0)}, QStringLiteral("1"));
        QVERIFY2(next.ok(), qPrintable(next.failure));
        QCOMPARE(next->order, kArchivedOrder + 1);
        QCOMPARE(next->ticket, kLastTicket + 1);
        QCOMPARE(qvn::test::countRows(QStringLiteral("Pedido")), 1);
    }

    // Another till holds the write lock for a moment: the sale waits with
    // the wait shown, then stores; the wait is over when the store returns.
    void otherTillWriting()
    {
        addProducts({{7790001, 3, 6.5}});
        QList<bool> calls;
        qvn::setWaitIndicator([&calls](bool waiting) { calls << waiting; });
        qvn::test::OtherTill other(m_env->databasePath(), 400);
        const qvn::Result<qvn::StoredSale> sale = qvn::storeSale({line(7790001, 2, 10, 0)}, QStringLiteral("1"));
        QCOMPARE(calls, (QList<bool>{true, false}));
        other.done();
        QVERIFY2(sale.ok(), qPrintable(sale.failure));
        QCOMPARE(value(QStringLiteral("SELECT cant FROM Productos WHERE Producto_ID = 7790001")).toInt(), 1);
        QCOMPARE(qvn::test::countRows(QStringLiteral("Pedido")), 1);
        QCOMPARE(qvn::test::countRows(QStringLiteral("ventas")), 1);
        QVERIFY(m_responder->shown().isEmpty());
    }
};

QTEST_MAIN(StoreStatementsTest)
#include "store_statements_test.moc"
