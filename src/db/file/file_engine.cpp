#include "db/file/file_engine.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <sqlite3.h>

#include "db/connection.h"
#include "db/file/damage.h"
#include "db/file/lock_wait.h"
#include "db/statement.h"
#include "db/transaction.h"

namespace qvn {

namespace {
Statement beginStatement(QStringLiteral("BEGIN IMMEDIATE"));
Statement commitStatement(QStringLiteral("COMMIT"));
Statement rollbackStatement(QStringLiteral("ROLLBACK"));
}  // namespace

class FileEngine final : public Engine {
public:
    bool readsForwardOnly() const override { return true; }
    bool preparesStatementsWithoutValues() const override { return true; }
    bool isDiskFull(int nativeCode) const override { return (nativeCode & 0xff) == SQLITE_FULL; }

    QString errorText(const QString &databaseText, const QString &driverText) const override
    {
        // As QSqlError::text() words it.
        if (databaseText.isEmpty() || driverText.isEmpty())
            return databaseText + driverText;
        return databaseText + QLatin1Char(' ') + driverText;
    }

    void begin(Transaction &t) const override
    {
        // A damaged file, or one removed or renamed since it was opened, takes
        // no more writes.
        if (const Done writable = checkBeforeWrite(); !writable) {
            t.m_error = writable.failure;
            return;
        }
        const Result<QSqlQuery *> begin = beginStatement.prepared();
        if (!begin) {
            t.m_error = begin.failure;
            return;
        }
        t.m_started = begin.value->exec();
        t.setOpen(t.m_started);
        if (!t.m_started)
            t.m_error = failureOf(*begin.value);
        begin.value->finish();
        endLockWait();
    }

    bool commit(Transaction &t) const override
    {
        const Result<QSqlQuery *> prepared = commitStatement.prepared();
        QSqlQuery *commit = prepared.value;
        const bool ok = commit && commit->exec();
        if (!ok)
            t.m_error = commit ? failureOf(*commit) : prepared.failure;
        if (commit)
            commit->finish();
        if (!ok) {
            t.rollback();
            return false;
        }
        t.m_done = true;
        return true;
    }

    void rollback(Transaction &) const override
    {
        if (QSqlQuery *q = rollbackStatement.prepared().value) {
            q->exec();
            q->finish();
        } else {
            g_db().rollback();
        }
    }

    bool everyWriteTakesTheLock() const override { return true; }

    // ROUND(x, 6) takes the binary noise off the hundredths (61,4999999... is
    // 61,5), and ROUND(x) then rounds half away from zero, as the file rounds
    // its doubles.
    QString cents(const QString &expression) const override
    {
        return QStringLiteral("CAST(ROUND(ROUND((%1) * 100, 6)) AS INTEGER)").arg(expression);
    }

    QString nameHolds(const QString &column, bool) const override
    {
        return QStringLiteral("qvn_contains(%1, ?)").arg(column);
    }

    QString exactText(const QString &column) const override
    {
        return QStringLiteral("%1 COLLATE BINARY").arg(column);
    }

    // SQLite takes an OFFSET only after a LIMIT; -1 is no limit there.
    QString rowsFrom() const override { return QStringLiteral(" LIMIT -1 OFFSET ?"); }

    QString total(const QString &expression) const override { return QStringLiteral("TOTAL(%1)").arg(expression); }

    QString caseBlindOrder(const QString &expression) const override
    {
        return QStringLiteral("(%1) COLLATE NOCASE").arg(expression);
    }

    QString plainText(const QString &expression) const override { return expression; }
    QString fewRows(const QString &condition) const override
    {
        return QStringLiteral("likelihood(%1, 0.0001)").arg(condition);
    }

    // The file counts the commits of other connections and this one's
    // changes.
    QString changeMarkSql() const override
    {
        return QStringLiteral("SELECT data_version, total_changes() FROM pragma_data_version");
    }

    bool sortsNullAboveAll() const override { return false; }
    bool seesThroughInnerOrder() const override { return true; }
    bool copiesInIndexOrder() const override { return true; }
    bool readsBesideOnTheFile() const override { return true; }
    bool searchesNamesItself() const override { return true; }
    bool keepsPagesItself() const override { return false; }
    bool deleteOnlyMarksRows() const override { return false; }
    bool losesItsConnection() const override { return false; }
    bool countsChangesPerStatement() const override { return false; }
    bool onServer() const override { return false; }
};

std::unique_ptr<Engine> fileEngine()
{
    return std::make_unique<FileEngine>();
}

}  // namespace qvn
