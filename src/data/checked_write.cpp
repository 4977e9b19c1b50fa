#include "data/checked_write.h"

#include <QSqlError>
#include <QSqlQuery>

#include "data/Funciones.h"
#include "data/damage.h"
#include "data/errors.h"
#include "data/transaction.h"

namespace qvn {

QString sqlErrorText(const QString &description)
{
    return QStringLiteral("Error ejecutando un SQL, comuniqueselo al Administrador del Sistema. Linea de Error: ")
        + description;
}

QString failureOf(const QSqlQuery &q)
{
    if (!databaseOpen())
        return QStringLiteral("No hay una base de datos abierta.");
    return withDamage(q.lastError().text());
}

QString inTransaction(const std::function<QString()> &work)
{
    Transaction t;
    if (!t.started())
        return t.errorText();
    const QString why = work();
    if (!why.isEmpty())
        return why;
    return t.commit() ? QString() : t.errorText();
}

QString runEach(const QStringList &statements, const QVariantList &values)
{
    for (const QString &sql : statements) {
        QSqlQuery q = runQuery(sql, values);
        if (!q.isActive())
            return failureOf(q);
    }
    return QString();
}

bool execExactly(const QString &sql, const QVariantList &values, int expectedRows, bool report, QString *error)
{
    const QString why = inTransaction([&]() -> QString {
        QSqlQuery q = runQuery(sql, values);
        if (!q.isActive())
            return failureOf(q);
        if (q.numRowsAffected() != expectedRows)
            return QStringLiteral("se esperaba modificar %1 registro(s) y se modificaron %2.")
                .arg(expectedRows)
                .arg(q.numRowsAffected());
        return QString();
    });
    if (error)
        *error = why;
    if (why.isEmpty())
        return true;
    if (report)
        reportError(sqlErrorText(why));
    return false;
}

}  // namespace qvn
