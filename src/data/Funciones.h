#pragma once
// The one database connection and the ways every part of the program talks
// to it: prepared statements with bound values only.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include "db/connection.h"
#include "data/session.h"
#include "db/statement.h"

// Runs one action statement. A failure is shown in the error dialog with
// "Error ejecutando un SQL, ..." and the result is false.
bool EjecutoSQL(const QString &sql, const QVariantList &values = {});

// Copies the settings row into the given session. Stops silently at the
// first failure (a Null in the first five columns, no row, no database).
void CargoConfiguracion(qvn::SessionState &state);
