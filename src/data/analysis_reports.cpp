#include "data/analysis_reports.h"

#include "data/deleted_names.h"
#include "db/dialect.h"
#include "platform/regional.h"

namespace qvn {

namespace {

const QString kArchiveJoin = QStringLiteral(
    "FROM (Pedido_historico INNER JOIN ventas_historico ON Pedido_historico.Pedido_ID = ventas_historico.pedido_id) "
    "INNER JOIN Usuarios ON ventas_historico.vendedor_id = Usuarios.vendedor_id ");

// A product deleted since its sales keeps its lines.
QString description()
{
    return productDescriptionSql(QStringLiteral("Productos.descripcion"));
}

const QString kSaleRange = QStringLiteral(
    "WHERE ventas_historico.fecha_venta >= ? AND ventas_historico.fecha_venta <= ? ");

// The optional seller and product filters of the archive reports.
void addArchiveFilters(Statement &s, std::optional<qint64> seller, std::optional<qint64> product)
{
    if (seller) {
        s.sql += QStringLiteral("AND Usuarios.vendedor_id = ? ");
        s.values << *seller;
    }
    if (product) {
        s.sql += QStringLiteral("AND Pedido_historico.Producto_ID = ? ");
        s.values << *product;
    }
}

}  // namespace

Statement profitBySeller(const QDate &from, const QDate &to, qint64 seller, ProfitOrder order)
{
    // Each line's amounts to the cent (a file written before amounts were
    // kept in cents holds 1,125), the profit their difference.
    const QString charged = dialect::cents(QStringLiteral("Pedido_historico.cantidad * Pedido_historico.importe"));
    const QString cost = dialect::cents(QStringLiteral("Pedido_historico.cantidad * Pedido_historico.precio_costo"));
    Statement s;
    s.sql = QStringLiteral(
                "SELECT ventas_historico.fecha_venta AS \"Fecha_venta\", %1 AS \"Descripcion\", "
                "%2 / 100.0 AS \"Total_Facturado\", "
                "%3 / 100.0 AS \"Total_Costos\", "
                "(%2 - %3) / 100.0 AS \"Ganancia\", "
                "Usuarios.nomyape AS nomyape, Pedido_historico.rowid AS linea "
                "FROM ((Pedido_historico INNER JOIN ventas_historico "
                "ON Pedido_historico.Pedido_ID = ventas_historico.pedido_id) "
                "INNER JOIN Usuarios ON ventas_historico.vendedor_id = Usuarios.vendedor_id) "
                "LEFT JOIN Productos ON Pedido_historico.Producto_ID = Productos.Producto_ID ")
                .arg(description(), charged, cost)
        + kSaleRange + QStringLiteral("AND ventas_historico.vendedor_id = ? ORDER BY ");
    s.values << dbDayStart(from) << dbDayEnd(to) << seller;
    switch (order) {
    case ProfitOrder::Fecha:
        s.sql += QStringLiteral("ventas_historico.fecha_venta");
        break;
    case ProfitOrder::Monto:
        // By the amount as shown: 3 x 1,1 and 1 x 3,3 are the same 3,3, not
        // two doubles a hair apart.
        s.sql += charged;
        break;
    case ProfitOrder::Producto:
        s.sql += description();
        break;
    }
    // Lines that tie keep the order they were sold in.
    s.sql += QStringLiteral(", ventas_historico.fecha_venta, Pedido_historico.rowid");
    // A grid reads it by key where the order is made of fields it gives: the
    // date, or the description, then the date and the line.
    if (order == ProfitOrder::Fecha)
        s.orderedBy({{0}, {6}});
    else if (order == ProfitOrder::Producto)
        s.orderedBy({{1}, {0}, {6}});
    return s;
}

Statement employeeActivity(const QDate &from, const QDate &to, std::optional<qint64> user, ActivityOrder order)
{
    Statement s;
    s.sql = QStringLiteral(
        "SELECT logs_vendedores.fecha AS fecha, logs_vendedores.hora AS hora, logs_vendedores.monto AS monto, "
        "Usuarios.nomyape AS nomyape, tipo_login.\"desc\" AS \"desc\" "
        "FROM (logs_vendedores INNER JOIN Usuarios ON logs_vendedores.vendedor_id = Usuarios.vendedor_id) "
        "INNER JOIN tipo_login ON logs_vendedores.tipo = tipo_login.id "
        "WHERE logs_vendedores.fecha >= ? AND logs_vendedores.fecha <= ? ");
    s.values << dbDayStart(from) << dbDayEnd(to);
    if (user) {
        s.sql += QStringLiteral("AND Usuarios.vendedor_id = ? ");
        s.values << *user;
    }
    s.sql += QStringLiteral("ORDER BY ");
    switch (order) {
    case ActivityOrder::Fecha:
        s.sql += QStringLiteral("logs_vendedores.fecha, logs_vendedores.hora");
        break;
    case ActivityOrder::Monto:
        s.sql += QStringLiteral("logs_vendedores.monto DESC");
        break;
    case ActivityOrder::Movimiento:
        s.sql += QStringLiteral("tipo_login.\"desc\"");
        break;
    }
    // Rows that tie keep the order they were logged in.
    s.sql += QStringLiteral(", logs_vendedores.fecha, logs_vendedores.hora, logs_vendedores.rowid");
    return s;
}

Statement stockTrackingSummary(const QDate &from, const QDate &to, std::optional<qint64> seller,
                                    std::optional<qint64> product)
{
    const QString day = dialect::dayOf(QStringLiteral("ventas_historico.fecha_venta"));
    const QString shown = dialect::dayShown(QStringLiteral("ventas_historico.fecha_venta"));
    Statement s;
    s.sql = QStringLiteral(
                "SELECT Pedido_historico.Producto_ID AS producto_id, sum(Pedido_historico.cantidad) AS cant, "
                "%1 AS fecha, Usuarios.nomyape AS nomyape ")
                .arg(shown)
        + kArchiveJoin + kSaleRange;
    s.values << dbDayStart(from) << dbDayEnd(to);
    addArchiveFilters(s, seller, product);
    // The day as shown is one per day: grouped on as well, it splits nothing.
    s.sql += QStringLiteral("GROUP BY Pedido_historico.Producto_ID, %1, %2, Usuarios.nomyape "
                            "ORDER BY Pedido_historico.Producto_ID, %1, Usuarios.nomyape")
                 .arg(day, shown);
    return s;
}

Statement stockTrackingLines(const QDate &from, const QDate &to, std::optional<qint64> seller,
                                  std::optional<qint64> product, qint16 lang)
{
    Statement s;
    s.sql = QStringLiteral(
                "SELECT ventas_historico.fecha_venta AS \"Fecha_venta\", Usuarios.usuario AS \"Usuario\", "
                "Pedido_historico.cantidad AS \"Cantidad\", Pedido_historico.Producto_ID AS \"Producto_id\", "
                "%1 AS \"Descripcion\", Productos.cant AS \"Cant\", Pedido_historico.rowid AS linea "
                "FROM ((ventas_historico INNER JOIN Pedido_historico "
                "ON ventas_historico.pedido_id = Pedido_historico.Pedido_ID) "
                "INNER JOIN Usuarios ON ventas_historico.vendedor_id = Usuarios.vendedor_id) "
                "LEFT JOIN Productos ON Pedido_historico.Producto_ID = Productos.Producto_ID ")
                .arg(productDescriptionSql(QStringLiteral("Productos.descripcion"), lang))
        + kSaleRange;
    s.values << dbDayStart(from) << dbDayEnd(to);
    addArchiveFilters(s, seller, product);
    s.sql += QStringLiteral(
        "ORDER BY Pedido_historico.Producto_ID ASC, ventas_historico.fecha_venta, Pedido_historico.rowid");
    // A preview reads it by key from a page's first line: the product, the
    // date and the line.
    s.orderedBy({{3}, {0}, {6}});
    return s;
}

}  // namespace qvn
