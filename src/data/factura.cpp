/*
 * Saves a buyer's invoice data for a ticket and refills the invoice work table, all inside one
 * write transaction. The ticket and the tax class are checked first. Then the facturas row is
 * updated, or added when missing, and the ticket is copied. The first failure returned by the
 * transaction's body becomes the text the user reads.
 */
#include "data/factura.h"

#include <QSqlQuery>

#include "data/Funciones.h"
#include "data/boletas.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "data/venta.h"

qvn::Done qvn::data::GuardoFactura(qint64 venta_id, const DatosComprador &c)
{
    QString message;
    // The lambda's returned text is the transaction's failure; an empty text means every step went
    // through.
    const QString why = qvn::Transaction::run([&]() -> QString {
        // Checked under the write lock: a cash close cannot archive or a
        // cancellation remove the ticket in between.
        QSqlQuery ticket = qvn::Statement::run(QStringLiteral("SELECT EXISTS(SELECT 1 FROM ventas WHERE venta_id = ?) "
                                                        "OR EXISTS(SELECT 1 FROM ventas_historico WHERE venta_id = ?)"),
                                         {venta_id, venta_id});
        if (!ticket.isActive() || !ticket.next())
            return qvn::failureOf(ticket);
        // Both the open and the archived ticket tables count, so an invoice can be stored after a
        // cash close.
        if (!ticket.value(0).toBool())
            return message = TextoBoletaNoExiste(static_cast<double>(venta_id));
        // Each check's statement is finished before the next one runs on the same connection.
        ticket.finish();
        QSqlQuery tax = qvn::Statement::run(QStringLiteral("SELECT EXISTS(SELECT 1 FROM tipo_imp WHERE id = ?)"),
                                      {c.tipo_imp});
        if (!tax.isActive() || !tax.next())
            return qvn::failureOf(tax);
        if (!tax.value(0).toBool())
            return message = QStringLiteral("La condicion de I.V.A. elegida no existe. Elija otra de la lista e "
                                            "intente nuevamente.");
        tax.finish();
        // The field order matches both the UPDATE's and the INSERT's placeholders, with venta_id
        // appended after them.
        const QVariantList datos{c.razon_social, c.domicilio, c.cuit, c.tipo_imp};
        QSqlQuery update = qvn::Statement::run(QStringLiteral("UPDATE facturas SET razon_social = ?, domicilio = ?, "
                                                        "cuit = ?, tipo_imp = ? WHERE venta_id = ?"),
                                         datos + QVariantList{venta_id});
        if (!update.isActive())
            return message = qvn::sqlErrorText(qvn::failureOf(update));
        // No row affected means the ticket has no facturas row yet. SQLite counts matched rows
        // even when the values are unchanged, so an existing row is never inserted twice.
        if (update.numRowsAffected() == 0) {
            QSqlQuery insert = qvn::Statement::run(QStringLiteral("INSERT INTO facturas (razon_social, domicilio, cuit, "
                                                            "tipo_imp, venta_id, num_venta) VALUES (?, ?, ?, ?, ?, ?)"),
                                             datos + QVariantList{venta_id, qvn::numVenta(venta_id)});
            if (!insert.isActive())
                return message = qvn::sqlErrorText(qvn::failureOf(insert));
        }
        // A failed copy returns its text without setting message, so it reaches the user through
        // TextoFallaFacturaTemporal.
        return CopioBoletaTemporal(static_cast<double>(venta_id)).value_or(QString());
    }).failure;
    if (why.isEmpty())
        return {};
    return Done::failed(message.isEmpty() ? TextoFallaFacturaTemporal(why) : message);
}
