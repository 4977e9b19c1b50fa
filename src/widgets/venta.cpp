#include "widgets/venta.h"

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

StoredSale storeSale(const QList<SaleLineValues> &lines, const QString &seller)
{
    StoredSale sale = data::storeSale(lines, seller);
    if (!sale.ok)
        reportError(sale.error);
    return sale;
}

}  // namespace qvn
