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

Result<StoredSale> storeSale(const QList<SaleLineValues> &lines, const QString &seller)
{
    Result<StoredSale> sale = data::storeSale(lines, seller);
    if (!sale)
        reportError(sale.failure);
    return sale;
}

}  // namespace qvn
