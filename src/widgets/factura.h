#pragma once
// The invoice data as the invoice window stores it: the failure is shown in
// the error dialog, after the rollback.
#include "data/factura.h"

// As qvn::data::GuardoFactura; false (after the error dialog) when nothing
// was stored.
bool GuardoFactura(qint64 venta_id, const DatosComprador &comprador);
