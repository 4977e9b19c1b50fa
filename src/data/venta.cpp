/*
 * Reads the numbers a sale is built around: the next order and ticket numbers, a product's
 * precio_promo as its cost, and a stored sale header. It also holds the helpers for the charged
 * price and the ticket text. Each read runs one Statement and turns a failed query or a missing
 * row into a Result failure.
 */
#include "data/venta.h"

#include <QDateTime>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

#include "data/Funciones.h"
#include "platform/regional.h"

namespace {

// The largest value of a column, 0 for an empty table; the failure when the
// query fails.
qvn::Result<double> readMax(const QString &sql)
{
    QSqlQuery q = qvn::Statement::run(sql);
    if (!q.isActive() || !q.next())
        return qvn::Result<double>::failed(qvn::failureOf(q));
    // max() over an empty table returns one NULL row, which is read here as 0.
    return q.value(0).isNull() ? 0.0 : q.value(0).toDouble();
}

}  // namespace

qvn::Result<double> maxPedido()
{
    const qvn::Result<double> a = readMax(QStringLiteral("SELECT max(Pedido_ID) FROM Pedido"));
    if (!a)
        return a;
    const qvn::Result<double> b = readMax(QStringLiteral("SELECT max(Pedido_ID) FROM Pedido_historico"));
    if (!b)
        return b;
    // For example, a highest order of 40 open and 57 archived gives 58.
    return std::max(*a, *b) + 1;
}

qvn::Result<double> PrecioCosto(double productoId)
{
    QSqlQuery q = qvn::Statement::run(QStringLiteral("SELECT precio_promo FROM Productos WHERE Producto_ID = ?"),
                                {static_cast<qint64>(productoId)});
    if (!q.isActive())
        return qvn::Result<double>::failed(qvn::failureOf(q));
    // An unknown product gives 0 and is not a failure, while a product whose price is NULL is a
    // failure.
    if (!q.next())
        return 0.0;
    if (q.value(0).isNull())
        return qvn::Result<double>::failed(QStringLiteral("Uso no valido de Null."));
    return q.value(0).toDouble();
}

namespace qvn::data {

Result<double> MAX_venta()
{
    QSqlQuery q = Statement::run(QStringLiteral("SELECT max(venta_id) FROM ventas"));
    if (!q.isActive() || !q.next())
        return Result<double>::failed(functionErrorText(QStringLiteral("MAX_venta")));
    // An empty ventas gives NULL, so 1; otherwise the highest ticket plus 1.
    return q.value(0).isNull() ? 1.0 : q.value(0).toDouble() + 1;
}

Result<double> VentaDePedido(double pedido)
{
    // When an order has several headers, the lowest ticket number is returned.
    QSqlQuery q = Statement::run(QStringLiteral("SELECT venta_id FROM ventas WHERE pedido_id = ? ORDER BY venta_id"),
                           {pedido});
    if (!q.isActive() || !q.next())
        return Result<double>::failed(functionErrorText(QStringLiteral("Ventas")));
    return q.value(0).toDouble();
}

Done Ventas(qint16 ticket, qint16 &pedido, qint16 &vendedor, QString &fecha)
{
    const Done fail = Done::failed(functionErrorText(QStringLiteral("Ventas")));
    QSqlQuery q = Statement::run(QStringLiteral("SELECT * FROM ventas WHERE venta_id = ?"), {ticket});
    if (!q.isActive() || !q.next())
        return fail;
    // SELECT * is read by position: column 1 is the order, 2 the seller and 3 the date. The order
    // is stored before the seller is checked, so a seller that fails leaves pedido already
    // changed.
    const auto order = toInt16(q.value(1).toDouble());
    if (!order)
        return fail;
    pedido = *order;
    const auto seller = toInt16(q.value(2).toDouble());
    if (!seller)
        return fail;
    vendedor = *seller;
    fecha = q.value(3).toString();
    return {};
}

}  // namespace qvn::data

namespace qvn {

Money chargedPrice(Money listPrice, int percent)
{
    // The product of whole numbers is exact; fromAmount rounds its decimal value.
    return Money::fromAmount(double(listPrice.cents()) * double(100 - percent) / 10000.0);
}

QString numVenta(qint64 ticket)
{
    // 0, negative numbers and anything of seven digits or more give the empty text.
    if (ticket < 1 || ticket > 999999)
        return QString();
    // For example, 42 becomes "000042".
    return QStringLiteral("%1").arg(ticket, 6, 10, QLatin1Char('0'));
}

}  // namespace qvn
