#include "widgets/venta.h"

#include "data/server_database.h"
#include "data/session.h"
#include "widgets/shown.h"

double MAX_venta()
{
    return qvn::shown(qvn::data::MAX_venta());
}

double VentaDePedido(double pedido)
{
    return qvn::shown(qvn::data::VentaDePedido(pedido));
}

void Ventas(qint16 ticket, qint16 &pedido, qint16 &vendedor, QString &fecha)
{
    qvn::shown(qvn::data::Ventas(ticket, pedido, vendedor, fecha));
}

namespace qvn {

namespace {

QString connectionLostText(const StoredSale &sale)
{
    const ServerAddress server = currentServer();
    if (session().lang == 1) {
        const QString where = server.describe();
        return (sale.perhapsStored
                    ? QStringLiteral("Se perdio la conexion con el servidor (%1) mientras se guardaba la venta, y no se "
                                     "sabe si quedo guardada. La venta sigue en pantalla: cuando el servidor vuelva a "
                                     "responder, cierrela de nuevo (si ya estaba guardada, no se guarda dos veces).")
                    : QStringLiteral("Se perdio la conexion con el servidor (%1). La venta no se guardo y sigue en "
                                     "pantalla: cuando el servidor vuelva a responder, cierrela de nuevo."))
                   .arg(where)
            + QStringLiteral("\nMotivo: ") + sale.connectionLost;
    }
    const QString host = server.host.isEmpty() ? QStringLiteral("localhost") : server.host;
    const QString where = QStringLiteral("server '%1', port %2, database '%3'").arg(host).arg(server.port).arg(server.database);
    return (sale.perhapsStored
                ? QStringLiteral("The connection to the server was lost (%1) while the sale was being stored, and whether "
                                 "it was stored is not known. The sale stays on screen: when the server answers again, "
                                 "close it once more (if it was stored, it is not stored twice).")
                : QStringLiteral("The connection to the server was lost (%1). The sale was not stored and stays on "
                                 "screen: when the server answers again, close it once more."))
               .arg(where)
        + QStringLiteral("\nReason: ") + sale.connectionLost;
}

}  // namespace

Result<StoredSale> storeSale(const QList<SaleLineValues> &lines, const QString &seller)
{
    Result<StoredSale> sale = data::storeSale(lines, seller);
    if (!sale)
        reportError(sale->connectionLost.isEmpty() ? sale.failure : connectionLostText(*sale));
    return sale;
}

}  // namespace qvn
