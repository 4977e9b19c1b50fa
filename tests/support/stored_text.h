#pragma once
// Stored values as text the same way on both engines, for tests that compare
// rows as text: SQLite's own text of a value (a REAL keeps its ".0"), and the
// rows of a statement joined as SQLite's group_concat joins them. The
// server writes 5.0 as "5" and has no group_concat; these are read the same
// on both.
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "data/statement.h"
#include "support/fixture.h"

namespace qvn::test {

// A value as SQLite turns it into text: whole REALs as "5.0", others with
// up to 15 significant digits; Null as an empty text.
inline QString storedText(const QVariant &v)
{
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        QString text = QString::number(v.toDouble(), 'g', 15);
        if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && !text.contains(QLatin1Char('n')))
            text += QStringLiteral(".0");
        return text;
    }
    return v.toString();
}

// Each row's columns as text joined by `columnSeparator`, the rows joined by
// `rowSeparator` in the statement's order.
inline QString joinedRows(const QString &sql, const QString &rowSeparator = QStringLiteral(","),
                          const QString &columnSeparator = QStringLiteral(":"), const QVariantList &values = {})
{
    QSqlQuery q = qvn::Statement::run(sql, values);
    QStringList rows;
    while (q.next()) {
        QStringList cells;
        for (int c = 0; c < q.record().count(); ++c)
            cells << storedText(q.value(c));
        rows << cells.join(columnSeparator);
    }
    return rows.join(rowSeparator);
}

// What the engine's driver adds after the database's reason when it refuses
// a statement (a trigger's RAISE, a constraint).
inline QString refusalWords()
{
    return onTestServer() ? QStringLiteral("Unable to create query") : QStringLiteral("Unable to fetch row");
}

}  // namespace qvn::test
