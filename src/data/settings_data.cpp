/*
 * Writes the basic configuration: each setting group is one UPDATE on config and the company data
 * one UPDATE on datosEmpresa, each bound in column order. Every write goes through runExactly(1);
 * setting failures are worded by asSqlError, the company failure by its own module text.
 * verificoEmpresa checks the company data apart from storing it.
 */
#include "data/settings_data.h"

#include <QDate>

#include "db/statement.h"

namespace qvn {

Done guardoIdioma(int idioma)
{
    // There is no WHERE, so the statement sets every row of config, and runExactly(1) holds it to
    // that single row.
    return asSqlError(Statement(QStringLiteral("UPDATE config SET idioma = ?"), {idioma}).runExactly(1));
}

Done guardoCantidadPorDefecto(int cantPor)
{
    return asSqlError(Statement(QStringLiteral("UPDATE config SET cant_por = ?"), {cantPor}).runExactly(1));
}

Done guardoImpresionTicket(int impTicket, int porDefecto)
{
    return asSqlError(Statement(QStringLiteral("UPDATE config SET imp_ticket = ?, imp_ticket_default = ?"),
                       {impTicket, porDefecto}).runExactly(1));
}

Done guardoDescuentos(int confDesc, int impDesc, int cCaja)
{
    return asSqlError(Statement(QStringLiteral("UPDATE config SET conf_desc = ?, imp_desc = ?, c_caja = ?"),
                       {confDesc, impDesc, cCaja}).runExactly(1));
}

QString verificoEmpresa(const DatosEmpresa &datos)
{
    // Length counts characters, so "AB" is refused and "ABC" passes.
    if (datos.nombreEmpresa.length() < 3)
        return QStringLiteral("Verifique la Empresa debe tener un nombre asignado y sea mayor a 2 caracteres.");
    // An impossible day such as the 31st of February, or a masked box left with blanks, gives an
    // invalid QDate and is refused.
    if (!QDate::fromString(datos.fechaInicio, QStringLiteral("dd/MM/yyyy")).isValid())
        return QStringLiteral("Verifique la Fecha de Inicio de Actividad que sea Correcta.");
    return QString();
}

Done guardoEmpresa(const DatosEmpresa &d)
{
    Done done = Statement(QStringLiteral("UPDATE datosEmpresa SET nombreEmpresa = ?, direccion = ?, telefono = ?, "
                                           "cuit = ?, ingresosBrutos = ?, fechaInicio = ?, numeracion_factura = ?"),
                            {d.nombreEmpresa, d.direccion, d.telefono, d.cuit, d.ingresosBrutos, d.fechaInicio,
                             d.numeracion_factura}).runExactly(1);
    // The database's reason is wrapped in the module text instead of asSqlError's wording.
    if (!done)
        done.failure = QStringLiteral("Se produjo un Error en el modulo <CONFIGURATORBASICO.BGUARDO3> Descripcion: ")
            + done.failure + QStringLiteral(" .Comunique este mensaje al Administrador");
    return done;
}

}  // namespace qvn
