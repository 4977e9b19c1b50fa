/*
 * Runs the given statements in order inside one Transaction::run; the first one that fails stops
 * the loop, and its failure rolls back every statement before it.
 */
#include "data/work_tables.h"

#include <QSqlQuery>

#include "data/Funciones.h"
#include "db/statement.h"
#include "db/transaction.h"

namespace qvn {

Done refillWorkTable(const QList<Statement> &statements)
{
    return asSqlError(Transaction::run([&]() -> QString {
        for (const Statement &statement : statements) {
            QSqlQuery q = Statement::run(statement.sql, statement.values);
            if (!q.isActive())
                return failureOf(q);
        }
        return QString();
    }));
}

}  // namespace qvn
