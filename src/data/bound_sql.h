#pragma once
// A statement and the values bound to its "?" placeholders, in order: the
// only way typed or chosen values reach SQL. The text holds fixed pieces
// only.
//
//   qvn::BoundSql s{QStringLiteral("SELECT ... WHERE fecha >= ? AND fecha <= ?"), {from, to}};
//   s.add(QStringLiteral(" and vendedor_id = ? "), {seller});
//   QString why;
//   if (const auto result = qvn::readAllRows(s, &why)) ... result->rows
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace qvn {

struct BoundSql {
    QString sql;
    QVariantList values;
    // Appends a fixed piece of text and the values of its placeholders.
    BoundSql &add(const QString &piece, const QVariantList &pieceValues = {});
};

// Every row of a statement, read at once (counts and sums see them all).
struct ResultRows {
    QStringList fields;
    QList<QVariantList> rows;
};

// Runs the statement on the program's connection; nothing, and why in
// `error`, when there is no database or the statement fails.
std::optional<ResultRows> readAllRows(const BoundSql &statement, QString *error = nullptr);

// The rows of a statement from row `first` (from 0), at most `count` of
// them: the statement runs, gives those rows and is let go at once, so a
// grid that reads as it scrolls leaves nothing open on the database (a
// statement left open keeps the connection on an old picture of the file,
// and this till's next write fails once another till has written).
std::optional<ResultRows> readRowBlock(const BoundSql &statement, int first, int count, QString *error = nullptr);

}  // namespace qvn
