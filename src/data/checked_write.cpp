/*
 * Turns database writes into failure texts instead of shown messages: sqlErrorText words a
 * failure, failureOf reads a statement's last error, and inTransaction commits its work only when
 * that work returns the empty text. execExactly builds on inTransaction to keep one statement only
 * when it touched the expected rows.
 */
#include "data/checked_write.h"

#include <QSqlError>
#include <QSqlQuery>

#include "data/Funciones.h"
#include "data/damage.h"
#include "data/transaction.h"

namespace qvn {

QString sqlErrorText(const QString &description)
{
    return QStringLiteral("Error ejecutando un SQL, comuniqueselo al Administrador del Sistema. Linea de Error: ")
        + description;
}

QString failureOf(const QSqlQuery &q)
{
    // A closed database is reported before the query's own error is read.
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
    // Returning without the commit leaves the work uncommitted, so the Transaction rolls it back
    // as it goes.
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

Done execExactly(const QString &sql, const QVariantList &values, int expectedRows)
{
    return Done::failed(inTransaction([&]() -> QString {
        QSqlQuery q = runQuery(sql, values);
        if (!q.isActive())
            return failureOf(q);
        // An UPDATE expected to touch 1 row that matched 0 returns this text, so inTransaction
        // rolls it back.
        if (q.numRowsAffected() != expectedRows)
            return QStringLiteral("se esperaba modificar %1 registro(s) y se modificaron %2.")
                .arg(expectedRows)
                .arg(q.numRowsAffected());
        return QString();
    }));
}

Done asSqlError(Done done)
{
    // Only a failure is reworded; a success passes through unchanged.
    if (!done)
        done.failure = sqlErrorText(done.failure);
    return done;
}

}  // namespace qvn
