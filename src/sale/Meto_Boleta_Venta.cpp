#include "sale/Meto_Boleta_Venta.h"

#include "data/boletas.h"
#include "platform/flexgrid.h"
#include "platform/regional.h"
#include "sale/dravel.h"

std::optional<int> LlenoGrillaBoleta(qvn::FlexGrid &Grilla, double venta_id)
{
    const auto lineas = LeoBoletaVenta(venta_id);
    if (!lineas)
        return std::nullopt;
    int r = 1;
    for (const LineaBoletaVenta &l : *lineas) {
        Grilla.setTextMatrix(r, 0, QString::number(l.producto_id));
        Grilla.setTextMatrix(r, 1, l.descrip);
        Grilla.setTextMatrix(r, 2, qvn::numberText(l.cantidad));
        Grilla.setTextMatrix(r, 3, qvn::numberText(l.precio_mom));
        Grilla.setTextMatrix(r, 4, qvn::numberText(l.desc_mom));
        Grilla.setTextMatrix(r, 5, qvn::numberText(l.cantidad * l.importe));
        ++r;
        Grilla.setRows(Grilla.rows() + 1);
    }
    return Grilla.rows() - 1;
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
    if (const auto siguiente = LlenoGrillaBoleta(*ventas->Grilla, venta_id)) {
        ventas->total_filas = *siguiente;
        ventas->generoTotalAbonar2();
        ventas->boletaRecuperada = true;
    }
}
