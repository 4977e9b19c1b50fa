#include "data/venta.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>
#include <limits>

#include "data/Funciones.h"
#include "data/errors.h"
#include "data/transaction.h"
#include "platform/regional.h"

std::vector<TicketLinea> g_ticket(301);

void LimpioTicket()
{
    g_ticket.resize(301);
    for (std::size_t i = 1; i < g_ticket.size(); ++i)
        g_ticket[i] = TicketLinea{};
}

namespace {

// The largest value of a column, 0 for an empty table; false when the query fails.
bool readMax(const QString &sql, double &out, QString *error)
{
    QSqlQuery q = qvn::runQuery(sql);
    if (!q.isActive() || !q.next()) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    out = q.value(0).isNull() ? 0.0 : q.value(0).toDouble();
    return true;
}

}  // namespace

double maxPedido(QString *error)
{
    double a = 0;
    double b = 0;
    if (!readMax(QStringLiteral("SELECT max(Pedido_ID) FROM Pedido"), a, error)
        || !readMax(QStringLiteral("SELECT max(Pedido_ID) FROM Pedido_historico"), b, error))
        return 0;
    return a >= b ? a + 1 : b + 1;
}

double MAX_venta()
{
    QSqlQuery q = qvn::runQuery(QStringLiteral("SELECT max(venta_id) FROM ventas"));
    if (!q.isActive() || !q.next()) {
        qvn::reportError(qvn::functionErrorText(QStringLiteral("MAX_venta")));
        return 0;
    }
    return q.value(0).isNull() ? 1.0 : q.value(0).toDouble() + 1;
}

double VentaDePedido(double pedido)
{
    QSqlQuery q = qvn::runQuery(QStringLiteral("SELECT venta_id FROM ventas WHERE pedido_id = ? ORDER BY venta_id"),
                                {pedido});
    if (!q.isActive() || !q.next()) {
        qvn::reportError(qvn::functionErrorText(QStringLiteral("Ventas")));
        return 0;
    }
    return q.value(0).toDouble();
}

double PrecioCosto(double productoId, bool *ok)
{
    if (ok)
        *ok = false;
    QSqlQuery q = qvn::runQuery(QStringLiteral("SELECT precio_promo FROM Productos WHERE Producto_ID = ?"),
                                {static_cast<qint64>(productoId)});
    if (!q.isActive())
        return 0;
    if (!q.next()) {
        if (ok)
            *ok = true;
        return 0;
    }
    if (q.value(0).isNull())
        return 0;
    if (ok)
        *ok = true;
    return q.value(0).toDouble();
}

void Ventas(qint16 ticket, qint16 &pedido, qint16 &vendedor, QString &fecha)
{
    auto fail = [] { qvn::reportError(qvn::functionErrorText(QStringLiteral("Ventas"))); };
    QSqlQuery q = qvn::runQuery(QStringLiteral("SELECT * FROM ventas WHERE venta_id = ?"), {ticket});
    if (!q.isActive() || !q.next())
        return fail();
    const auto order = qvn::toInt16(q.value(1).toDouble());
    if (!order)
        return fail();
    pedido = *order;
    const auto seller = qvn::toInt16(q.value(2).toDouble());
    if (!seller)
        return fail();
    vendedor = *seller;
    fecha = q.value(3).toString();
}

namespace qvn {

QString numVenta(qint64 ticket)
{
    if (ticket < 1 || ticket > 999999)
        return QString();
    return QStringLiteral("%1").arg(ticket, 6, 10, QLatin1Char('0'));
}

namespace {

// A number as the sale stores it: its general text form (15 significant
// digits) read back, so that 0.1 + 0.2 is stored as 0,3.
double general(double value)
{
    return parseNumber(numberText(value)).value_or(value);
}

struct ParsedLine {
    qint64 code = 0;
    qint16 quantity = 0;
    double charged = 0;     // unit price charged after discount
    double listPrice = 0;
    double discount = 0;
};

bool parseCode(const QString &text, qint64 &code)
{
    bool ok = false;
    code = text.trimmed().toLongLong(&ok);
    if (ok)
        return true;
    const auto n = parseNumber(text);
    if (!n || *n != std::floor(*n) || std::fabs(*n) > 9.0e18)
        return false;
    code = static_cast<qint64>(*n);
    return true;
}

// Reads the cells of line `row` (1 for the first line); false with a description.
bool parseLine(const SaleLine &line, int row, ParsedLine &out, QString &why)
{
    const QString at = QStringLiteral(" (linea %1)").arg(row);
    if (!parseCode(line.code, out.code)) {
        why = QStringLiteral("El codigo de producto '%1' no es valido.").arg(line.code) + at;
        return false;
    }
    const auto quantity = parseNumber(line.quantity);
    const auto quantity16 = quantity ? toInt16(*quantity) : std::nullopt;
    if (!quantity16) {
        why = QStringLiteral("La cantidad '%1' no es valida.").arg(line.quantity) + at;
        return false;
    }
    if (*quantity == 0.0) {
        why = QStringLiteral("La cantidad del producto %1 es 0.").arg(out.code) + at;
        return false;
    }
    const auto total = parseNumber(line.total);
    const auto price = parseNumber(line.unitPrice);
    const auto discount = parseNumber(line.discount);
    if (!total || !price || !discount) {
        why = QStringLiteral("Los importes del producto %1 no son validos.").arg(out.code) + at;
        return false;
    }
    out.quantity = *quantity16;
    out.charged = *total / *quantity;
    out.listPrice = *price;
    out.discount = *discount;
    return true;
}

// The words of EjecutoSQL's message for a statement the database refused.
QString sqlErrorText(const QString &description)
{
    return QStringLiteral("Error ejecutando un SQL, comuniqueselo al Administrador del Sistema. Linea de Error: ")
        + description;
}

QString sqlErrorText(const QSqlQuery &q)
{
    return sqlErrorText(q.lastError().text());
}

QString storeErrorText(const QString &description)
{
    return moduleErrorText(QStringLiteral("Ventas"), QStringLiteral("ProcesoVenta2"), description);
}

bool prepare(QSqlQuery &q, const QString &sql)
{
    q.setForwardOnly(true);
    return q.prepare(sql);
}

}  // namespace

StoredSale storeSale(const QList<SaleLine> &lines, const QString &seller)
{
    StoredSale result;
    auto failWith = [&result](const QString &message) {
        result = StoredSale{};
        result.error = message;
        reportError(message);
        return result;
    };

    // Everything that can be read wrong is read before anything is written.
    if (lines.isEmpty())
        return failWith(storeErrorText(QStringLiteral("La venta no tiene productos.")));
    bool sellerOk = false;
    const qint64 sellerId = seller.trimmed().toLongLong(&sellerOk);
    if (!sellerOk)
        return failWith(storeErrorText(QStringLiteral("No hay un usuario registrado para la venta.")));
    QList<ParsedLine> parsed;
    parsed.reserve(lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        ParsedLine p;
        QString why;
        if (!parseLine(lines[i], i + 1, p, why))
            return failWith(storeErrorText(why));
        parsed << p;
    }
    if (!databaseOpen())
        return failWith(storeErrorText(QStringLiteral("No hay una base de datos abierta.")));

    Transaction transaction;   // declared first: the queries below finish before it rolls back
    if (!transaction.started())
        return failWith(sqlErrorText(g_db().lastError().text()));

    QString why;
    const double order = maxPedido(&why);
    if (order <= 0)
        return failWith(storeErrorText(why));

    QSqlDatabase db = g_db();
    QSqlQuery cost(db), stock(db), line(db);
    if (!prepare(cost, QStringLiteral("SELECT precio_promo FROM Productos WHERE Producto_ID = ?")))
        return failWith(sqlErrorText(cost));
    if (!prepare(stock, QStringLiteral("UPDATE Productos SET cant = COALESCE(cant, 0) - ? WHERE Producto_ID = ?")))
        return failWith(sqlErrorText(stock));
    if (!prepare(line, QStringLiteral("INSERT INTO Pedido (Pedido_ID, Producto_ID, cantidad, importe, "
                                      "precio_momento, desc_momento, precio_costo) VALUES (?, ?, ?, ?, ?, ?, ?)")))
        return failWith(sqlErrorText(line));

    double total = 0;
    double totalCost = 0;
    for (int i = 0; i < parsed.size(); ++i) {
        const ParsedLine &p = parsed[i];
        total += p.quantity * p.charged;

        cost.addBindValue(p.code);
        if (!cost.exec())
            return failWith(sqlErrorText(cost));
        if (!cost.next())
            return failWith(storeErrorText(
                QStringLiteral("El producto %1 (%2) ya no existe.").arg(p.code).arg(lines[i].description)));
        if (cost.value(0).isNull())
            return failWith(storeErrorText(
                QStringLiteral("El producto %1 (%2) no tiene precio de costo.").arg(p.code).arg(lines[i].description)));
        const double unitCost = cost.value(0).toDouble();
        cost.finish();

        stock.addBindValue(p.quantity);
        stock.addBindValue(p.code);
        if (!stock.exec())
            return failWith(sqlErrorText(stock));

        line.addBindValue(static_cast<qint64>(order));
        line.addBindValue(p.code);
        line.addBindValue(p.quantity);
        line.addBindValue(general(p.charged));
        line.addBindValue(general(p.listPrice));
        line.addBindValue(general(p.discount));
        line.addBindValue(general(unitCost));
        if (!line.exec())
            return failWith(sqlErrorText(line));

        totalCost += p.quantity * unitCost;
    }

    QSqlQuery header(db);
    prepare(header, QStringLiteral("INSERT INTO ventas (pedido_id, vendedor_id, fecha_venta, Total_Factura, "
                                   "Total_Costo) VALUES (?, ?, ?, ?, ?)"));
    header.addBindValue(static_cast<qint64>(order));
    header.addBindValue(sellerId);
    header.addBindValue(dbDateTime(QDateTime::currentDateTime()));
    header.addBindValue(general(total));
    header.addBindValue(general(totalCost));
    if (!header.exec())
        return failWith(sqlErrorText(header));
    const qint64 ticket = header.lastInsertId().toLongLong();
    if (ticket <= 0)
        return failWith(storeErrorText(QStringLiteral("No se obtuvo el numero de ticket.")));

    QSqlQuery invoice(db);
    prepare(invoice, QStringLiteral("INSERT INTO facturas (venta_id, tipo_imp, num_venta) VALUES (?, 1, ?)"));
    invoice.addBindValue(ticket);
    invoice.addBindValue(numVenta(ticket));
    if (!invoice.exec())
        return failWith(sqlErrorText(invoice));

    if (!transaction.commit())
        return failWith(sqlErrorText(db.lastError().text()));

    result.ok = true;
    result.order = static_cast<qint64>(order);
    result.ticket = ticket;
    result.total = general(total);
    result.cost = general(totalCost);
    return result;
}

}  // namespace qvn
