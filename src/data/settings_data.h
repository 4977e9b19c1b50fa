#pragma once
// The basic configuration's writes: the settings row (config) by group and
// the company row (datosEmpresa). Both tables hold exactly one row; each
// save lands only when it changed that one row. A failure carries the
// message to show ("Error ejecutando un SQL, ..." with the database's reason).
#include <QString>

#include "db/errors.h"

namespace qvn {

Done guardoIdioma(int idioma);                               // 1 Spanish, 2 English
Done guardoCantidadPorDefecto(int cantPor);                  // step of "*" and "/"
Done guardoImpresionTicket(int impTicket, int porDefecto);   // ask to print; default answer 1 Yes / 2 No
Done guardoDescuentos(int confDesc, int impDesc, int cCaja);

// The company data as the boxes show it (masked boxes with their literal
// and prompt characters).
struct DatosEmpresa {
    QString nombreEmpresa;
    QString direccion;
    QString telefono;
    QString cuit;
    QString ingresosBrutos;
    QString fechaInicio;          // "dd/MM/yyyy"
    QString numeracion_factura;   // "####-"
};

// The message that refuses the data, or "" when they may be stored.
QString verificoEmpresa(const DatosEmpresa &datos);
// Stores the seven texts as typed ("Se produjo un Error en el modulo
// <CONFIGURATORBASICO.BGUARDO3> ..." on failure).
Done guardoEmpresa(const DatosEmpresa &datos);

}  // namespace qvn
