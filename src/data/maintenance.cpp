/*
 * Category reads and writes, and the three maintenance operations. Reads go through
 * `Statement::readAll`; single-row writes use `runExactly(1)`, with the failure wrapped by
 * `asSqlError`. Delete-category and the maintenance operations run in `Transaction::run`, and
 * `runLogged` pairs the bulk statements with a log row in the same transaction. `descuentoValido`
 * only parses text and touches no data.
 */
#include "data/maintenance.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include "data/Funciones.h"
#include "data/activity_log.h"
#include "db/statement.h"
#include "db/transaction.h"

namespace qvn {

Result<QList<Rubro>> leoRubros()
{
    QList<Rubro> rows;
    const auto read = Statement(QStringLiteral("SELECT rubro_id, descripcion, descuento FROM Rubros ORDER BY rubro_id"))
                          .readAll();
    if (!read)
        return Result<QList<Rubro>>::failed(sqlErrorText(read.failure));
    // The discount is kept as a QVariant, so a Null in the row stays Null rather than becoming 0.
    for (const QVariantList &r : read->rows)
        rows.append({r.value(0).toLongLong(), r.value(1).toString(), r.value(2)});
    return rows;
}

Done agregoRubro(const QString &descripcion)
{
    // `runExactly(1)` makes an insert that touches a row count other than one a failure.
    return asSqlError(
        Statement(QStringLiteral("INSERT INTO Rubros (descripcion, descuento) VALUES (?, 0)"), {descripcion}).runExactly(1));
}

Result<RubroDelete> eliminoRubro(const QString &descripcion)
{
    RubroDelete outcome = RubroDelete::Deleted;
    const QString why = Transaction::run([&]() -> QString {
        QSqlQuery find = Statement::run(
            QStringLiteral("SELECT rubro_id, (SELECT count(*) FROM Productos WHERE Productos.Rubro_ID = "
                           "Rubros.rubro_id) FROM Rubros WHERE descripcion = ? ORDER BY rubro_id LIMIT 1"),
            {descripcion});
        if (!find.isActive())
            return failureOf(find);
        // A missing category gives NotFound and one still used gives HasProducts. In both cases
        // the lambda returns no failure and nothing is deleted.
        if (!find.next())
            outcome = RubroDelete::NotFound;
        else if (find.value(1).toLongLong() != 0)
            outcome = RubroDelete::HasProducts;
        if (outcome != RubroDelete::Deleted)
            return QString();
        const qint64 id = find.value(0).toLongLong();
        find.finish();
        QSqlQuery del = Statement::run(QStringLiteral("DELETE FROM Rubros WHERE rubro_id = ?"), {id});
        if (!del.isActive())
            return failureOf(del);
        // A delete that touches, for example, 0 rows becomes the failure "se esperaba eliminar 1
        // rubro y se eliminaron 0.".
        if (del.numRowsAffected() != 1)
            return QStringLiteral("se esperaba eliminar 1 rubro y se eliminaron %1.").arg(del.numRowsAffected());
        return QString();
    }).failure;
    if (why.isEmpty())
        return outcome;
    return Result<RubroDelete>::failed(sqlErrorText(why), RubroDelete::Failed);
}

std::optional<int> descuentoValido(const QString &typed)
{
    // One to three digits with blanks around: " 75 " gives 75. "1000", "-5", "7.5" and "" fail the
    // pattern, and "150" passes it but is refused below.
    static const QRegularExpression wholeNumber(QStringLiteral("^\\s*([0-9]{1,3})\\s*$"));
    const QRegularExpressionMatch m = wholeNumber.match(typed);
    if (!m.hasMatch())
        return std::nullopt;
    const int value = m.captured(1).toInt();
    if (value > 100)
        return std::nullopt;
    return value;
}

Done guardoDescuentoRubro(qint64 rubroId, int descuento)
{
    // A category number with no row touches 0 rows, which `runExactly(1)` reports as a failure.
    return asSqlError(
        Statement(QStringLiteral("UPDATE Rubros SET descuento = ? WHERE rubro_id = ?"), {descuento, rubroId}).runExactly(1));
}

namespace {

// Runs the statements and the log row in one transaction.
Done runLogged(const QStringList &statements, qint64 usuarioId, int tipo, const QDateTime &when)
{
    return asSqlError(Transaction::run([&] {
        // The first failing statement's text is returned, and then the log row is not written.
        const QString failure = Statement::runEach(statements);
        if (!failure.isEmpty())
            return failure;
        // The log row is written after the statements, so the type-4 row of VacioBaseDatos is not
        // removed by its own delete of the log.
        return writeLogRow(usuarioId, tipo, {}, when).failure;
    }));
}

}  // namespace

Done EliminoProductos(qint64 usuarioId, const QDateTime &when)
{
    return runLogged({QStringLiteral("DELETE FROM Productos")}, usuarioId, LOG_BORRADO_PRODUCTOS, when);
}

Done PongoStockEnCero(qint64 usuarioId, const QDateTime &when)
{
    return runLogged({QStringLiteral("UPDATE Productos SET cant = 0")}, usuarioId, LOG_STOCK_CERO, when);
}

Done VacioBaseDatos(qint64 usuarioId, const QDateTime &when)
{
    return runLogged({QStringLiteral("DELETE FROM ventas"),
                      QStringLiteral("DELETE FROM ventas_historico"),
                      QStringLiteral("DELETE FROM Lote_Producto"),
                      QStringLiteral("DELETE FROM Lote_Producto_historico"),
                      QStringLiteral("DELETE FROM Pedido"),
                      QStringLiteral("DELETE FROM Pedido_historico"),
                      QStringLiteral("DELETE FROM Totalizadora_Cierre"),
                      QStringLiteral("DELETE FROM Anulados"),
                      QStringLiteral("DELETE FROM logs_vendedores WHERE tipo NOT IN (4, 5, 6)"),
                      QStringLiteral("DELETE FROM Cierre_Caja_Historial"),
                      QStringLiteral("DELETE FROM Reporte_Totalizadora_Cierre"),
                      QStringLiteral("DELETE FROM producto"),
                      QStringLiteral("DELETE FROM facturas"),
                      QStringLiteral("DELETE FROM reporte_producto_dia"),
                      QStringLiteral("INSERT INTO Pedido (Pedido_ID, Producto_ID, Lote_ID) VALUES (0, 1, 0)")},
                     usuarioId, LOG_BORRADO_TOTAL, when);
}

}  // namespace qvn
