/*
 * Checks a move from the shop file to the server by comparing, table by table, the row counts and
 * the sums of each numeric column on the two sides. planMove pairs each file table and column with
 * its server counterpart. sumsOf runs one aggregate query per side, and sameSum decides whether
 * two sums agree. Any failure to open, plan or sum ends the whole comparison with that failure.
 */
#include "db/server/move_compare.h"

#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

#include "db/connection.h"
#include "db/statement.h"
#include "db/dialect.h"
#include "db/server/move_plan.h"

namespace qvn {

namespace {

// The row count and the column sums, in the order of the columns passed in.
struct Sums {
    qint64 rows = 0;
    QVariantList sums;
};

// count(*) and the sum of each numeric column; whole sums read as text so
// that none is rounded on the way.
Result<Sums> sumsOf(const QSqlDatabase &db, const QString &table, const QList<MovedColumn> &columns, bool fileSide)
{
    // Example: integer column a and real column b give SELECT count(*),CAST(sum("a") AS
    // TEXT),sum("b") FROM "t", with the file's or the server's names depending on fileSide.
    QStringList selected{QStringLiteral("count(*)")};
    for (const MovedColumn &c : columns) {
        const QString name = dialect::quotedName(fileSide ? c.file : c.server);
        selected << (c.integer ? QStringLiteral("CAST(sum(%1) AS TEXT)").arg(name)
                               : QStringLiteral("sum(%1)").arg(name));
    }
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT %1 FROM %2").arg(selected.join(QLatin1Char(',')), dialect::quotedName(table)))
        || !q.next())
        return Result<Sums>::failed(QStringLiteral("No se pudo sumar la tabla '%1': %2").arg(table, moveFailure(q.lastError())));
    Sums s;
    s.rows = q.value(0).toLongLong();
    for (int i = 0; i < columns.size(); ++i)
        s.sums << q.value(i + 1);
    return s;
}

bool sameSum(const QVariant &a, const QVariant &b, bool integer)
{
    // A sum over no rows or only NULLs is NULL and equals only another NULL.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    if (integer)
        return a.toString() == b.toString();
    const double x = a.toDouble();
    const double y = b.toDouble();
    // A relative tolerance with a floor of 1. Example: x=1e6 and y=1e6+0.0005 give a bound of
    // 1e-3, so they agree; near 0 the bound is 1e-9.
    return std::abs(x - y) <= 1e-9 * std::max({1.0, std::abs(x), std::abs(y)});
}

}  // namespace

QString TableAgreement::describe() const
{
    QString text = QStringLiteral("%1: %2 filas en el archivo, %3 en el servidor: ")
                       .arg(table).arg(fileRows).arg(serverRows);
    // The text ends with agreement, or with disagreement and the columns whose sums differ.
    if (agrees())
        return text + QStringLiteral("coinciden");
    text += QStringLiteral("NO coinciden");
    if (!differingColumns.isEmpty())
        text += QStringLiteral(" (sumas distintas: %1)").arg(differingColumns.join(QStringLiteral(", ")));
    return text;
}

Result<QList<TableAgreement>> compareFileWithServer(const QString &filePath)
{
    using Compared = Result<QList<TableAgreement>>;
    ReadOnlyShopFile file(filePath);
    if (const Done opened = file.open(); !opened)
        return Compared::failed(opened.failure);
    const QSqlDatabase server = g_db();
    // Tables and columns come only from the plan, so anything it leaves out is not compared.
    const auto plan = planMove(file.database(), server);
    if (!plan)
        return Compared::failed(plan.failure);
    QList<TableAgreement> agreements;
    for (const MovedTable &table : *plan) {
        // Only numeric columns are summed; other columns count only through the row count.
        QList<MovedColumn> numeric;
        for (const MovedColumn &c : table.columns)
            if (c.numeric)
                numeric << c;
        const auto inFile = sumsOf(file.database(), table.file, numeric, true);
        if (!inFile)
            return Compared::failed(inFile.failure);
        const auto onServer = sumsOf(server, table.server, numeric, false);
        if (!onServer)
            return Compared::failed(onServer.failure);
        // A differing column is reported by its name in the file.
        TableAgreement agreement{table.file, inFile->rows, onServer->rows, {}};
        for (int i = 0; i < numeric.size(); ++i)
            if (!sameSum(inFile->sums.at(i), onServer->sums.at(i), numeric.at(i).integer))
                agreement.differingColumns << numeric.at(i).file;
        agreements << agreement;
    }
    return agreements;
}

}  // namespace qvn
