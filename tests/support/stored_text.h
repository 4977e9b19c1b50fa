#pragma once
// Stored values as text the same way on both engines, for tests that compare
// rows as text: SQLite's own text of a value (a REAL keeps its ".0"), and the
// rows of a statement joined as SQLite's group_concat joins them. The
// server writes 5.0 as "5" and has no group_concat; these are read the same
// on both. Also the rows of a statement as cells or lines, the lines of a
// printed text that hold some words, and a product's stock.
#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "db/statement.h"
#include "platform/regional.h"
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

// The driver's own text of a value.
inline QString driverText(const QVariant &v)
{
    return v.toString();
}

// A value as the shop reads it: Null blank, a REAL in the number text
// ("12,5"), anything else as the driver writes it.
inline QString shownText(const QVariant &v)
{
    if (v.isNull())
        return QString();
    return v.typeId() == QMetaType::Double ? qvn::numberText(v.toDouble()) : v.toString();
}

using CellText = QString (*)(const QVariant &);

// Every row of a statement, each cell written by `text`; a statement that
// fails gives one row: "failed: " and the reason.
inline QList<QStringList> cellsOf(QSqlQuery q, CellText text = driverText)
{
    if (!q.isActive())
        return {{QStringLiteral("failed: ") + q.lastError().text()}};
    QList<QStringList> out;
    while (q.next()) {
        QStringList cells;
        for (int c = 0; c < q.record().count(); ++c)
            cells << text(q.value(c));
        out << cells;
    }
    return out;
}
inline QList<QStringList> cellsOf(const QString &sql, const QVariantList &values = {}, CellText text = driverText)
{
    return cellsOf(qvn::Statement::run(sql, values), text);
}
inline QList<QStringList> cellsOf(const qvn::Statement &s, CellText text = driverText)
{
    return cellsOf(s.sql, s.values, text);
}

// As cellsOf, each row's cells joined by '|'.
inline QStringList rowsOf(const QString &sql, const QVariantList &values = {}, CellText text = driverText)
{
    QStringList out;
    for (const QStringList &cells : cellsOf(sql, values, text))
        out << cells.join(QLatin1Char('|'));
    return out;
}
inline QStringList rowsOf(const qvn::Statement &s, CellText text = driverText)
{
    return rowsOf(s.sql, s.values, text);
}

// The lines of a text (a printed report) that hold any of the words,
// blanks squeezed.
inline QStringList linesWith(const QString &text, const QStringList &words)
{
    QStringList out;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString l = line.simplified();
        for (const QString &w : words)
            if (l.contains(w)) {
                out << l;
                break;
            }
    }
    return out;
}

// A product's stock; 0 for a Null one.
inline double stockOf(qint64 code)
{
    return value(QStringLiteral("SELECT coalesce(cant, 0) FROM Productos WHERE Producto_ID = ?"), {code}).toDouble();
}

// What the engine's driver adds after the database's reason when it refuses
// a statement (a trigger's RAISE, a constraint).
inline QString refusalWords()
{
    return onTestServer() ? QStringLiteral("Unable to create query") : QStringLiteral("Unable to fetch row");
}

}  // namespace qvn::test
