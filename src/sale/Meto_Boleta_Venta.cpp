#include "sale/Meto_Boleta_Venta.h"

#include <cmath>

#include "widgets/boletas.h"
#include "sale/dravel.h"
#include "sale/sale_lines.h"

bool LlenoGrillaBoleta(SaleLines &lineas, double venta_id)
{
    const auto leidas = LeoBoletaVenta(venta_id);
    if (!leidas)
        return false;
    // The stored prices to the cent, as the sale charged them.
    for (const LineaBoletaVenta &l : *leidas)
        lineas.append(qvn::SaleLineValues{l.producto_id, l.descrip, std::llround(l.cantidad),
                                          l.precio_mom, l.importe});
    return true;
}

void VacioVentas()
{
    if (dravel *ventas = dravel::instance())
        ventas->reinicio_cuenta2();
}

bool Meto_Boleta_Venta(double venta_id)
{
    dravel *ventas = dravel::instance();
    if (!ventas)
        return true;   // no sale window: nothing to show, nothing failed
    if (!LlenoGrillaBoleta(ventas->lines(), venta_id))
        return false;
    ventas->generoTotalAbonar2();
    ventas->boletaRecuperada = true;
    return true;
}
