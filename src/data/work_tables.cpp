#include "data/work_tables.h"

#include <QSqlQuery>

#include "data/Funciones.h"
#include "data/checked_write.h"

namespace qvn {

Done refillWorkTable(const QList<BoundSql> &statements)
{
    return asSqlError(Done::failed(inTransaction([&]() -> QString {
        for (const BoundSql &statement : statements) {
            QSqlQuery q = runQuery(statement.sql, statement.values);
            if (!q.isActive())
                return failureOf(q);
        }
        return QString();
    })));
}

}  // namespace qvn
