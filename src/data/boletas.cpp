#include "data/boletas.h"

#include <QDateTime>
#include <QSqlQuery>
#include <cmath>

#include "data/Funciones.h"
#include "data/activity_log.h"
#include "db/statement.h"
#include "data/deleted_names.h"
#include "db/errors.h"
#include "data/money.h"
#include "db/transaction.h"
#include "platform/regional.h"

namespace {

// The ticket number as the tables hold it; nothing for a number no ticket
// can have (not whole, out of range).
std::optional<qint64> entero(double numero)
{
    if (!std::isfinite(numero) || numero != std::floor(numero) || std::fabs(numero) > 9.0e15)
        return std::nullopt;
    return static_cast<qint64>(numero);
}

// The pair of tables that holds a ticket. Only these fixed names are ever
// put into a statement's text; every value is bound.
struct Tablas {
    QString ventas;
    QString pedido;
};

Tablas tablas(LugarBoleta lugar)
{
    if (lugar == LugarBoleta::Abierta)
        return {QStringLiteral("ventas"), QStringLiteral("Pedido")};
    return {QStringLiteral("ventas_historico"), QStringLiteral("Pedido_historico")};
}

// Open tables when the ticket is still there, otherwise the archive (where
// the statement simply finds nothing for an unknown number); the failure of
// the look-up when it cannot tell.
qvn::Result<Tablas> tablasDe(qint64 id)
{
    const qvn::Result<bool> open = qvn::data::existe_Nro_Venta(static_cast<double>(id));
    if (!open)
        return qvn::Result<Tablas>::failed(open.failure);
    return tablas(open.value ? LugarBoleta::Abierta : LugarBoleta::Historica);
}

// Replaces the placeholders V and P of a statement by the ticket's tables.
QString conTablas(QString sql, const Tablas &t)
{
    sql.replace(QStringLiteral("{V}"), t.ventas);
    sql.replace(QStringLiteral("{P}"), t.pedido);
    return sql;
}

// The seller's number as the cancellation rows carry it; Null when the text
// is no number (nobody logged in).
QVariant vendedorDe(const QString &vendedor)
{
    bool ok = false;
    const qlonglong id = vendedor.trimmed().toLongLong(&ok);
    return ok ? QVariant(id) : QVariant(QMetaType::fromType<qlonglong>());
}

// Whether the ticket's header is in `table`; the failure of the look-up
// (a read that stops on an error is no "not there").
qvn::Result<bool> hayCabecera(const QString &table, qint64 id)
{
    const auto found = qvn::Statement(QStringLiteral("SELECT venta_id FROM %1 WHERE venta_id = ?").arg(table), {id})
                           .readAll();
    if (!found)
        return qvn::Result<bool>::failed(found.failure);
    return !found->rows.isEmpty();
}

std::optional<QString> textoOpcional(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toString();
}

}  // namespace

std::optional<double> NumeroBoleta(const QString &text)
{
    return qvn::parseNumber(text);
}

QString TextoBoletaNoExiste(double venta_id)
{
    return QStringLiteral("Error: No existe la boleta ingresada con el numero: ") + qvn::numberText(venta_id);
}

using qvn::Done;
using qvn::Result;

Result<bool> qvn::data::existe_Nro_Venta(double venta_id)
{
    const auto id = entero(venta_id);
    if (!id)
        return false;
    const Result<bool> found = hayCabecera(QStringLiteral("ventas"), *id);
    if (!found)
        return Result<bool>::failed(qvn::functionErrorText(QStringLiteral("existe_Nro_Venta"), found.failure));
    return found;
}

Result<bool> qvn::data::EXISTE_BOLETA_VENTA(double venta_id)
{
    const auto id = entero(venta_id);
    if (!id)
        return false;
    for (const char *table : {"ventas", "ventas_historico"}) {
        const Result<bool> found = hayCabecera(QLatin1String(table), *id);
        if (!found)
            return Result<bool>::failed(
                QStringLiteral("Error en la Funcion EXISTE_BOLETA_VENTA.DLL Descripcion: ") + found.failure
                + QStringLiteral(" Comunique el mensaje al Administrador"));
        if (found.value)
            return true;
    }
    return false;
}

Result<std::optional<QList<LineaBoletaVenta>>> qvn::data::LeoBoletaVenta(double venta_id, qint16 lang)
{
    QList<LineaBoletaVenta> lineas;
    const auto id = entero(venta_id);
    if (!id)
        return std::optional(lineas);
    // A product deleted since the sale keeps its line (the sale window's language).
    const Result<Tablas> t = tablasDe(*id);
    if (!t)
        return Result<std::optional<QList<LineaBoletaVenta>>>::failed(t.failure);
    const QString sql = conTablas(QStringLiteral(
        "SELECT {P}.Producto_ID, %1, {P}.cantidad, {P}.precio_momento, {P}.desc_momento, "
        "{P}.importe FROM (({V} INNER JOIN Usuarios ON {V}.vendedor_id = Usuarios.vendedor_id) "
        "INNER JOIN {P} ON {V}.pedido_id = {P}.Pedido_ID) "
        "LEFT JOIN Productos ON {P}.Producto_ID = Productos.Producto_ID "
        "WHERE {V}.venta_id = ? ORDER BY {P}.rowid")
        .arg(qvn::productDescriptionSql(QStringLiteral("Productos.descripcion"), lang)), t.value);
    // Every line or none: a read that stops halfway recalls nothing.
    const auto rows = qvn::Statement(sql, {*id}).readAll();
    if (!rows)
        return Result<std::optional<QList<LineaBoletaVenta>>>::failed(
            qvn::functionErrorText(QStringLiteral("Meto_Boleta_Venta"), rows.failure));
    for (const QVariantList &r : rows->rows) {
        LineaBoletaVenta l;
        l.producto_id = r.value(0).toLongLong();
        l.descrip = r.value(1).toString();
        l.cantidad = r.value(2).toDouble();
        l.precio_mom = qvn::Money::fromAmount(r.value(3).toDouble());
        l.desc_mom = qvn::Money::fromAmount(r.value(4).toDouble());
        l.importe = qvn::Money::fromAmount(r.value(5).toDouble());
        lineas << l;
    }
    return std::optional(lineas);
}

Result<std::optional<BoletaAnulacion>> qvn::data::LeoBoletaAnulacion(double venta_id)
{
    using Read = Result<std::optional<BoletaAnulacion>>;
    const auto id = entero(venta_id);
    if (!id)
        return Read::failed(TextoBoletaNoExiste(venta_id));
    // Every line that the cancellation takes back is listed, also one of a
    // product deleted since, so that the total shown is the one logged.
    const Result<Tablas> t = tablasDe(*id);
    if (!t)
        return Read::failed(t.failure);
    const QString sql = conTablas(QStringLiteral(
        "SELECT {V}.venta_id, {V}.fecha_venta, {P}.Producto_ID, %1, {P}.cantidad, "
        "{P}.importe, Usuarios.nomyape, Usuarios.usuario, {V}.Total_Factura "
        "FROM (({V} INNER JOIN Usuarios ON {V}.vendedor_id = Usuarios.vendedor_id) "
        "INNER JOIN {P} ON {V}.pedido_id = {P}.Pedido_ID) "
        "LEFT JOIN Productos ON {P}.Producto_ID = Productos.Producto_ID "
        "WHERE {V}.venta_id = ? ORDER BY {P}.rowid")
        .arg(qvn::productDescriptionSql(QStringLiteral("Productos.descripcion"))), t.value);
    // A read that fails, on its first row or halfway, is that failure: never
    // "no such ticket", never part of its lines.
    const auto rows = qvn::Statement(sql, {*id}).readAll();
    if (!rows)
        return Read::failed(rows.failure);
    BoletaAnulacion boleta;
    QVariant storedTotal;
    for (const QVariantList &r : rows->rows) {
        if (boleta.lineas.isEmpty()) {
            boleta.venta_id = r.value(0).toLongLong();
            boleta.fecha_venta = r.value(1).toString();
            const QString nombre = r.value(6).toString().trimmed();
            boleta.vendedor = nombre.isEmpty() ? r.value(7).toString() : nombre;
            storedTotal = r.value(8);
        }
        BoletaAnulacion::Linea l;
        l.producto_id = r.value(2).toLongLong();
        l.descripcion = r.value(3).toString();
        l.cantidad = r.value(4).toDouble();
        l.total = qvn::Money::fromAmount(l.cantidad * r.value(5).toDouble());
        boleta.total += l.total;
        boleta.lineas << l;
    }
    if (boleta.lineas.isEmpty())
        return Read::failed(TextoBoletaNoExiste(venta_id));
    // What the ticket asked for: its stored total (the lines' net total)
    // rounded up to 5 cents; the lines' sum for a ticket stored without one.
    const qvn::Money stored = storedTotal.isNull() ? boleta.total : qvn::Money::fromAmount(storedTotal.toDouble());
    boleta.pagado = stored.roundedUpToFiveCents();
    return std::optional(boleta);
}

QString &g_motivo_anulacion()
{
    static QString motivo;
    return motivo;
}

namespace {

struct LineaAnulada {
    QVariant producto_id;
    QVariant cantidad;
    qvn::Money monto;        // the line's amount, to the cent
    QVariant fecha_venta;
};

// Where the ticket is; a failed look-up is given back, not shown.
qvn::Result<LugarBoleta> lugarParaAnular(qint64 id)
{
    for (LugarBoleta lugar : {LugarBoleta::Abierta, LugarBoleta::Historica}) {
        const qvn::Result<bool> found = hayCabecera(tablas(lugar).ventas, id);
        if (!found)
            return qvn::Result<LugarBoleta>::failed(found.failure);
        if (found.value)
            return lugar;
    }
    return LugarBoleta::NoExiste;
}

// Runs every step of the cancellation; the first failure stops it and
// returns its description (the caller's transaction then undoes the rest).
std::optional<QString> anular(qint64 id, const Tablas &t, const QString &motivo, const QVariant &vendedor,
                              ResultadoAnulacion &r)
{
    // Every line is read before anything changes: a read that stops halfway
    // takes back no stock.
    const auto rows = qvn::Statement(conTablas(QStringLiteral(
        "SELECT {P}.Producto_ID, {P}.cantidad, {P}.importe * {P}.cantidad, {V}.fecha_venta "
        "FROM {V} INNER JOIN {P} ON {V}.pedido_id = {P}.Pedido_ID "
        "WHERE {V}.venta_id = ? ORDER BY {P}.rowid"), t), {id}).readAll();
    if (!rows)
        return rows.failure;
    QList<LineaAnulada> lineas;
    for (const QVariantList &r : rows->rows)
        lineas << LineaAnulada{r.value(0), r.value(1), qvn::Money::fromAmount(r.value(2).toDouble()), r.value(3)};

    const QDateTime ahora = QDateTime::currentDateTime();
    for (const LineaAnulada &l : std::as_const(lineas)) {
        r.total += l.monto;
        QSqlQuery u = qvn::Statement::run(QStringLiteral("UPDATE Productos SET cant = cant + ? WHERE Producto_ID = ?"),
                                    {l.cantidad, l.producto_id});
        if (!u.isActive())
            return qvn::failureOf(u);
        QSqlQuery a = qvn::Statement::run(
            QStringLiteral("INSERT INTO Anulados (producto_id, vendedor_id, fecha_venta, cantidad, monto, "
                           "venta_id, fecha_anulacion, motivo) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {l.producto_id, vendedor, l.fecha_venta, l.cantidad, l.monto.toDouble(), id, qvn::dbDateTime(ahora),
             motivo});
        if (!a.isActive())
            return qvn::failureOf(a);
        ++r.lineas;
    }

    // Every line of the ticket goes, also one whose product no longer exists.
    QSqlQuery d = qvn::Statement::run(conTablas(QStringLiteral(
        "DELETE FROM {P} WHERE Pedido_ID IN (SELECT pedido_id FROM {V} WHERE venta_id = ?)"), t), {id});
    if (!d.isActive())
        return qvn::failureOf(d);
    QSqlQuery h = qvn::Statement::run(conTablas(QStringLiteral("DELETE FROM {V} WHERE venta_id = ?"), t), {id});
    if (!h.isActive())
        return qvn::failureOf(h);

    if (const Done logged = qvn::writeLogRow(vendedor.toLongLong(), qvn::LOG_ANULACION, r.total, ahora); !logged)
        return logged.failure;
    return std::nullopt;
}

}  // namespace

Result<ResultadoAnulacion> qvn::data::AnuloBoleta(double venta_id, const QString &motivo, const QString &vendedor)
{
    ResultadoAnulacion r;
    // Rolled back before the failure goes up: no message holds the lock.
    auto fallo = [](qvn::Transaction &tx, const QString &description) {
        tx.rollback();
        return Result<ResultadoAnulacion>::failed(QStringLiteral("Error en la Funcion. Descrip: ") + description
                                                      + QStringLiteral("Comunique el mensaje al Administrador"),
                                                  ResultadoAnulacion{ResultadoAnulacion::Fallo, 0, {}});
    };
    auto noExiste = [venta_id](qvn::Transaction *tx) {
        if (tx)
            tx->rollback();
        return Result<ResultadoAnulacion>::failed(TextoBoletaNoExiste(venta_id),
                                                  ResultadoAnulacion{ResultadoAnulacion::NoExiste, 0, {}});
    };

    const auto id = entero(venta_id);
    if (!id)
        return noExiste(nullptr);

    // Where the ticket lives is decided under the write lock: another till's
    // cash close cannot move it to the archive in between.
    qvn::Transaction tx;
    if (!tx.started())
        return fallo(tx, tx.errorText());
    const auto lugar = lugarParaAnular(*id);
    if (!lugar)
        return fallo(tx, lugar.failure);
    if (*lugar == LugarBoleta::NoExiste)
        return noExiste(&tx);
    if (const auto failure = anular(*id, tablas(*lugar), motivo, vendedorDe(vendedor), r))
        return fallo(tx, *failure);
    // A ticket without lines has nothing to cancel: never a success that
    // changed nothing.
    if (r.lineas == 0)
        return noExiste(&tx);
    if (!tx.commit())
        return fallo(tx, tx.errorText());
    r.estado = ResultadoAnulacion::Anulada;
    return r;
}

Result<std::optional<FacturaBoleta>> qvn::data::LeoFactura(double venta_id)
{
    using Read = Result<std::optional<FacturaBoleta>>;
    const QString noInvoice = QStringLiteral("Error, la factura seleccionada no existe. Vuelva a Intentarlo");
    const auto id = entero(venta_id);
    if (!id)
        return Read::failed(noInvoice);
    // One invoice row per ticket; should a ticket have two, the first counts
    // (so its lines are not listed twice).
    const Result<Tablas> t = tablasDe(*id);
    if (!t)
        return Read::failed(t.failure);
    const QString sql = conTablas(QStringLiteral(
        "SELECT {V}.venta_id, {V}.fecha_venta, {V}.Total_Factura, {P}.Producto_ID, {P}.cantidad, {P}.importe, "
        "{P}.precio_momento, {P}.desc_momento, %1, facturas.razon_social, "
        "facturas.domicilio, facturas.cuit, facturas.tipo_imp "
        "FROM ((({V} INNER JOIN Usuarios ON {V}.vendedor_id = Usuarios.vendedor_id) "
        "INNER JOIN {P} ON {V}.pedido_id = {P}.Pedido_ID) "
        "LEFT JOIN Productos ON {P}.Producto_ID = Productos.Producto_ID) "
        "LEFT JOIN facturas ON facturas.rowid = "
        "(SELECT min(f.rowid) FROM facturas f WHERE f.venta_id = {V}.venta_id) "
        "WHERE {V}.venta_id = ? ORDER BY {P}.rowid")
        .arg(qvn::productDescriptionSql(QStringLiteral("Productos.descripcion"))), t.value);
    // A read that stops halfway is its failure, never a shorter invoice.
    const auto rows = qvn::Statement(sql, {*id}).readAll();
    if (!rows)
        return Read::failed(rows.failure);
    FacturaBoleta f;
    bool primera = true;
    // The totals add up the amounts the window shows, each to the cent.
    qvn::Money cobrado, descuento;
    QVariant tipoImp;
    for (const QVariantList &r : rows->rows) {
        if (primera) {
            primera = false;
            f.venta_id = r.value(0).toLongLong();
            f.fecha_venta = r.value(1).toString();
            f.total_factura = qvn::Money::fromAmount(r.value(2).toDouble());
            f.razon_social = textoOpcional(r.value(9));
            f.domicilio = textoOpcional(r.value(10));
            f.cuit = textoOpcional(r.value(11));
            tipoImp = r.value(12);
        }
        FacturaBoleta::Linea l;
        l.producto_id = r.value(3).toLongLong();
        l.cantidad = r.value(4).toDouble();
        const double importe = r.value(5).toDouble();
        l.importe = qvn::Money::fromAmount(importe);
        l.monto = qvn::Money::fromAmount(l.cantidad * importe);
        l.precio_momento = qvn::Money::fromAmount(r.value(6).toDouble());
        l.desc_momento = qvn::Money::fromAmount(r.value(7).toDouble());
        l.descripcion = r.value(8).toString();
        cobrado += l.monto;
        descuento += l.desc_momento;
        f.lineas << l;
    }
    if (primera)
        return Read::failed(noInvoice);
    // Looked up once the lines are read: the server's connection reads one
    // statement's rows at a time.
    if (!tipoImp.isNull()) {
        const auto tipo = Busco_tipo_imp_descrip(tipoImp.toInt());
        if (!tipo)
            return Read::failed(tipo.failure);
        if (!*tipo)
            return Read::failed(TextoBoletaNoExiste(venta_id));
        f.tipo_imp = *tipo;
    }
    f.total = cobrado;
    f.total_sd = cobrado + descuento;
    return std::optional(f);
}

std::optional<QString> CopioBoletaTemporal(double venta_id)
{
    QSqlQuery d = qvn::Statement::run(QStringLiteral("DELETE FROM temp_factura"));
    if (!d.isActive())
        return qvn::failureOf(d);
    const auto id = entero(venta_id);
    if (!id)
        return std::nullopt;
    // Where the ticket is, asked quietly: this runs inside the caller's
    // transaction, where no message may be shown.
    const auto lugar = lugarParaAnular(*id);
    if (!lugar)
        return lugar.failure;
    QSqlQuery i = qvn::Statement::run(conTablas(QStringLiteral(
        "INSERT INTO temp_factura (venta_id, vendedor_id, fecha, total_factura, producto_id, cantidad, "
        "precio, precio_pagado) SELECT {V}.venta_id, {V}.vendedor_id, {V}.fecha_venta, {V}.Total_Factura, "
        "{P}.Producto_ID, {P}.cantidad, {P}.precio_momento, {P}.importe "
        "FROM {V} INNER JOIN {P} ON {V}.pedido_id = {P}.Pedido_ID WHERE {V}.venta_id = ? "
        "ORDER BY {P}.rowid"), tablas(*lugar == LugarBoleta::Abierta ? LugarBoleta::Abierta
                                                                      : LugarBoleta::Historica)), {*id});
    if (!i.isActive())
        return qvn::failureOf(i);
    return std::nullopt;
}

QString TextoFallaFacturaTemporal(const QString &description)
{
    return QStringLiteral("Se produjo el siguiente error: ") + description
        + QStringLiteral(" en el modulo <Funciones.InsertoFacturaTemporal>. "
                         "Comunique el mensaje al Administrador del Sistema");
}

Done qvn::data::InsertoFacturaTemporal(double venta_id)
{
    const QString why = qvn::Transaction::run([venta_id] { return CopioBoletaTemporal(venta_id).value_or(QString()); }).failure;
    if (why.isEmpty())
        return {};
    return Done::failed(TextoFallaFacturaTemporal(why));
}

Result<std::optional<QStringList>> qvn::data::LeoTiposImp()
{
    const auto rows = qvn::Statement(QStringLiteral("SELECT descrip FROM tipo_imp ORDER BY rowid")).readAll();
    if (!rows)
        return Result<std::optional<QStringList>>::failed(
            qvn::functionErrorText(QStringLiteral("CargoVendedoresCombo"), rows.failure));
    QStringList list;
    for (const QVariantList &r : rows->rows)
        list << r.value(0).toString();
    return std::optional(list);
}

qvn::Result<std::optional<int>> Busco_tipo_imp_id(const QString &descrip)
{
    const auto v = qvn::Statement::firstValue(
        QStringLiteral("SELECT id FROM tipo_imp WHERE descrip = ? ORDER BY rowid LIMIT 1"), {descrip});
    if (!v)
        return qvn::Result<std::optional<int>>::failed(qvn::sqlErrorText(v.failure));
    return v->isNull() ? std::optional<int>() : std::optional<int>(v->toInt());
}

qvn::Result<std::optional<QString>> Busco_tipo_imp_descrip(int id)
{
    const auto v = qvn::Statement::firstValue(
        QStringLiteral("SELECT descrip FROM tipo_imp WHERE id = ? ORDER BY rowid LIMIT 1"), {id});
    if (!v)
        return qvn::Result<std::optional<QString>>::failed(qvn::sqlErrorText(v.failure));
    return v->isNull() ? std::optional<QString>() : std::optional<QString>(v->toString());
}
