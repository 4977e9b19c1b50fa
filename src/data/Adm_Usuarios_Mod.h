#pragma once
// Small helpers of the user administration: run a query the window built
// (with its typed values bound) and the list of user types.
#include <QString>
#include <QVariantList>

#include "data/Funciones_usuarios.h"

// True when the query returns a row.
// On failure: with `error` given, it receives the description and nothing is
// shown (the caller reports it); without it, the error dialog tells the user.
// Either way the result is false.
bool ExisteRegistro(const QString &sql, const QVariantList &values = {}, QString *error = nullptr);

// The first column of the first row as a whole number; 0 when there is no
// row or the value is Null. Failures as for ExisteRegistro, with result 0.
qint64 DevuelvoId(const QString &sql, const QVariantList &values = {}, QString *error = nullptr);

// "Administrador", "Usuario": an entry's position plus 1 is the profile code.
qvn::ChoiceList CargoTipoUsuario();
