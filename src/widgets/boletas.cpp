/*
 * Wrappers over the ticket, sale and invoice procedures in qvn::data. Each passes the sale id on,
 * plus the session's language for the ticket lines or its user id for a cancellation, read at call
 * time. The outcome then goes through shown, which shows a failure and hands back the plain
 * result.
 */
#include "widgets/boletas.h"

#include "data/session.h"
#include "widgets/shown.h"

using qvn::shown;
namespace data = qvn::data;

bool existe_Nro_Venta(double venta_id)
{
    return shown(data::existe_Nro_Venta(venta_id));
}

bool EXISTE_BOLETA_VENTA(double venta_id)
{
    return shown(data::EXISTE_BOLETA_VENTA(venta_id));
}

std::optional<QList<LineaBoletaVenta>> LeoBoletaVenta(double venta_id)
{
    return shown(data::LeoBoletaVenta(venta_id, qvn::session().lang));
}

std::optional<BoletaAnulacion> LeoBoletaAnulacion(double venta_id)
{
    return shown(data::LeoBoletaAnulacion(venta_id));
}

ResultadoAnulacion AnuloBoleta(double venta_id, const QString &motivo)
{
    return shown(data::AnuloBoleta(venta_id, motivo, qvn::session().usuario_id));
}

std::optional<FacturaBoleta> LeoFactura(double venta_id)
{
    return shown(data::LeoFactura(venta_id));
}

bool InsertoFacturaTemporal(double venta_id)
{
    return shown(data::InsertoFacturaTemporal(venta_id));
}

std::optional<QStringList> LeoTiposImp()
{
    return shown(data::LeoTiposImp());
}
