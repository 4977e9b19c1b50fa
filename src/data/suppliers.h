#pragma once
// The shop's suppliers: the list the supplier window shows, and storing a
// new supplier or the changes to one. Suppliers are never deleted; an
// inactive one ("No") stays listed here but is not offered at stock intake.
#include <QSqlQuery>
#include <QString>

#include "db/errors.h"

namespace qvn {

struct SupplierFields {
    QString nombre;
    QString contacto;
    QString direccion;
    QString dias;
    QString telefono;
    QString activo;   // "Si" or "No"
};

// Every supplier, active or not, by number, in table order of columns:
// proveedor_id, proveedor_nombre, proveedor_contacto, proveedor_direccion,
// proveedor_dias, proveedor_telefono, activo. Executed and ready for a grid;
// inactive on failure.
QSqlQuery todosLosProveedores();

}  // namespace qvn

// Stores a new supplier; the database gives it its number. A failure
// ("Error ejecutando un SQL, ...") when nothing was stored.
qvn::Done InsertoProveedor(const qvn::SupplierFields &fields);

// Stores the changes to the supplier with that number. A failure when
// nothing was stored, also when there is no such supplier.
qvn::Done ModificoProveedor(qint64 numero, const qvn::SupplierFields &fields);
