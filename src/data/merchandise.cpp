/*
 * Queries and writes for the product window and the intake history. `productGridSql` returns a
 * Statement with its order declared, for block reading, whereas `lotGrid` executes at once and
 * returns the live query. Product updates and deletes are single statements whose row counts
 * decide the outcome. `deleteIntake` lowers the stock, writes a log row and removes the lot, all
 * in one transaction.
 */
#include "data/merchandise.h"

#include "data/Funciones.h"
#include "data/activity_log.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "data/deleted_names.h"

namespace {


}  // namespace

namespace qvn {

Statement productGridSql()
{
    // A product whose category was deleted is listed under "Sin Rubro".
    return Statement(QStringLiteral("SELECT p.Producto_ID, p.descripcion, p.precio, p.Rubro_ID, p.cant, "
                                    "p.codigo_alternativo, p.cant_promo, p.precio_promo, %1 FROM Productos p "
                                    "LEFT JOIN Rubros r ON p.Rubro_ID = r.rubro_id "
                                    "ORDER BY p.descripcion, p.Producto_ID")
                         .arg(categoryNameSql(QStringLiteral("r.descripcion"))))
        .orderedBy({{1}, {0}});
}

std::optional<qint64> productGridCount()
{
    const QVariant n = Statement::scalar(QStringLiteral("SELECT count(*) FROM Productos"));
    // An invalid QVariant from the count is read as a failed count, giving nothing rather than 0.
    if (!n.isValid())
        return std::nullopt;
    return n.toLongLong();
}

QSqlQuery lotGrid(LotOrder order)
{
    QString by;
    switch (order) {
    case LotOrder::PurchaseDate: by = QStringLiteral("l.fecha_compra"); break;
    case LotOrder::Quantity: by = QStringLiteral("l.cantidad_lote"); break;
    case LotOrder::Price: by = QStringLiteral("l.precio_lote"); break;
    }
    QSqlQuery q(g_db());
    // The lots of a product deleted since stay in the history.
    q.prepare(QStringLiteral("SELECT %1, l.cantidad_lote, l.precio_lote, l.fecha_compra, l.lote_id, "
                             "l.producto_id, l.rowid FROM Lote_Producto l "
                             "LEFT JOIN Productos p ON l.producto_id = p.Producto_ID ORDER BY ")
                  .arg(productDescriptionSql(QStringLiteral("p.descripcion")))
              + by + QStringLiteral(", l.lote_id, l.rowid"));
    // The result of `exec` is not checked here; the caller sees it in the returned query's state.
    q.exec();
    return q;
}

}  // namespace qvn

qvn::Done qvn::ModificoProducto(qint64 code, const QString &description, Money price, int categoryId,
                      std::optional<qint64> alternativeCode, double cost)
{
    // Two statements choose whether `codigo_alternativo` is written. The `cost` value goes into
    // `precio_promo` in both.
    QSqlQuery q = alternativeCode
        ? qvn::Statement::run(QStringLiteral("UPDATE Productos SET descripcion = ?, precio = ?, Rubro_ID = ?, "
                                       "codigo_alternativo = ?, precio_promo = ? WHERE Producto_ID = ?"),
                        {description, price.toDouble(), categoryId, *alternativeCode, cost, code})
        : qvn::Statement::run(QStringLiteral("UPDATE Productos SET descripcion = ?, precio = ?, Rubro_ID = ?, "
                                       "precio_promo = ? WHERE Producto_ID = ?"),
                        {description, price.toDouble(), categoryId, cost, code});
    if (!q.isActive())
        return qvn::Done::failed(qvn::sqlErrorText(qvn::failureOf(q)));
    // No product with that code touches 0 rows and is reported as "No existe un producto con el
    // codigo …".
    if (q.numRowsAffected() != 1)
        return qvn::Done::failed(
            qvn::sqlErrorText(QStringLiteral("No existe un producto con el codigo %1.").arg(code)));
    return {};
}

namespace {

// `sql` selects 1 from the row, if there is one.
qvn::Result<bool> rowExists(const QString &sql, qint64 id)
{
    const auto one = qvn::Statement::firstValue(sql, {id});
    if (!one)
        return qvn::Result<bool>::failed(qvn::sqlErrorText(one.failure));
    // A Null first value, as with no matching row, reads as "does not exist".
    return !one->isNull();
}

}  // namespace

qvn::Result<bool> qvn::categoryExists(qint64 rubroId)
{
    return rowExists(QStringLiteral("SELECT 1 FROM Rubros WHERE rubro_id = ?"), rubroId);
}

qvn::Result<bool> qvn::supplierExists(qint64 proveedorId)
{
    return rowExists(QStringLiteral("SELECT 1 FROM Proveedores WHERE proveedor_id = ?"), proveedorId);
}

qvn::Result<int> qvn::BorroProducto(qint64 code)
{
    QSqlQuery q = qvn::Statement::run(QStringLiteral("DELETE FROM Productos WHERE Producto_ID = ?"), {code});
    if (!q.isActive())
        return qvn::Result<int>::failed(qvn::sqlErrorText(qvn::failureOf(q)), -1);
    // 0 when no product had the code, 1 when one was deleted.
    return q.numRowsAffected();
}

namespace qvn {

Result<LotDeletion> deleteIntake(qint64 lotRow, qint64 vendedorId, const QDateTime &when)
{
    bool gone = false;
    const QString why = Transaction::run([&]() -> QString {
        // The lot as stored now, not as the grid showed it: another till may
        // have deleted it meanwhile.
        QSqlQuery lot = Statement::run(
            QStringLiteral("SELECT producto_id, cantidad_lote, precio_lote FROM Lote_Producto WHERE rowid = ?"),
            {lotRow});
        if (!lot.isActive())
            return failureOf(lot);
        // A lot already gone ends the lambda with no failure and no stock change, giving Gone.
        if (!lot.next()) {
            gone = true;
            return QString();
        }
        const QVariant product = lot.value(0);
        const qint64 quantity = lot.value(1).toLongLong();
        const Money price = Money::fromAmount(lot.value(2).toDouble());
        lot.finish();
        // Stock 25 with a lot of 10 becomes 15, and a Null stock becomes -10.
        QSqlQuery stock = Statement::run(QStringLiteral("UPDATE Productos SET cant = coalesce(cant, 0) - ? "
                                                  "WHERE Producto_ID = ?"),
                                   {quantity, product});
        if (!stock.isActive())
            return failureOf(stock);
        // The log records the lot's price paid, read just above, not a price from the grid.
        if (const Done logged = writeLogRow(vendedorId, LOG_BORRADO_COMPRA, price, when); !logged)
            return logged.failure;
        QSqlQuery deleted = Statement::run(QStringLiteral("DELETE FROM Lote_Producto WHERE rowid = ?"), {lotRow});
        if (!deleted.isActive())
            return failureOf(deleted);
        // A delete touching other than one row fails the whole transaction, stock change and log
        // row included.
        if (deleted.numRowsAffected() != 1)
            return QStringLiteral("se esperaba eliminar 1 compra y se eliminaron %1.").arg(deleted.numRowsAffected());
        return QString();
    }).failure;
    if (!why.isEmpty())
        return Result<LotDeletion>::failed(why, LotDeletion::Failed);
    return gone ? LotDeletion::Gone : LotDeletion::Deleted;
}

}  // namespace qvn
