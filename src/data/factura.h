#pragma once
// The invoice of a stored ticket: the buyer's data kept in the ticket's
// `facturas` row and the ticket copied into the work table `temp_factura`
// that the invoice report reads.
#include <QString>

#include "db/errors.h"

struct DatosComprador {
    QString razon_social;
    QString domicilio;
    QString cuit;
    int tipo_imp = 1;      // tipo_imp.id
};

// Stores the buyer's data in the ticket's `facturas` row (adding the row
// when the ticket has none) and refills `temp_factura` with the ticket, in
// one transaction: all of it lands or nothing does. A ticket that does not
// exist (open or archived) and a tax class that is not in `tipo_imp` are
// refused, with the failure the user reads.
namespace qvn::data {
Done GuardoFactura(qint64 venta_id, const DatosComprador &comprador);
}
