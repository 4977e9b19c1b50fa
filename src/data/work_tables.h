#pragma once
// Report work tables: emptied and refilled just before their report runs,
// always as one transaction.
#include <QList>

#include "data/bound_sql.h"

namespace qvn {

// Runs the statements (the emptying first, then the inserts) in one
// transaction. On any failure nothing changes (the table keeps its previous
// rows), one error is shown ("Error ejecutando un SQL, ...") and the result
// is false.
bool refillWorkTable(const QList<BoundSql> &statements);

}  // namespace qvn
