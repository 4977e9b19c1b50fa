/*
 * Builds SQL statements whose values travel beside the text and runs them on the program's
 * connection, reading every row into memory. add grows the text and the value list together, so
 * each placeholder's value stays at its position. readRowBlock wraps a statement in an outer query
 * with LIMIT and OFFSET and hands it to readAllRows, which runs it and reports any failure.
 */
#include "data/bound_sql.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "data/Funciones.h"

namespace qvn {

BoundSql &BoundSql::add(const QString &piece, const QVariantList &pieceValues)
{
    sql += piece;
    values += pieceValues;
    return *this;
}

std::optional<ResultRows> readAllRows(const BoundSql &statement, QString *error)
{
    // Every failure goes through here; error is filled only when the caller passed one.
    auto fail = [error](const QString &why) -> std::optional<ResultRows> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (!databaseOpen())
        return fail(QStringLiteral("No hay una base de datos abierta."));
    QSqlQuery q = runQuery(statement.sql, statement.values);
    if (!q.isActive())
        return fail(q.lastError().text());

    ResultRows result;
    // Field names are taken from the record before any row is read, so an empty result still
    // carries its columns.
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i)
        result.fields << record.fieldName(i);
    const int n = int(result.fields.size());
    while (q.next()) {
        QVariantList r;
        r.reserve(n);
        for (int i = 0; i < n; ++i)
            r << q.value(i);
        result.rows << std::move(r);
    }
    // A false next() can also mean a read error, so it is checked after the loop; rows already
    // read are then dropped.
    if (q.lastError().isValid())
        return fail(q.lastError().text());
    return result;
}

std::optional<ResultRows> readRowBlock(const BoundSql &statement, int first, int count, QString *error)
{
    BoundSql block{QStringLiteral("SELECT * FROM (") + statement.sql + QStringLiteral(") LIMIT ? OFFSET ?"),
                   statement.values};
    // The block's values go after the statement's own, matching the two placeholders that end the
    // text.
    block.values << count << first;
    return readAllRows(block, error);
}

}  // namespace qvn
