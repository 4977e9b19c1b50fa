#pragma once
// Recording a sale: the next order number, the stored sale (stock, order
// lines, header, invoice row) written as one transaction, and the ticket
// numbers.
#include <QList>
#include <QString>
#include <optional>

#include "db/errors.h"
#include "data/money.h"

// The next order number: the largest Pedido_ID of the open or archived order
// lines, plus 1; the failure (value 0) when a query fails. Nothing is shown.
// Nothing in the program calls it (a sale numbers its order in its own transaction); kept as a documented name.
qvn::Result<double> maxPedido();


// The product's cost price; 0 when the product does not exist. The failure
// (value 0) when the cost cannot be read (the product has no cost price, the
// query fails); nothing is shown.
// Nothing in the program calls it (a stored sale reads its costs with its lines); kept as a documented name.
qvn::Result<double> PrecioCosto(double productoId);

namespace qvn::data {

// The largest ticket number in ventas plus 1; 1 when ventas is empty. The
// failure reads "Error en la Funcion MAX_venta. ..." (the value is then 0).
Result<double> MAX_venta();

// The ticket number stored for an order; the failure "Error en la Funcion
// Ventas. ..." (value 0) when the order has no header.
Result<double> VentaDePedido(double pedido);

// Reads a sale header by ticket number. On a failure (no such ticket, a
// number beyond 16 bits: "Error en la Funcion Ventas. ...") the outputs keep
// what was set before it.
Done Ventas(qint16 ticket, qint16 &pedido, qint16 &vendedor, QString &fecha);

}  // namespace qvn::data

namespace qvn {

// One line of a sale, as the sale holds it: a whole quantity (negative for a
// return), the unit list price and the unit price charged, both in cents.
// Its amount, its discount and its amount before the discount follow from
// them exactly.
struct SaleLineValues {
    qint64 code = 0;          // product code
    QString description;
    qint64 quantity = 0;
    Money listPrice;          // unit list price
    Money charged;            // unit price charged: the list price less the discount

    Money gross() const { return listPrice * quantity; }                 // before the discount
    Money total() const { return charged * quantity; }                   // the line's amount
    Money discount() const { return (listPrice - charged) * quantity; }  // gross() - total()
};

// The unit price a line charges: the list price less `percent` per cent,
// rounded to the cent (half away from zero).
Money chargedPrice(Money listPrice, int percent);

// A sale as stored.
struct StoredSale {
    qint64 order = 0;      // Pedido_ID
    qint64 ticket = 0;     // ventas.venta_id
    Money total;           // Total_Factura: the sum of the lines' amounts
    Money cost;            // Total_Costo: the sum of the lines' costs, each to the cent

    // On a failure because the server connection was lost: why (the
    // server's words, or why it could not be reached again); empty
    // otherwise. Nothing of the sale was stored, unless perhapsStored: the
    // connection went while the COMMIT was on its way and could not be made
    // again to look. The next try of the same sale then looks first, and
    // does not store it twice.
    QString connectionLost;
    bool perhapsStored = false;
};

// Stores a sale for the seller in one transaction: per line the product's
// stock goes down by the quantity and an order line is written, then the
// sale header and its invoice row. Either every row is written or none: on
// any failure the database is left as it was and the failure is the one
// message the user is to read (nothing is shown here). A line's quantity
// must be a whole number other than 0 in the 16-bit range. Each order line
// stores the unit price charged, the list price and the line's discount; the
// header's total (Total_Factura) is the sum of the lines' amounts, before the
// rounding up to 5 cents that the amount to pay gets.
namespace data {
Result<StoredSale> storeSale(const QList<SaleLineValues> &lines, const QString &seller);
}

// The invoice's ticket text: six digits with zeros in front for 1..999999,
// otherwise empty.
QString numVenta(qint64 ticket);

}  // namespace qvn
