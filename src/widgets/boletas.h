#pragma once
// Stored tickets as the sale, cancellation and invoice windows ask for them:
// each runs the data procedure of the same name (data/boletas.h), shows its
// failure in the error dialog (after the rollback), then hands back what it
// has (false, nothing, a Fallo or NoExiste result after a failure). The
// language of the lines and the seller of a cancellation are the session's.
#include "data/boletas.h"

bool existe_Nro_Venta(double venta_id);
bool EXISTE_BOLETA_VENTA(double venta_id);
std::optional<QList<LineaBoletaVenta>> LeoBoletaVenta(double venta_id);
std::optional<BoletaAnulacion> LeoBoletaAnulacion(double venta_id);
ResultadoAnulacion AnuloBoleta(double venta_id, const QString &motivo);
std::optional<FacturaBoleta> LeoFactura(double venta_id);
bool InsertoFacturaTemporal(double venta_id);
std::optional<QStringList> LeoTiposImp();
