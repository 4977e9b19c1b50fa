#pragma once
// The one database connection and the ways every part of the program talks
// to it: prepared statements with bound values only.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include "data/session.h"
#include "data/statement.h"

namespace qvn {

inline constexpr const char *kConnectionName = "g_db";

// The open database (invalid until the start-up opened it).
QSqlDatabase g_db();
bool databaseOpen();

}  // namespace qvn

// Runs one action statement. A failure is shown in the error dialog with
// "Error ejecutando un SQL, ..." and the result is false.
bool EjecutoSQL(const QString &sql, const QVariantList &values = {});

// Copies the settings row into the given session. Stops silently at the
// first failure (a Null in the first five columns, no row, no database).
void CargoConfiguracion(qvn::SessionState &state);
