#include "data/close_archive.h"

#include <QSqlQuery>

#include "data/Funciones.h"
#include "db/statement.h"
#include "db/connection.h"
#include "db/engine.h"

namespace qvn {

namespace {

// The seller's open sale lines are the Pedido rows whose header is still in
// ventas. They are copied in the order of their sale numbers, so the archive
// keeps them in the order they were sold.
const char *const kLinesCopy =
    "INSERT INTO Pedido_historico (Pedido_ID, Producto_ID, Lote_ID, cantidad, importe, precio_momento, "
    "desc_momento, precio_costo) "
    "SELECT Pedido_ID, Producto_ID, Lote_ID, cantidad, importe, precio_momento, desc_momento, precio_costo "
    "FROM Pedido WHERE Pedido_ID IN (SELECT pedido_id FROM ventas WHERE vendedor_id = ?)";

const char *const kLinesDelete =
    "DELETE FROM Pedido WHERE Pedido_ID IN (SELECT pedido_id FROM ventas WHERE vendedor_id = ?)";

const char *const kHeadersCopy =
    "INSERT INTO ventas_historico (venta_id, pedido_id, vendedor_id, fecha_venta, Total_Factura, Total_Costo) "
    "SELECT venta_id, pedido_id, vendedor_id, fecha_venta, Total_Factura, Total_Costo "
    "FROM ventas WHERE vendedor_id = ?";

const char *const kHeadersDelete = "DELETE FROM ventas WHERE vendedor_id = ?";

// The copies in the order of the sale numbers: the file reads the rows in
// that order through the tables' indexes; the server is told.
const char *const kServerLinesOrder = " ORDER BY Pedido_ID, rowid";
const char *const kServerHeadersOrder = " ORDER BY venta_id";

// Removing a busy seller's rows one by one rewrites nearly every page of the
// open tables (and the log carries them all to the file at the commit). When
// the other rows are the fewer, they are set aside, the table is emptied at
// once and they are put back with their own row numbers: the same end, for a
// fraction of the work (and the freed pages need not be written). Only done on a table as the program made it (its own
// columns, no trigger to run on each row); the set-aside rows must be exactly
// the ones not copied, else the rows are removed one by one.

// Whether a table is as the program made it: its columns, and no trigger
// but those that count its changes for the lists (list_marks.h), which see
// the rows set aside and put back as the change it is.
const char *const kPlainTable =
    "SELECT (SELECT count(*) FROM pragma_table_info(?)) = ? "
    "AND (SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ? COLLATE NOCASE "
    "AND name NOT LIKE 'qvn\\_mark\\_%' ESCAPE '\\') = 0 "
    "AND (SELECT count(*) FROM sqlite_temp_master WHERE type = 'trigger' AND tbl_name = ? COLLATE NOCASE) = 0";

// The set-aside rows keep their values exactly (the columns have no type).
const char *const kKeptLinesTable =
    "CREATE TEMP TABLE IF NOT EXISTS close_kept_lines (r INTEGER PRIMARY KEY, Pedido_ID, Producto_ID, "
    "Lote_ID, cantidad, importe, precio_momento, desc_momento, precio_costo)";
const char *const kKeptSalesTable =
    "CREATE TEMP TABLE IF NOT EXISTS close_kept_sales (venta_id INTEGER PRIMARY KEY, pedido_id, "
    "vendedor_id, fecha_venta, Total_Factura, Total_Costo)";

// The other lines: those of other sellers' sales, and lines numbered below
// or above every sale (the placeholder line of an emptied database). A line
// without sale among the sale numbers is not found here: then the counts
// disagree and the lines are removed one by one.
const char *const kKeepLines =
    "INSERT INTO temp.close_kept_lines (r, Pedido_ID, Producto_ID, Lote_ID, cantidad, importe, "
    "precio_momento, desc_momento, precio_costo) "
    "SELECT rowid, Pedido_ID, Producto_ID, Lote_ID, cantidad, importe, precio_momento, desc_momento, precio_costo "
    "FROM Pedido WHERE (Pedido_ID < (SELECT min(pedido_id) FROM ventas) "
    "OR Pedido_ID > (SELECT max(pedido_id) FROM ventas) "
    "OR Pedido_ID IN (SELECT pedido_id FROM ventas WHERE vendedor_id IS NOT ?)) "
    "AND Pedido_ID NOT IN (SELECT pedido_id FROM ventas WHERE vendedor_id = ?)";
const char *const kLinesPutBack =
    "INSERT INTO Pedido (rowid, Pedido_ID, Producto_ID, Lote_ID, cantidad, importe, precio_momento, "
    "desc_momento, precio_costo) "
    "SELECT r, Pedido_ID, Producto_ID, Lote_ID, cantidad, importe, precio_momento, desc_momento, precio_costo "
    "FROM temp.close_kept_lines ORDER BY r";

const char *const kKeepSales =
    "INSERT INTO temp.close_kept_sales (venta_id, pedido_id, vendedor_id, fecha_venta, Total_Factura, Total_Costo) "
    "SELECT venta_id, pedido_id, vendedor_id, fecha_venta, Total_Factura, Total_Costo "
    "FROM ventas WHERE vendedor_id IS NOT ?";
const char *const kSalesPutBack =
    "INSERT INTO ventas (venta_id, pedido_id, vendedor_id, fecha_venta, Total_Factura, Total_Costo) "
    "SELECT venta_id, pedido_id, vendedor_id, fecha_venta, Total_Factura, Total_Costo "
    "FROM temp.close_kept_sales ORDER BY venta_id";

// One open table and how its other rows are set aside and put back.
struct OpenTable {
    const char *name;
    int columns;
    const char *count;
    const char *empty;
    const char *rowDelete;   // removes the seller's rows one by one
    const char *keptTable;
    const char *keep;        // sets the other rows aside (bound: the seller, twice at most)
    int keepValues;
    const char *putBack;
    const char *keptEmpty;
};

const OpenTable kLines{"Pedido", 8, "SELECT count(*) FROM Pedido", "DELETE FROM Pedido", kLinesDelete,
                       kKeptLinesTable, kKeepLines, 2, kLinesPutBack, "DELETE FROM temp.close_kept_lines"};
const OpenTable kSales{"ventas", 6, "SELECT count(*) FROM ventas", "DELETE FROM ventas", kHeadersDelete,
                       kKeptSalesTable, kKeepSales, 1, kSalesPutBack, "DELETE FROM temp.close_kept_sales"};

QString readNumber(const char *sql, const QVariantList &values, qint64 &number)
{
    QSqlQuery q = Statement::run(QString::fromLatin1(sql), values);
    if (!q.isActive() || !q.next())
        return sqlErrorText(failureOf(q));
    number = q.value(0).toLongLong();
    return QString();
}

// Removes from an open table the seller's rows, the `copied` rows just
// archived. removed gets how many went.
QString removeSellerRows(const OpenTable &table, qint64 vendedor, int copied, int &removed)
{
    removed = 0;
    // The server's DELETE only marks the rows it removes, whatever their
    // number: setting the others aside would cost more than it saves.
    if (copied > 0 && !engine().deleteOnlyMarksRows()) {
        const QString name = QString::fromLatin1(table.name);
        qint64 total = 0;
        qint64 plain = 0;
        QString error = readNumber(table.count, {}, total);
        if (error.isEmpty())
            error = readNumber(kPlainTable, {name, table.columns, name, name}, plain);
        if (!error.isEmpty())
            return error;
        // Setting a row aside and putting it back costs about four times
        // removing one.
        const qint64 others = total - copied;
        if (plain == 1 && others * 4 <= copied) {
            error = runCloseStatement(table.keptTable, {});
            int kept = 0;
            QVariantList values;
            for (int i = 0; i < table.keepValues; ++i)
                values << vendedor;
            if (error.isEmpty())
                error = runCloseStatement(table.keep, values, &kept);
            if (error.isEmpty() && kept == others) {
                int emptied = 0;
                int putBack = 0;
                error = runCloseStatement(table.empty, {}, &emptied);
                if (error.isEmpty())
                    error = runCloseStatement(table.putBack, {}, &putBack);
                if (error.isEmpty())
                    error = runCloseStatement(table.keptEmpty, {});
                removed = emptied - putBack;
                return error;
            }
            if (error.isEmpty())
                error = runCloseStatement(table.keptEmpty, {});
            if (!error.isEmpty())
                return error;
        }
    }
    return runCloseStatement(table.rowDelete, {vendedor}, &removed);
}

}  // namespace

QString runCloseStatement(const QString &sql, const QVariantList &values, int *rows)
{
    QSqlQuery q = Statement::run(sql, values);
    if (!q.isActive())
        return sqlErrorText(failureOf(q));
    if (rows)
        *rows = q.numRowsAffected();
    return QString();
}

QString archiveSales(qint64 vendedor)
{
    const bool server = !engine().copiesInIndexOrder();
    int copied = 0;
    int deleted = 0;
    const QString linesCopy = QLatin1String(kLinesCopy) + QLatin1String(server ? kServerLinesOrder : "");
    const QString headersCopy = QLatin1String(kHeadersCopy) + QLatin1String(server ? kServerHeadersOrder : "");
    QString error = runCloseStatement(linesCopy, {vendedor}, &copied);
    if (error.isEmpty())
        error = removeSellerRows(kLines, vendedor, copied, deleted);
    if (error.isEmpty() && copied != deleted)
        return sqlErrorText(
            QStringLiteral("las lineas archivadas (%1) no son las lineas borradas (%2)").arg(copied).arg(deleted));
    if (error.isEmpty())
        error = runCloseStatement(headersCopy, {vendedor}, &copied);
    if (error.isEmpty())
        error = removeSellerRows(kSales, vendedor, copied, deleted);
    if (error.isEmpty() && copied != deleted)
        return sqlErrorText(
            QStringLiteral("las ventas archivadas (%1) no son las ventas borradas (%2)").arg(copied).arg(deleted));
    return error;
}

}  // namespace qvn
