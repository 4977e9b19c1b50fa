#pragma once
// Writes that must change exactly the rows they aim at: each runs in its own
// transaction and lands only when the statement succeeded and touched the
// expected number of rows. Nothing is shown: failures come back as a Done.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

#include "data/errors.h"

class QSqlQuery;

namespace qvn {

// "Error ejecutando un SQL, comuniqueselo al Administrador del Sistema.
//  Linea de Error: <description>"
QString sqlErrorText(const QString &description);

// The description of the last failure of a statement (or of a closed database).
QString failureOf(const QSqlQuery &q);

// Runs `work` inside one transaction: what it did lands when it returns ""
// and the commit succeeds; otherwise all of it is rolled back. The result is
// the failure's description ("" when all landed); a transaction that cannot
// start or commit is a failure too. Nothing is shown.
QString inTransaction(const std::function<QString()> &work);

// Runs the statements one after another, each with the same bound values,
// and stops at the first that fails: its description, or "" when all ran.
// The caller holds the transaction.
QString runEach(const QStringList &statements, const QVariantList &values = {});

// Runs one action statement in its own transaction. It is kept only when it
// changed exactly `expectedRows` rows; otherwise it is rolled back and the
// failure carries the database's reason.
Done execExactly(const QString &sql, const QVariantList &values, int expectedRows);

// The failure worded as EjecutoSQL words it (sqlErrorText); done stays done.
Done asSqlError(Done done);

}  // namespace qvn
