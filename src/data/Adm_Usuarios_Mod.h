#pragma once
// Small helpers of the user administration: run a query the window built
// (with its typed values bound) and the list of user types.
#include <QString>
#include <QVariantList>

#include "data/Funciones_usuarios.h"
#include "db/errors.h"

namespace qvn::data {

// True when the query returns a row. A failure carries the database's reason
// (widgets/Adm_Usuarios_Mod.h words it for the user).
qvn::Result<bool> ExisteRegistro(const QString &sql, const QVariantList &values = {});

// The first column of the first row as a whole number; 0 when there is no
// row or the value is Null. Failures as for ExisteRegistro.
qvn::Result<qint64> DevuelvoId(const QString &sql, const QVariantList &values = {});

}  // namespace qvn::data

// "Administrador", "Usuario": an entry's position plus 1 is the profile code.
qvn::ChoiceList CargoTipoUsuario();
