#include "data/work_tables.h"

#include <QSqlError>
#include <QSqlQuery>

#include "data/Funciones.h"
#include "data/errors.h"
#include "data/transaction.h"

namespace qvn {

namespace {

void reportSqlError(const QString &description)
{
    reportError(QStringLiteral("Error ejecutando un SQL, comuniqueselo al Administrador del Sistema. Linea de Error: ")
                + description);
}

}  // namespace

bool refillWorkTable(const QList<BoundSql> &statements)
{
    Transaction transaction;
    if (!transaction.started()) {
        reportSqlError(transaction.errorText());
        return false;
    }
    for (const BoundSql &statement : statements) {
        QSqlQuery q = runQuery(statement.sql, statement.values);
        if (!q.isActive()) {
            const QString description = databaseOpen() ? q.lastError().text()
                                                       : QStringLiteral("No hay una base de datos abierta.");
            transaction.rollback();
            reportSqlError(description);
            return false;
        }
    }
    if (!transaction.commit()) {
        // The commit's own reason (the disk is full...); the connection's
        // last error says nothing of it.
        reportSqlError(transaction.errorText());
        return false;
    }
    return true;
}

}  // namespace qvn
