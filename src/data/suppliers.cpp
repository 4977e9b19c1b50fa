#include "data/suppliers.h"

#include "data/Funciones.h"
#include "data/errors.h"

namespace qvn {

QSqlQuery todosLosProveedores()
{
    QSqlQuery q(g_db());
    q.prepare(QStringLiteral(
        "SELECT proveedor_id, proveedor_nombre, proveedor_contacto, proveedor_direccion, proveedor_dias, "
        "proveedor_telefono, activo FROM Proveedores ORDER BY proveedor_id"));
    q.exec();
    return q;
}

}  // namespace qvn

bool InsertoProveedor(const qvn::SupplierFields &f)
{
    return EjecutoSQL(QStringLiteral("INSERT INTO Proveedores (proveedor_nombre, proveedor_contacto, "
                                     "proveedor_direccion, proveedor_dias, proveedor_telefono, activo) "
                                     "VALUES (?, ?, ?, ?, ?, ?)"),
                      {f.nombre, f.contacto, f.direccion, f.dias, f.telefono, f.activo});
}

bool ModificoProveedor(qint64 numero, const qvn::SupplierFields &f)
{
    if (!EjecutoSQL(QStringLiteral("UPDATE Proveedores SET proveedor_nombre = ?, proveedor_contacto = ?, "
                                   "proveedor_direccion = ?, proveedor_dias = ?, proveedor_telefono = ?, "
                                   "activo = ? WHERE proveedor_id = ?"),
                    {f.nombre, f.contacto, f.direccion, f.dias, f.telefono, f.activo, numero}))
        return false;
    // The statement ran; it changed nothing when the supplier is gone.
    if (qvn::scalar(QStringLiteral("SELECT changes()")).toLongLong() == 0) {
        qvn::reportError(QStringLiteral("Error en la Funcion <PROVEEDORES.SUB_MODIFICO>. Detalle: No existe el "
                                        "proveedor numero %1. Comunique el mensaje al Administrador")
                             .arg(numero));
        return false;
    }
    return true;
}
