#include "data/venta.h"

#include <QDateTime>
#include <QPointer>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <charconv>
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
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    double out = value;
    if (written.ec == std::errc())
        std::from_chars(buffer, written.ptr, out);
    return out;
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
    // A control character inside (a NUL, say) would end the number early.
    for (const QChar c : text.trimmed())
        if (c.category() == QChar::Other_Control)
            return false;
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
    auto at = [row] { return QStringLiteral(" (linea %1)").arg(row); };
    if (!parseCode(line.code, out.code)) {
        why = QStringLiteral("El codigo de producto '%1' no es valido.").arg(line.code) + at();
        return false;
    }
    const auto quantity = parseNumber(line.quantity);
    const auto quantity16 = quantity ? toInt16(*quantity) : std::nullopt;
    if (!quantity16) {
        why = QStringLiteral("La cantidad '%1' no es valida.").arg(line.quantity) + at();
        return false;
    }
    if (*quantity == 0.0) {
        why = QStringLiteral("La cantidad del producto %1 es 0.").arg(out.code) + at();
        return false;
    }
    const auto total = parseNumber(line.total);
    const auto price = parseNumber(line.unitPrice);
    const auto discount = parseNumber(line.discount);
    if (!total || !price || !discount) {
        why = QStringLiteral("Los importes del producto %1 no son validos.").arg(out.code) + at();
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
    return ventasErrorText(QStringLiteral("ProcesoVenta2"), description);
}

// The statements of a sale, prepared once per connection: preparing costs
// more than running them. They are dropped when the connection's driver goes
// away (the database was closed) and after any failure.
struct SaleStatements {
    QPointer<QSqlDriver> driver;
    QSqlQuery maxOpen, maxArchived, cost, stock, line, header, invoice;
};

std::unique_ptr<SaleStatements> &cachedStatements()
{
    static std::unique_ptr<SaleStatements> cache;
    return cache;
}

void dropStatements()
{
    cachedStatements().reset();
}

SaleStatements *saleStatements(QString *error)
{
    QSqlDatabase db = g_db();
    std::unique_ptr<SaleStatements> &cache = cachedStatements();
    if (cache && cache->driver && cache->driver == db.driver())
        return cache.get();
    cache.reset();

    auto s = std::make_unique<SaleStatements>();
    s->driver = db.driver();
    const std::pair<QSqlQuery *, const char *> statements[] = {
        {&s->maxOpen, "SELECT max(Pedido_ID) FROM Pedido"},
        {&s->maxArchived, "SELECT max(Pedido_ID) FROM Pedido_historico"},
        {&s->cost, "SELECT precio_promo FROM Productos WHERE Producto_ID = ?"},
        {&s->stock, "UPDATE Productos SET cant = COALESCE(cant, 0) - ? WHERE Producto_ID = ?"},
        {&s->line, "INSERT INTO Pedido (Pedido_ID, Producto_ID, cantidad, importe, precio_momento, desc_momento, "
                   "precio_costo) VALUES (?, ?, ?, ?, ?, ?, ?)"},
        {&s->header, "INSERT INTO ventas (pedido_id, vendedor_id, fecha_venta, Total_Factura, Total_Costo) "
                     "VALUES (?, ?, ?, ?, ?)"},
        {&s->invoice, "INSERT INTO facturas (venta_id, tipo_imp, num_venta) VALUES (?, 1, ?)"},
    };
    for (const auto &[query, sql] : statements) {
        *query = QSqlQuery(db);
        query->setForwardOnly(true);
        if (!query->prepare(QString::fromLatin1(sql))) {
            *error = query->lastError().text();
            return nullptr;
        }
    }
    if (s->driver)
        QObject::connect(s->driver, &QObject::destroyed, [] { dropStatements(); });
    cache = std::move(s);
    return cache.get();
}

// Runs a prepared SELECT and reads its first field (0 for Null); false on failure.
bool readFirst(QSqlQuery &q, QVariant &out)
{
    if (!q.exec())
        return false;
    out = q.next() ? q.value(0) : QVariant();
    q.finish();
    return true;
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
    // Amounts so large that the sale's total is no number are refused.
    double runningTotal = 0;
    for (int i = 0; i < parsed.size(); ++i) {
        runningTotal += parsed[i].quantity * parsed[i].charged;
        if (!std::isfinite(runningTotal) || !std::isfinite(parsed[i].quantity * parsed[i].listPrice))
            return failWith(storeErrorText(
                QStringLiteral("El importe de la venta no es valido.") + QStringLiteral(" (linea %1)").arg(i + 1)));
    }
    if (!databaseOpen())
        return failWith(storeErrorText(QStringLiteral("No hay una base de datos abierta.")));

    QString why;
    SaleStatements *st = saleStatements(&why);
    if (!st) {
        dropStatements();
        return failWith(sqlErrorText(why));
    }
    // A failure below rolls the transaction back, then shows its one message;
    // the statements are prepared afresh for the next sale.
    QString failure;
    auto fail = [&](const QString &message) {
        for (QSqlQuery *q : {&st->maxOpen, &st->maxArchived, &st->cost, &st->stock, &st->line, &st->header,
                             &st->invoice})
            q->finish();   // no statement stays open across the rollback
        failure = message;
        return false;
    };
    auto refused = [&](const QSqlQuery &q) { return fail(sqlErrorText(q)); };

    bool stored = false;
    {
        Transaction transaction;
        stored = [&]() -> bool {
            if (!transaction.started())
                return fail(sqlErrorText(transaction.errorText()));

            QVariant open, archived;
            if (!readFirst(st->maxOpen, open))
                return refused(st->maxOpen);
            if (!readFirst(st->maxArchived, archived))
                return refused(st->maxArchived);
            const double order = std::max(open.toDouble(), archived.toDouble()) + 1;

            double total = 0;
            double totalCost = 0;
            for (int i = 0; i < parsed.size(); ++i) {
                const ParsedLine &p = parsed[i];
                total += p.quantity * p.charged;

                st->cost.addBindValue(p.code);
                if (!st->cost.exec())
                    return refused(st->cost);
                if (!st->cost.next())
                    return fail(storeErrorText(
                        QStringLiteral("El producto %1 (%2) ya no existe.").arg(p.code).arg(lines[i].description)));
                // A product without a cost price sells at cost 0, as the sale
                // window already treats it.
                const double unitCost = st->cost.value(0).isNull() ? 0.0 : st->cost.value(0).toDouble();
                st->cost.finish();

                st->stock.addBindValue(p.quantity);
                st->stock.addBindValue(p.code);
                if (!st->stock.exec())
                    return refused(st->stock);
                st->stock.finish();

                st->line.addBindValue(static_cast<qint64>(order));
                st->line.addBindValue(p.code);
                st->line.addBindValue(p.quantity);
                st->line.addBindValue(general(p.charged));
                st->line.addBindValue(general(p.listPrice));
                st->line.addBindValue(general(p.discount));
                st->line.addBindValue(general(unitCost));
                if (!st->line.exec())
                    return refused(st->line);
                st->line.finish();

                totalCost += p.quantity * unitCost;
            }

            st->header.addBindValue(static_cast<qint64>(order));
            st->header.addBindValue(sellerId);
            st->header.addBindValue(dbDateTime(QDateTime::currentDateTime()));
            st->header.addBindValue(general(total));
            st->header.addBindValue(general(totalCost));
            if (!st->header.exec())
                return refused(st->header);
            const qint64 ticket = st->header.lastInsertId().toLongLong();
            st->header.finish();
            if (ticket <= 0)
                return fail(storeErrorText(QStringLiteral("No se obtuvo el numero de ticket.")));

            st->invoice.addBindValue(ticket);
            st->invoice.addBindValue(numVenta(ticket));
            if (!st->invoice.exec())
                return refused(st->invoice);
            st->invoice.finish();

            if (!transaction.commit())
                return fail(sqlErrorText(transaction.errorText()));

            result.order = static_cast<qint64>(order);
            result.ticket = ticket;
            result.total = general(total);
            result.cost = general(totalCost);
            return true;
        }();
    }
    if (!stored) {
        // Rolled back by now: the message shows with the database as it was.
        dropStatements();
        return failWith(failure);
    }
    result.ok = true;
    return result;
}

}  // namespace qvn
