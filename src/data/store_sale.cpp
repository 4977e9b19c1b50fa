// Storing a sale: the order lines, the stock, the header and the invoice
// row, in one transaction. The statements are prepared once per connection
// and kept; the order lines are written many per statement and the stock of
// all of them is taken down by one, since every statement run and every
// value bound costs time of its own besides the database's work.
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "data/Funciones.h"
#include "db/engine.h"
#include "db/errors.h"
#include "db/server/server_database.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "data/venta.h"
#include "platform/regional.h"

namespace qvn {

namespace {

struct ParsedLine {
    qint64 code = 0;
    qint16 quantity = 0;
    Money charged;          // unit price charged after discount
    Money listPrice;
    Money discount;         // the line's discount
    double cost = 0;        // the product's unit cost, read while storing
};

QString lineText(int row)
{
    return QStringLiteral(" (linea %1)").arg(row);
}

// The line's numbers checked and put in the stored form; false with a
// description.
bool checkLine(const SaleLineValues &line, int row, ParsedLine &out, QString &why)
{
    out.code = line.code;
    const auto quantity16 = toInt16(double(line.quantity));
    if (!quantity16 || *quantity16 != line.quantity) {
        why = QStringLiteral("La cantidad '%1' no es valida.").arg(line.quantity) + lineText(row);
        return false;
    }
    if (line.quantity == 0) {
        why = QStringLiteral("La cantidad del producto %1 es 0.").arg(line.code) + lineText(row);
        return false;
    }
    out.quantity = *quantity16;
    out.charged = line.charged;
    out.listPrice = line.listPrice;
    out.discount = line.discount();
    return true;
}

QString storeErrorText(const QString &description)
{
    return ventasErrorText(QStringLiteral("ProcesoVenta2"), description);
}

// The name of the k-th value of a statement: ":value_0", ":value_1"...
// Values are bound by these names, made once: Qt formats a name for every
// value bound by its position, and it looks every name up by its hash,
// which for a name of fewer than eight characters takes several times as
// long on some processors.
const QString &valueName(int k)
{
    static QStringList names;
    while (names.size() <= k)
        names << QStringLiteral(":value_%1").arg(names.size());
    return names[k];
}

// Each max() is read from its table's index; the server has no max() of two
// values, so the larger of the two is taken by a third max().
Statement orderStatement(QStringLiteral(
    "SELECT coalesce(max(m), 0) FROM (SELECT max(Pedido_ID) AS m FROM Pedido "
    "UNION ALL SELECT max(Pedido_ID) FROM Pedido_historico) AS o"));

// Order lines are written up to this many at a time, by one statement.
constexpr int kLinesPerStatement = 32;

// The statement that writes `count` order lines: the values of line i are
// values 5i to 5i + 4 (code, quantity, unit price charged, list price,
// discount), the order number is value 5 count. Each line takes its cost
// price from its product; a product without a cost price sells at cost 0,
// as the sale window already treats it. A line whose product is gone writes
// nothing. The lines are written in the order given: the listed values are
// read one after the other, each looking up its product. The first row's
// values are cast to the columns' types: the server types the whole list by
// them (values of unknown type would be text there).
QString linesSql(int count)
{
    static const QStringList firstRowTypes{QStringLiteral("BIGINT"), QStringLiteral("BIGINT"),
                                           QStringLiteral("DOUBLE PRECISION"), QStringLiteral("DOUBLE PRECISION"),
                                           QStringLiteral("DOUBLE PRECISION")};
    QString values;
    for (int i = 0; i < count; ++i) {
        values += i ? QStringLiteral(", (") : QStringLiteral("(");
        for (int k = 0; k < 5; ++k) {
            const QString &name = valueName(5 * i + k);
            values += (k ? QStringLiteral(", ") : QString())
                + (i ? name : QStringLiteral("CAST(%1 AS %2)").arg(name, firstRowTypes[k]));
        }
        values += QStringLiteral(", %1)").arg(i);
    }
    // The last column is the line's place: the server may join in any order.
    return QStringLiteral(
               "INSERT INTO Pedido (Pedido_ID, Producto_ID, cantidad, importe, precio_momento, desc_momento, "
               "precio_costo) SELECT %1, p.Producto_ID, v.column2, v.column3, v.column4, v.column5, "
               "COALESCE(p.precio_promo, 0.0) FROM (VALUES %2) AS v CROSS JOIN Productos AS p "
               "WHERE p.Producto_ID = v.column1 ORDER BY v.column6")
        .arg(valueName(5 * count), values);
}

Statement &linesStatement(int count)
{
    static std::vector<std::unique_ptr<Statement>> statements(kLinesPerStatement + 1);
    auto &statement = statements[count];
    if (!statement)
        statement = std::make_unique<Statement>(linesSql(count));
    return *statement;
}

Statement productStatement(QStringLiteral("SELECT 1 FROM Productos WHERE Producto_ID = :value_0"));
// The stock of every line of the order taken down in one statement: each
// product of the order is offered as a product that exists already, so it
// updates the product instead, by the sum of its lines (a product on two
// lines goes down by both, as two updates would take it down; the server
// lets one statement update a row only once). The offered row has only a
// code and a quantity: see the schema's Productos. Only a product that is
// still there is offered: on the server a product deleted by another till
// meanwhile (a delete waits for no write lock) would else come back as a
// row of nothing but a stock.
Statement serverStockStatement(QStringLiteral(
    "INSERT INTO Productos (Producto_ID, cant) SELECT l.Producto_ID, sum(l.cantidad) FROM Pedido AS l "
    "INNER JOIN Productos AS p ON p.Producto_ID = l.Producto_ID "
    "WHERE l.Pedido_ID = :value_0 GROUP BY l.Producto_ID "
    "ON CONFLICT (Producto_ID) DO UPDATE SET cant = COALESCE(Productos.cant, 0) - excluded.cant"));
// On the file the stock goes down line after line, in the sale's order: a
// stock held there as a fraction then ends exactly as separate updates
// would leave it (the server's stocks are whole numbers).
Statement fileStockStatement(QStringLiteral(
    "INSERT INTO Productos (Producto_ID, cant) SELECT Producto_ID, cantidad FROM Pedido WHERE Pedido_ID = :value_0 "
    "ORDER BY rowid ON CONFLICT (Producto_ID) DO UPDATE SET cant = COALESCE(cant, 0) - excluded.cant"));
// The cost prices the order's lines copied, in the sale's order.
Statement costsStatement(
    QStringLiteral("SELECT precio_costo FROM Pedido WHERE Pedido_ID = :value_0 ORDER BY rowid"));
// A product's cost price stored as a number on the order's lines.
Statement lineCostStatement(
    QStringLiteral("UPDATE Pedido SET precio_costo = :value_0 WHERE Pedido_ID = :value_1 AND Producto_ID = :value_2"));
Statement headerStatement(QStringLiteral(
    "INSERT INTO ventas (pedido_id, vendedor_id, fecha_venta, Total_Factura, Total_Costo) "
    "VALUES (:value_0, :value_1, :value_2, :value_3, :value_4)"));
Statement invoiceStatement(
    QStringLiteral("INSERT INTO facturas (venta_id, tipo_imp, num_venta) VALUES (:value_0, 1, :value_1)"));

// The rows of one sale, written inside the caller's transaction. Each step
// returns false once something failed; failure() then holds the message,
// and every statement used is finished, so that none stays open across the
// rollback.
class SaleWriter {
public:
    SaleWriter(QList<ParsedLine> &lines, const QStringList &descriptions)
        : m_lines(lines)
        , m_descriptions(descriptions)
    {
    }

    QString failure() const { return m_failure; }
    bool fail(const QString &message)
    {
        for (QSqlQuery *q : std::as_const(m_used))
            q->finish();
        m_failure = message;
        return false;
    }

    // The next order number.
    bool takeOrder(qint64 &order)
    {
        QSqlQuery *q = get(orderStatement);
        if (!q || !q->exec() || !q->next())
            return refused(q);
        order = static_cast<qint64>(q->value(0).toDouble() + 1);
        q->finish();
        m_order = order;
        return true;
    }

    // The order lines with their cost prices; a missing product stops the
    // sale, named.
    bool writeLines()
    {
        for (int first = 0; first < m_lines.size(); first += kLinesPerStatement) {
            const int count = std::min(kLinesPerStatement, int(m_lines.size()) - first);
            QSqlQuery *q = get(linesStatement(count));
            if (!q)
                return refused(q);
            for (int i = 0; i < count; ++i) {
                const ParsedLine &p = m_lines[first + i];
                q->bindValue(valueName(5 * i), p.code);
                q->bindValue(valueName(5 * i + 1), int(p.quantity));
                q->bindValue(valueName(5 * i + 2), p.charged.toDouble());
                q->bindValue(valueName(5 * i + 3), p.listPrice.toDouble());
                q->bindValue(valueName(5 * i + 4), p.discount.toDouble());
            }
            q->bindValue(valueName(5 * count), m_order);
            if (!q->exec())
                return refused(q);
            const int written = q->numRowsAffected();
            q->finish();
            if (written != count)
                return missingProduct(first, count);
        }
        return true;
    }

    // The stock of every line taken down.
    bool takeStock()
    {
        QSqlQuery *q = get(engine().everyWriteTakesTheLock() ? fileStockStatement : serverStockStatement);
        if (!q)
            return refused(q);
        q->bindValue(valueName(0), m_order);
        if (!q->exec())
            return refused(q);
        q->finish();
        return true;
    }

    // Each line's cost price as its product holds it (a cost that is no
    // number counts as 0). A number is stored as it is; one held as text is
    // stored as its number.
    bool readCosts()
    {
        QSqlQuery *q = get(costsStatement);
        if (!q)
            return refused(q);
        q->bindValue(valueName(0), m_order);
        if (!q->exec())
            return refused(q);
        QList<ParsedLine *> reformed;   // the first line of each such product
        for (ParsedLine &p : m_lines) {
            if (!q->next())
                return refused(q);
            const QVariant cost = q->value(0);
            p.cost = cost.toDouble();
            const bool asItIs = cost.typeId() == QMetaType::Double || cost.typeId() == QMetaType::LongLong
                || cost.typeId() == QMetaType::Int;
            if (!asItIs && std::none_of(reformed.cbegin(), reformed.cend(),
                                        [&p](const ParsedLine *r) { return r->code == p.code; }))
                reformed << &p;
        }
        q->finish();
        if (reformed.isEmpty())
            return true;
        QSqlQuery *fix = get(lineCostStatement);
        if (!fix)
            return refused(fix);
        for (const ParsedLine *p : std::as_const(reformed)) {
            fix->bindValue(valueName(0), p->cost);
            fix->bindValue(valueName(1), m_order);
            fix->bindValue(valueName(2), p->code);
            if (!fix->exec())
                return refused(fix);
            fix->finish();
        }
        return true;
    }

    // The sale's header; its number is the ticket number.
    bool writeHeader(qint64 sellerId, Money total, Money totalCost, qint64 &ticket)
    {
        QSqlQuery *q = get(headerStatement);
        if (!q)
            return refused(q);
        q->bindValue(valueName(0), m_order);
        q->bindValue(valueName(1), sellerId);
        q->bindValue(valueName(2), dbDateTime(QDateTime::currentDateTime()));
        q->bindValue(valueName(3), total.toDouble());
        q->bindValue(valueName(4), totalCost.toDouble());
        if (!q->exec())
            return refused(q);
        ticket = q->lastInsertId().toLongLong();
        q->finish();
        if (ticket <= 0)
            return fail(storeErrorText(QStringLiteral("No se obtuvo el numero de ticket.")));
        return true;
    }

    bool writeInvoice(qint64 ticket)
    {
        QSqlQuery *q = get(invoiceStatement);
        if (!q)
            return refused(q);
        q->bindValue(valueName(0), ticket);
        q->bindValue(valueName(1), numVenta(ticket));
        if (!q->exec())
            return refused(q);
        q->finish();
        return true;
    }

private:
    QSqlQuery *get(Statement &statement)
    {
        const Result<QSqlQuery *> q = statement.prepared();
        if (q)
            m_used << q.value;
        else
            m_error = q.failure;
        return q.value;
    }
    bool refused(const QSqlQuery *q) { return fail(sqlErrorText(q ? failureOf(*q) : m_error)); }

    // Some line of [first, first + count) found no product: the first such
    // line is named.
    bool missingProduct(int first, int count)
    {
        QSqlQuery *q = get(productStatement);
        if (!q)
            return refused(q);
        for (int i = first; i < first + count; ++i) {
            q->bindValue(valueName(0), m_lines[i].code);
            if (!q->exec())
                return refused(q);
            const bool found = q->next();
            q->finish();
            if (!found)
                return fail(storeErrorText(QStringLiteral("El producto %1 (%2) ya no existe.")
                                               .arg(m_lines[i].code)
                                               .arg(m_descriptions.value(i))));
        }
        return fail(storeErrorText(QStringLiteral("No se pudieron guardar las lineas de la venta.")));
    }

    QList<ParsedLine> &m_lines;
    const QStringList &m_descriptions;
    QVariant m_order;
    QList<QSqlQuery *> m_used;
    QString m_error;      // why a statement could not be prepared
    QString m_failure;
};

Result<StoredSale> storeParsed(QList<ParsedLine> &parsed, const QStringList &descriptions, qint64 sellerId);

Result<StoredSale> failed(const QString &message)
{
    return Result<StoredSale>::failed(message);
}

// Everything that can be read wrong is read before anything is written.
Result<StoredSale> checkAndStore(QList<ParsedLine> &parsed, const QStringList &descriptions, const QString &seller)
{
    bool sellerOk = false;
    const qint64 sellerId = seller.trimmed().toLongLong(&sellerOk);
    if (!sellerOk)
        return failed(storeErrorText(QStringLiteral("No hay un usuario registrado para la venta.")));
    // A server connection that was lost is opened again by the sale's
    // transaction.
    if (!databaseOpen() && !serverConnectionLost())
        return failed(storeErrorText(QStringLiteral("No hay una base de datos abierta.")));
    return storeParsed(parsed, descriptions, sellerId);
}

// -- A till that loses the server

// A sale whose COMMIT went with the connection, when whether it landed could
// not be looked up: the next try of the same sale looks first.
struct Unconfirmed {
    QList<ParsedLine> lines;
    qint64 seller = 0;
    StoredSale sale;
};

std::optional<Unconfirmed> &unconfirmed()
{
    static std::optional<Unconfirmed> sale;
    return sale;
}

bool sameSale(const Unconfirmed &earlier, const QList<ParsedLine> &lines, qint64 seller)
{
    return earlier.seller == seller
        && std::equal(earlier.lines.cbegin(), earlier.lines.cend(), lines.cbegin(), lines.cend(),
                      [](const ParsedLine &a, const ParsedLine &b) {
                          return a.code == b.code && a.quantity == b.quantity && a.charged == b.charged
                              && a.listPrice == b.listPrice;
                      });
}

// Whether a sale's ticket is in the database: its invoice row is written in
// the same transaction and neither a close nor a cancellation removes it.
Result<bool> ticketLanded(qint64 ticket)
{
    QSqlQuery q = Statement::run(QStringLiteral("SELECT count(*) FROM facturas WHERE venta_id = ?"), {ticket});
    if (!q.isActive() || !q.next())
        return Result<bool>::failed(failureOf(q));
    return q.value(0).toLongLong() > 0;
}

// The failure of a sale whose connection to the server was lost.
Result<StoredSale> lostConnection(const QString &reason, bool perhapsStored)
{
    StoredSale partial;
    partial.connectionLost = reason;
    partial.perhapsStored = perhapsStored;
    return Result<StoredSale>::failed(
        connectionLostText(reason)
            + (perhapsStored ? inLanguage(QStringLiteral(" No se sabe si la venta se guardo."),
                                          QStringLiteral(" Whether the sale was stored is not known."))
                             : inLanguage(QStringLiteral(" La venta no se guardo."),
                                          QStringLiteral(" The sale was not stored."))),
        partial);
}

// The COMMIT went with the connection: on a new connection, whether the
// sale landed. Never a success that is not known to be one.
Result<StoredSale> confirmAfterLoss(const QList<ParsedLine> &parsed, qint64 sellerId, const StoredSale &sale,
                                    const QString &reason)
{
    if (reconnectServer()) {
        if (const Result<bool> landed = ticketLanded(sale.ticket)) {
            if (*landed)
                return sale;
            return lostConnection(reason, false);
        }
    }
    unconfirmed() = Unconfirmed{parsed, sellerId, sale};
    return lostConnection(reason, true);
}

Result<StoredSale> storeParsed(QList<ParsedLine> &parsed, const QStringList &descriptions, qint64 sellerId)
{
    StoredSale result;
    SaleWriter writer(parsed, descriptions);
    bool stored = false;
    bool lost = false;
    bool unknown = false;
    QString lossReason;
    {
        Transaction transaction;
        stored = [&]() -> bool {
            if (!transaction.started()) {
                lost = transaction.connectionLost();
                return writer.fail(lost ? transaction.errorText() : sqlErrorText(transaction.errorText()));
            }
            // An earlier try of this sale whose COMMIT was cut off: if it
            // landed, it is the stored sale, and it is not stored again.
            if (std::optional<Unconfirmed> earlier = std::exchange(unconfirmed(), std::nullopt)) {
                if (sameSale(*earlier, parsed, sellerId)) {
                    const Result<bool> landed = ticketLanded(earlier->sale.ticket);
                    if (!landed) {
                        unconfirmed() = std::move(earlier);
                        return writer.fail(sqlErrorText(landed.failure));
                    }
                    if (*landed) {
                        result = earlier->sale;
                        return true;
                    }
                }
            }
            qint64 order = 0;
            if (!writer.takeOrder(order) || !writer.writeLines() || !writer.takeStock() || !writer.readCosts())
                return false;
            // Total_Factura is the sum of the lines' amounts, before the
            // rounding up to 5 cents, so the sales list, the reports and the
            // cash close (which add up lines) agree with it. A line's cost is
            // its quantity times the unit cost, to the cent.
            Money total;
            Money totalCost;
            for (const ParsedLine &p : std::as_const(parsed)) {
                total += p.charged * p.quantity;
                totalCost += Money::fromAmount(p.quantity * p.cost);
            }
            qint64 ticket = 0;
            if (!writer.writeHeader(sellerId, total, totalCost, ticket) || !writer.writeInvoice(ticket))
                return false;
            result.order = order;
            result.ticket = ticket;
            result.total = total;
            result.cost = totalCost;
            if (!transaction.commit()) {
                lost = transaction.connectionLost();
                unknown = transaction.outcomeUnknown();
                return writer.fail(lost ? transaction.errorText() : sqlErrorText(transaction.errorText()));
            }
            return true;
        }();
        // A statement that failed as the connection went.
        if (!stored && !lost)
            lost = serverConnectionLost();
        if (lost)
            lossReason = connectionLossReason();
    }
    if (!stored) {
        // Rolled back by now: the message is shown with the database as it was.
        Statement::forgetPrepared();
        if (unknown)
            return confirmAfterLoss(parsed, sellerId, result, lossReason);
        if (lost)
            return lostConnection(lossReason, false);
        return failed(writer.failure());
    }
    return result;
}

}  // namespace

Result<StoredSale> data::storeSale(const QList<SaleLineValues> &lines, const QString &seller)
{
    if (lines.isEmpty())
        return failed(storeErrorText(QStringLiteral("La venta no tiene productos.")));
    bool sellerOk = false;
    seller.trimmed().toLongLong(&sellerOk);
    if (!sellerOk)
        return failed(storeErrorText(QStringLiteral("No hay un usuario registrado para la venta.")));
    QList<ParsedLine> parsed;
    QStringList descriptions;
    parsed.reserve(lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        ParsedLine p;
        QString why;
        if (!checkLine(lines[i], i + 1, p, why))
            return failed(storeErrorText(why));
        parsed << p;
        descriptions << lines[i].description;
    }
    return checkAndStore(parsed, descriptions, seller);
}

}  // namespace qvn
