#include "sale/Meto_Boleta_Venta.h"

#include "data/boletas.h"
#include "platform/regional.h"
#include "sale/dravel.h"

std::optional<int> LlenoGrillaBoleta(SaleLines &lineas, double venta_id)
{
    const auto leidas = LeoBoletaVenta(venta_id);
    if (!leidas)
        return std::nullopt;
    int r = 1;
    for (const LineaBoletaVenta &l : *leidas) {
        lineas.setText(r, 0, QString::number(l.producto_id));
        lineas.setText(r, 1, l.descrip);
        lineas.setText(r, 2, qvn::numberText(l.cantidad));
        lineas.setText(r, 3, qvn::numberText(l.precio_mom));
        lineas.setText(r, 4, qvn::numberText(l.desc_mom));
        lineas.setText(r, 5, qvn::numberText(l.cantidad * l.importe));
        ++r;
        lineas.addRow();
    }
    return lineas.rows() - 1;
}

void VacioVentas()
{
    if (dravel *ventas = dravel::instance())
        ventas->reinicio_cuenta2();
}

void Meto_Boleta_Venta(double venta_id)
{
    dravel *ventas = dravel::instance();
    if (!ventas)
        return;
    if (const auto siguiente = LlenoGrillaBoleta(ventas->lines(), venta_id)) {
        ventas->total_filas = *siguiente;
        ventas->generoTotalAbonar2();
        ventas->boletaRecuperada = true;
    }
}
