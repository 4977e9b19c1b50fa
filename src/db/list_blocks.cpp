#include "db/list_blocks.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include "db/connection.h"
#include "db/statement.h"
#include "db/engine.h"

namespace qvn {

namespace {

// The statement is wrapped as a named table whose fields are called by
// position (two fields of the same name cannot mislead a seek); SQLite
// flattens it, so a seek on its fields runs on the tables' own indexes.
const QString kList = QStringLiteral("qvn_list");

// Runs a statement kept prepared on the connection (a list reads the same
// few texts again and again), reads its rows and lets it go.
Result<RowList> readRows(const QString &sql, const QVariantList &values, int width)
{
    if (const Done ready = readyForStatements(); !ready)
        return Result<RowList>::failed(ready.failure);
    Statement statement(sql);
    const Result<QSqlQuery *> ran = statement.runPrepared(values);
    if (!ran)
        return Result<RowList>::failed(ran.failure);
    QSqlQuery *q = *ran;
    RowList rows;
    const bool failed = !readEveryRow(*q, [&rows, width](const QSqlQuery &read) {
        QVariantList row;
        row.reserve(width);
        for (int i = 0; i < width; ++i)
            row << read.value(i);
        rows << std::move(row);
    });
    const QString failure = failed ? failureOf(*q) : QString();
    q->finish();
    if (failed)
        return Result<RowList>::failed(failure);
    return rows;
}

// The statement without its last ORDER BY, when that ends it: the list
// orders the rows itself, on the same fields. The server sorts a wrapped
// statement by its own ORDER BY first, where it could read the rows in the
// list's order straight off an index; SQLite sees through it.
QString withoutFinalOrder(const QString &sql)
{
    int depth = 0;
    QChar quote;
    int lastOrder = -1;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            quote = c;
        else if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (depth == 0 && sql.mid(i, 5).compare(QLatin1String("ORDER"), Qt::CaseInsensitive) == 0
                 && (i == 0 || !sql[i - 1].isLetterOrNumber()))
            lastOrder = i;
    }
    if (lastOrder < 0)
        return sql;
    static const QRegularExpression orderBy(QStringLiteral(R"(^ORDER\s+BY\s)"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression limit(QStringLiteral(R"(\b(LIMIT|OFFSET|FETCH)\b)"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QString tail = sql.mid(lastOrder);
    if (!orderBy.match(tail).hasMatch() || limit.match(tail).hasMatch())
        return sql;
    return sql.left(lastOrder);
}

}  // namespace

ListReader::ListReader(Statement statement, int columns)
    : m_statement(std::move(statement))
    , m_columns(columns)
{
}

QString ListReader::columnName(int field) const
{
    return QStringLiteral("qvn_c%1").arg(field);
}

QString ListReader::orderText(Direction direction) const
{
    QStringList terms;
    for (const SortKey &k : m_statement.order) {
        const bool descending = k.descending != (direction == Backward);
        terms << columnName(k.field) + (descending ? QStringLiteral(" DESC") : QString());
    }
    return QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
}

// The rows after a key, as pieces each read on an index range in the list's
// order, nearest first: the rows equal on every field but the last and after
// it on the last, then those equal on all but the last two and after on the
// one before, and so on. Null sorts where the engine sorts it, as the
// statement's own ORDER BY does: below every value in SQLite, above every
// value on the server. Where Nulls come last as read, they follow the rows
// after a value and nothing follows a Null; where they come first, the rows
// after a Null are the not-Null ones.
QList<ListReader::Piece> ListReader::piecesAfter(const RowKey &key, Direction direction) const
{
    QList<Piece> pieces;
    const auto &order = m_statement.order;
    const bool nullAboveAll = engine().sortsNullAboveAll();
    // Every field the same way up (ascending as read) and no Null in the
    // key: one comparison of the whole key, one range on the index. Not on
    // the server: a row that ties on the first fields and has a Null after
    // comes after the key there, and the comparison of the whole key leaves
    // it out.
    bool oneRange = !nullAboveAll;
    for (int i = 0; i < order.size(); ++i)
        oneRange = oneRange && order[i].descending == (direction == Backward) && !key.value(i).isNull();
    if (oneRange) {
        QStringList fields;
        QStringList marks;
        for (const SortKey &k : order) {
            fields << columnName(k.field);
            marks << QStringLiteral("?");
        }
        pieces << Piece{engine().fewRows(QLatin1Char('(') + fields.join(QStringLiteral(", ")) + QStringLiteral(") > (")
                                         + marks.join(QStringLiteral(", ")) + QLatin1Char(')')),
                        key};
        return pieces;
    }
    for (int i = int(order.size()) - 1; i >= 0; --i) {
        QString equal;
        QVariantList equalValues;
        for (int j = 0; j < i; ++j) {
            if (key.value(j).isNull()) {
                equal += columnName(order[j].field) + QStringLiteral(" IS NULL AND ");
            } else {
                equal += columnName(order[j].field) + QStringLiteral(" = ? AND ");
                equalValues << key.value(j);
            }
        }
        const QString c = columnName(order[i].field);
        const QVariant v = key.value(i);
        const bool ascending = order[i].descending == (direction == Backward);
        const bool nullsLast = ascending == nullAboveAll;
        if (v.isNull()) {
            if (!nullsLast)
                pieces << Piece{equal + c + QStringLiteral(" IS NOT NULL"), equalValues};
        } else {
            pieces << Piece{equal + engine().fewRows(c + (ascending ? QStringLiteral(" > ?") : QStringLiteral(" < ?"))),
                            equalValues + QVariantList{v}};
            if (nullsLast)
                pieces << Piece{equal + c + QStringLiteral(" IS NULL"), equalValues};
        }
    }
    return pieces;
}

ListReader::Tables ListReader::tables() const
{
    QStringList names;
    for (int i = 0; i < m_columns; ++i)
        names << columnName(i);
    Tables t;
    const QString columns = QLatin1Char('(') + names.join(QLatin1Char(',')) + QStringLiteral(") AS (");
    t.with = QStringLiteral("WITH ");
    if (m_statement.unionOf.isEmpty()) {
        t.names << kList;
        t.with += kList + columns + (engine().seesThroughInnerOrder() ? m_statement.sql : withoutFinalOrder(m_statement.sql))
            + QStringLiteral(") ");
        t.values = m_statement.values;
        return t;
    }
    for (int i = 0; i < m_statement.unionOf.size(); ++i) {
        const QString table = kList + QStringLiteral("_%1").arg(i);
        t.names << table;
        t.with += (i == 0 ? QString() : QStringLiteral(", ")) + table + columns + m_statement.unionOf[i].sql
            + QStringLiteral(")");
        t.values += m_statement.unionOf[i].values;
    }
    t.with += QLatin1Char(' ');
    return t;
}

QString ListReader::rowsOf(const Tables &tables, const QString &what, const Piece &piece, QVariantList &values)
{
    const QString where = piece.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + piece.where;
    QStringList selects;
    for (const QString &table : tables.names) {
        selects << QStringLiteral("SELECT ") + what + QStringLiteral(" FROM ") + table + where;
        values += piece.values;
    }
    return selects.join(QStringLiteral(" UNION "));
}

Statement ListReader::keysInOrder() const
{
    QStringList keys;
    for (const SortKey &k : m_statement.order)
        keys << columnName(k.field);
    const Tables t = tables();
    QVariantList values = t.values;
    const QString sql = t.with + rowsOf(t, keys.join(QStringLiteral(", ")), Piece{}, values) + orderText(Forward);
    return Statement(sql, values);
}

Result<RowList> ListReader::read(const std::optional<RowKey> &after, int count, int skip, Direction direction,
                                 Part part) const
{
    const Tables t = tables();
    QString fields = QStringLiteral("*");
    int width = m_columns;
    if (part == KeysOnly) {
        QStringList keys;
        for (const SortKey &k : m_statement.order)
            keys << columnName(k.field);
        fields = keys.join(QStringLiteral(", "));
        width = int(keys.size());
    }
    const QString order = orderText(direction);

    QList<Piece> pieces;
    if (after)
        pieces = piecesAfter(*after, direction);
    else
        pieces << Piece{};

    RowList rows;
    for (const Piece &piece : pieces) {
        if (count <= 0)
            break;
        QVariantList values = t.values;
        const QString select = t.with + rowsOf(t, fields, piece, values) + order + QStringLiteral(" LIMIT ? OFFSET ?");
        auto got = readRows(select, values + QVariantList{count, skip}, width);
        if (!got)
            return got;
        if (got.value.isEmpty() && skip > 0) {
            // The piece holds no more rows than are to be left out: they are
            // counted (in the list's order, so on the same index) and the
            // rest are left out of the next piece.
            QVariantList countValues = t.values;
            const QString what = t.names.size() == 1 ? QStringLiteral("1") : QStringLiteral("*");
            const QString countSql = QStringLiteral("SELECT count(*) FROM (") + t.with + rowsOf(t, what, piece, countValues)
                + order + QStringLiteral(" LIMIT ?) AS counted");
            auto counted = readRows(countSql, countValues + QVariantList{skip}, 1);
            if (!counted)
                return counted;
            skip -= counted.value.isEmpty() ? 0 : counted.value.first().value(0).toInt();
            continue;
        }
        skip = 0;
        count -= int(got.value.size());
        rows += std::move(got.value);
    }
    return rows;
}

RowKey ListReader::keyOf(const QVariantList &row) const
{
    RowKey key;
    for (const SortKey &k : m_statement.order)
        key << row.value(k.field);
    return key;
}

std::optional<QPair<qint64, qint64>> changeMark()
{
    // Kept for the engine that gives it: another engine's replaces it.
    static Statement mark;
    if (const QString sql = engine().changeMarkSql(); mark.sql != sql)
        mark = Statement(sql);
    QSqlQuery *q = mark.runPrepared().value;
    if (!q || !q->next())
        return std::nullopt;
    const QPair<qint64, qint64> result{q->value(0).toLongLong(), q->value(1).toLongLong()};
    q->finish();
    return result;
}

}  // namespace qvn
