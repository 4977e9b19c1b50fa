/*
 * Builds the report windows' engine-dependent SQL pieces by wrapping a column or statement in the
 * calls db/dialect.h supplies for the engine in use.
 */
#include "data/report_statements.h"

#include "data/deleted_names.h"
#include "db/dialect.h"

namespace qvn {

QString rowsFromSql(const QString &statement)
{
    return QStringLiteral("SELECT * FROM (") + statement + QStringLiteral(") AS report") + dialect::rowsFrom();
}

// Each value is rounded to whole millionths before summing, so 0.1 adds as exactly 100000.
QString millionthsSumSql(const QString &field)
{
    return dialect::total(QStringLiteral("ROUND(%1 * 1000000)").arg(dialect::quotedName(field)));
}

QString centsSumSql(const QString &field)
{
    return dialect::total(dialect::cents(dialect::quotedName(field)));
}

QString categoryOrderSql(const QString &column)
{
    return dialect::caseBlindOrder(categoryNameSql(column));
}

}  // namespace qvn
