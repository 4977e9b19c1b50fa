#pragma once
// Report work tables: emptied and refilled just before their report runs,
// always as one transaction.
#include <QList>

#include "db/statement.h"
#include "db/errors.h"

namespace qvn {

// Runs the statements (the emptying first, then the inserts) in one
// transaction. On any failure nothing changes (the table keeps its previous
// rows) and the failure reads "Error ejecutando un SQL, ..." with the
// database's reason.
Done refillWorkTable(const QList<Statement> &statements);

}  // namespace qvn
