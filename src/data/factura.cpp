#include "data/factura.h"

#include "data/Funciones.h"
#include "data/boletas.h"
#include "data/errors.h"
#include "data/transaction.h"
#include "data/venta.h"

bool GuardoFactura(qint64 venta_id, const DatosComprador &c)
{
    qvn::Transaction tx;
    if (!tx.started()) {
        qvn::reportError(TextoFallaFacturaTemporal(tx.errorText()));
        return false;
    }
    const QVariantList datos{c.razon_social, c.domicilio, c.cuit, c.tipo_imp};
    if (!EjecutoSQL(QStringLiteral("UPDATE facturas SET razon_social = ?, domicilio = ?, cuit = ?, tipo_imp = ? "
                                   "WHERE venta_id = ?"),
                    datos + QVariantList{venta_id}))
        return false;
    const QVariant filas = qvn::scalar(QStringLiteral("SELECT count(*) FROM facturas WHERE venta_id = ?"), {venta_id});
    if (filas.toInt() == 0) {
        if (!EjecutoSQL(QStringLiteral("INSERT INTO facturas (razon_social, domicilio, cuit, tipo_imp, venta_id, "
                                       "num_venta) VALUES (?, ?, ?, ?, ?, ?)"),
                        datos + QVariantList{venta_id, qvn::numVenta(venta_id)}))
            return false;
    }
    if (const auto error = CopioBoletaTemporal(static_cast<double>(venta_id))) {
        qvn::reportError(TextoFallaFacturaTemporal(*error));
        return false;
    }
    if (!tx.commit()) {
        qvn::reportError(TextoFallaFacturaTemporal(tx.errorText()));
        return false;
    }
    return true;
}
