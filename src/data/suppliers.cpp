/*
 * Reads and writes the Proveedores table: one query lists every supplier, and the insert and the
 * update bind the six fields in column order. The insert runs through ran, whose failure is worded
 * by asSqlError; the update also checks the rows it changed, so a missing supplier gets its own
 * message.
 */
#include "data/suppliers.h"

#include "data/Funciones.h"
#include "db/statement.h"

namespace qvn {

QSqlQuery todosLosProveedores()
{
    QSqlQuery q(g_db());
    q.prepare(QStringLiteral(
        "SELECT proveedor_id, proveedor_nombre, proveedor_contacto, proveedor_direccion, proveedor_dias, "
        "proveedor_telefono, activo FROM Proveedores ORDER BY proveedor_id"));
    // The result of exec is not checked here: a failed query comes back inactive, which the caller
    // tests.
    q.exec();
    return q;
}

}  // namespace qvn

namespace {

// One statement, worded as EjecutoSQL words its failure; nothing is shown.
qvn::Done ran(const QString &sql, const QVariantList &values)
{
    QSqlQuery q = qvn::Statement::run(sql, values);
    // An inactive query means the statement failed and its reason is wrapped; otherwise an empty
    // Done means success.
    return qvn::asSqlError(q.isActive() ? qvn::Done{} : qvn::Done::failed(qvn::failureOf(q)));
}

}  // namespace

qvn::Done InsertoProveedor(const qvn::SupplierFields &f)
{
    return ran(QStringLiteral("INSERT INTO Proveedores (proveedor_nombre, proveedor_contacto, "
                                     "proveedor_direccion, proveedor_dias, proveedor_telefono, activo) "
                                     "VALUES (?, ?, ?, ?, ?, ?)"),
                      {f.nombre, f.contacto, f.direccion, f.dias, f.telefono, f.activo});
}

qvn::Done ModificoProveedor(qint64 numero, const qvn::SupplierFields &f)
{
    QSqlQuery q = qvn::Statement::run(
        QStringLiteral("UPDATE Proveedores SET proveedor_nombre = ?, proveedor_contacto = ?, proveedor_direccion = ?, "
                       "proveedor_dias = ?, proveedor_telefono = ?, activo = ? WHERE proveedor_id = ?"),
        {f.nombre, f.contacto, f.direccion, f.dias, f.telefono, f.activo, numero});
    // Only a statement that did not run goes through asSqlError; the zero-row case below has its
    // own wording.
    if (!q.isActive())
        return qvn::asSqlError(qvn::Done::failed(qvn::failureOf(q)));
    // The statement ran; it changed nothing when the supplier is gone.
    if (q.numRowsAffected() == 0)
        return qvn::Done::failed(QStringLiteral("Error en la Funcion <PROVEEDORES.SUB_MODIFICO>. Detalle: No existe "
                                                "el proveedor numero %1. Comunique el mensaje al Administrador")
                                     .arg(numero));
    return {};
}
