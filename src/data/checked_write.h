#pragma once
// Writes that must change exactly the rows they aim at: each runs in its own
// transaction and lands only when the statement succeeded and touched the
// expected number of rows. Failures are shown with the wording of EjecutoSQL.
#include <QString>
#include <QVariantList>

class QSqlQuery;

namespace qvn {

// "Error ejecutando un SQL, comuniqueselo al Administrador del Sistema.
//  Linea de Error: <description>"
QString sqlErrorText(const QString &description);

// The description of the last failure of a statement (or of a closed database).
QString failureOf(const QSqlQuery &q);

// Runs one action statement in its own transaction. It is kept only when it
// changed exactly `expectedRows` rows; otherwise it is rolled back, the
// error dialog shows why (when `report` is true), and the result is false.
// `error` receives the description either way.
bool execExactly(const QString &sql, const QVariantList &values, int expectedRows, bool report = true,
                 QString *error = nullptr);

}  // namespace qvn
