/*
 * Forwards the buyer's data for a sale to the data layer, through shown.
 */
#include "widgets/factura.h"

#include "widgets/shown.h"

bool GuardoFactura(qint64 venta_id, const DatosComprador &comprador)
{
    return qvn::shown(qvn::data::GuardoFactura(venta_id, comprador));
}
