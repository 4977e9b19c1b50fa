#include "data/general_sales_report.h"

#include "data/deleted_names.h"
#include "db/dialect.h"
#include "platform/regional.h"

namespace qvn {

namespace {

QVariantList range(const QDate &from, const QDate &to)
{
    return {dbDayStart(from), dbDayEnd(to)};
}

// A product or category deleted since keeps its sold lines, cancellations
// and totals: the reports of a period add up the same after a deletion.
QString productName()
{
    return productDescriptionSql(QStringLiteral("Productos.Descripcion"));
}
QString categoryName()
{
    return categoryNameSql(QStringLiteral("Rubros.Descripcion"));
}

// An amount column or product read to the cent (files written before amounts
// were kept in cents hold fractions of a cent: 1,125), as a number.
QString toTheCent(const QString &expression)
{
    return dialect::cents(expression) + QStringLiteral(" / 100.0");
}

// The sum of amounts each read to the cent, as a number: exact, since the
// database adds whole cents.
QString sumToTheCent(const QString &expression)
{
    return QStringLiteral("sum(") + dialect::cents(expression) + QStringLiteral(") / 100.0");
}

}  // namespace

Statement salesDetailSql(const QDate &from, const QDate &to, std::optional<qint64> seller)
{
    Statement s;
    s.sql = QStringLiteral(
        "SELECT Pedido_historico.Cantidad, Pedido_historico.Importe, Pedido_historico.Producto_ID, "
        "%1, Productos.Cant, Ventas_historico.Total_Factura, %2, "
        "Usuarios.vendedor_id, %3 AS Importe_Linea "
        "FROM Pedido_historico "
        "INNER JOIN Ventas_historico ON Pedido_historico.Pedido_ID = Ventas_historico.Pedido_id "
        "LEFT JOIN Productos ON Pedido_historico.Producto_ID = Productos.Producto_id "
        "INNER JOIN Usuarios ON Ventas_historico.Vendedor_id = Usuarios.Vendedor_Id "
        "LEFT JOIN Rubros ON Productos.Rubro_ID = Rubros.Rubro_ID "
        "WHERE fecha_venta >= ? AND fecha_venta <= ? ")
                .arg(productName(), categoryName(), toTheCent(QStringLiteral("Pedido_historico.Cantidad * Pedido_historico.Importe")));
    s.values = range(from, to);
    if (seller) {
        s.sql += QStringLiteral("AND Ventas_historico.Vendedor_id = ? ");
        s.values << *seller;
    }
    s.sql += QStringLiteral("ORDER BY %1 ASC, Pedido_historico.Producto_ID ASC, Ventas_historico.venta_id")
                 .arg(categoryName());
    return s;
}

Statement cancellationsSql(const QDate &from, const QDate &to, std::optional<qint64> canceller)
{
    Statement s;
    s.sql = QStringLiteral(
        "SELECT Anulados.Fecha_venta, Anulados.cantidad, Anulados.monto, Anulados.venta_id, "
        "Anulados.fecha_anulacion, %1, Usuarios.nomyape "
        "FROM Anulados "
        "INNER JOIN Usuarios ON Anulados.Vendedor_id = Usuarios.Vendedor_Id "
        "LEFT JOIN Productos ON Anulados.Producto_id = Productos.Producto_id "
        "WHERE fecha_anulacion >= ? AND fecha_anulacion <= ? ").arg(productName());
    s.values = range(from, to);
    if (canceller) {
        s.sql += QStringLiteral("AND Anulados.Vendedor_id = ? ");
        s.values << *canceller;
    }
    s.sql += QStringLiteral("ORDER BY anula_id ASC");
    return s;
}

Statement idleStockSql(std::optional<qint64> category)
{
    // A product whose category was deleted is listed under "Sin Rubro", last.
    // Its value is its price to the cent times its stock, to the cent.
    Statement s;
    s.sql = QStringLiteral(
        "SELECT Productos.Descripcion, Productos.Precio, Productos.Cant, Rubros.Rubro_id, %1, %2 AS Valor "
        "FROM Productos LEFT JOIN Rubros ON Productos.Rubro_id = Rubros.Rubro_id ")
                .arg(categoryName(), toTheCent(QStringLiteral("(%1) * Productos.Cant / 100.0")
                                              .arg(dialect::cents(QStringLiteral("Productos.Precio")))));
    if (category) {
        s.sql += QStringLiteral("WHERE Rubros.Rubro_id = ? AND Productos.Cant <> 0 ");
        s.values << *category;
    } else {
        s.sql += QStringLiteral("WHERE Productos.Cant <> 0 ");
    }
    s.sql += QStringLiteral("ORDER BY Rubros.Rubro_id IS NULL, Rubros.Rubro_id ASC, Productos.Descripcion, "
                            "Productos.Producto_id");
    return s;
}

Statement finalCloseSql()
{
    return {QStringLiteral("SELECT reporte_cierre_final.id, reporte_cierre_final.rubro_desc, "
                           "reporte_cierre_final.monto_pro, reporte_cierre_final.detalle, "
                           "reporte_cierre_final.monto_anu, reporte_cierre_final.monto_ven "
                           "FROM reporte_cierre_final ORDER BY id, rubro_desc"),
            {}};
}

Done CalculoCierreFinal(const QDate &from, const QDate &to)
{
    const QVariantList period = range(from, to);
    return refillWorkTable({
        {QStringLiteral("DELETE FROM reporte_cierre_final"), {}},
        {QStringLiteral("INSERT INTO reporte_cierre_final (id, rubro_desc, monto_pro, detalle) "
                        "SELECT '1', ' ', %1, 'Compra de Mercaderia a Proveedores' "
                        "FROM Lote_Producto WHERE fecha_compra >= ? AND fecha_compra <= ?")
             .arg(sumToTheCent(QStringLiteral("precio_lote"))),
         period},
        {QStringLiteral("INSERT INTO reporte_cierre_final (id, rubro_desc, monto_anu, detalle) "
                        "SELECT '2', ' ', %1, 'Ventas Anuladas' "
                        "FROM Anulados WHERE fecha_anulacion >= ? AND fecha_anulacion <= ?")
             .arg(sumToTheCent(QStringLiteral("monto"))),
         period},
        // Summed per product first, then per category name: the archive's
        // lines are read once and only the products meet the categories.
        // Each line counts to the cent, as the sales detail shows it.
        {QStringLiteral("INSERT INTO reporte_cierre_final (id, rubro_desc, monto_ven, detalle) "
                        "SELECT '3', %1 AS rubro, sum(vendido.centavos) / 100.0, 'Ventas en el Periodo' "
                        "FROM (SELECT Pedido_historico.Producto_ID AS producto_id, "
                        "sum(%2) AS centavos "
                        "FROM Ventas_historico "
                        "INNER JOIN Pedido_historico ON Ventas_historico.Pedido_id = Pedido_historico.Pedido_ID "
                        "WHERE fecha_venta >= ? AND fecha_venta <= ? "
                        "GROUP BY Pedido_historico.Producto_ID) AS vendido "
                        "LEFT JOIN Productos ON vendido.producto_id = Productos.Producto_id "
                        "LEFT JOIN Rubros ON Productos.Rubro_id = Rubros.Rubro_id "
                        "GROUP BY rubro ORDER BY rubro")
             .arg(categoryName(), dialect::cents(QStringLiteral("Pedido_historico.importe * Pedido_historico.cantidad"))),
         period},
    });
}

}  // namespace qvn
