#pragma once
// The basic configuration's writes: the settings row (config) by group and
// the company row (datosEmpresa). Both tables hold exactly one row; each
// save lands only when it changed that one row. Failures are shown in the
// error dialog and reported by a false result.
#include <QString>

namespace qvn {

bool guardoIdioma(int idioma);                               // 1 Spanish, 2 English
bool guardoCantidadPorDefecto(int cantPor);                  // step of "*" and "/"
bool guardoImpresionTicket(int impTicket, int porDefecto);   // ask to print; default answer 1 Yes / 2 No
bool guardoDescuentos(int confDesc, int impDesc, int cCaja);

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
// Stores the seven texts as typed.
bool guardoEmpresa(const DatosEmpresa &datos);

}  // namespace qvn
