#pragma once
// The user administration's query helpers as windows call them.
#include "data/Adm_Usuarios_Mod.h"

// True when the query returns a row.
// On failure: with `error` given, it receives the database's reason and
// nothing is shown (the caller reports it); without it, the error dialog
// tells the user. Either way the result is false.
bool ExisteRegistro(const QString &sql, const QVariantList &values = {}, QString *error = nullptr);

// The first column of the first row as a whole number; 0 when there is no
// row or the value is Null. Failures as for ExisteRegistro, with result 0.
qint64 DevuelvoId(const QString &sql, const QVariantList &values = {}, QString *error = nullptr);
