#include "db/statement.h"

#include <QHash>
#include <QPointer>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <memory>
#include <sqlite3.h>

#include "db/connection.h"
#include "db/file/damage.h"
#include "db/dialect.h"
#include "db/engine.h"
#include "db/server/server_database.h"
#include "db/transaction.h"

namespace qvn {

namespace {

// The kept statements of the open connection, by text: preparing a statement
// costs several times what running a simple look-up does.
struct Cache {
    QPointer<QSqlDriver> driver;
    QMetaObject::Connection closing;
    QHash<QString, std::shared_ptr<QSqlQuery>> statements;
    quint64 generation = 1;   // changes whenever the statements are forgotten
    bool onFile = false;      // the kept statements are the file's: no connection to look after
};

Cache &cache()
{
    static Cache c;
    return c;
}

// Statements are read forward only, except where the engine reads a result
// whole (see Engine::readsForwardOnly).
bool forwardOnly()
{
    return engine().readsForwardOnly();
}

Result<QSqlQuery *> preparedOnConnection(const QString &sql)
{
    QSqlDatabase db = g_db();
    Cache &c = cache();
    if (!db.isOpen())
        return Result<QSqlQuery *>::failed(closedDatabaseText(), nullptr);
    if (c.driver != db.driver()) {
        Statement::forgetPrepared();
        c.driver = db.driver();
        c.closing = QObject::connect(c.driver, &QObject::destroyed, [] { Statement::forgetPrepared(); });
        c.onFile = !engine().losesItsConnection();
    }
    if (const auto found = c.statements.constFind(sql); found != c.statements.cend())
        return found->get();
    auto query = std::make_shared<QSqlQuery>(db);
    query->setForwardOnly(forwardOnly());
    if (!query->prepare(sql))
        return Result<QSqlQuery *>::failed(failureOf(*query), nullptr);
    c.statements.insert(sql, query);
    return query.get();
}

// Whether a statement only reads: run again on a new connection it gives
// what it would have given. A write whose answer was lost may have landed.
bool onlyReads(const QString &sql)
{
    const QString start = sql.trimmed().section(QLatin1Char(' '), 0, 0);
    for (const char *word : {"SELECT", "WITH", "SHOW", "VALUES"})
        if (start.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QSqlQuery runOnce(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(g_db());
    query.setForwardOnly(forwardOnly());
    // The server prepares only reads and row changes: a statement without
    // values (a table made or emptied) is sent as it is.
    if (values.isEmpty() && !engine().preparesStatementsWithoutValues()) {
        query.exec(sql);
        return query;
    }
    if (!query.prepare(sql))
        return query;
    for (const QVariant &v : values)
        query.addBindValue(v);
    query.exec();
    return query;
}

// A statement that failed as the server connection went, with no
// transaction open: the connection is opened again, and true when that
// worked.
bool reopenedAfterLoss()
{
    return !Transaction::anyOpen() && serverConnectionLost() && reconnectServer();
}

}  // namespace

Done readyForStatements()
{
    if (!Transaction::anyOpen())
        reopenLostServer();
    if (!databaseOpen())
        return Done::failed(closedDatabaseText());
    return {};
}

Statement &Statement::add(const QString &piece, const QVariantList &pieceValues)
{
    sql += piece;
    values += pieceValues;
    return *this;
}

QSqlQuery Statement::run() const
{
    return run(sql, values);
}

QSqlQuery Statement::run(const QString &sql, const QVariantList &values)
{
    // On the server a connection that was lost is opened again first, and a
    // read that still meets a lost connection runs once more on a new one.
    // Inside a transaction nothing is run again: the transaction went with
    // the connection, and the transaction's owner says so.
    readyForStatements();
    QSqlQuery query = runOnce(sql, values);
    if (!query.isActive() && onlyReads(sql) && reopenedAfterLoss())
        query = runOnce(sql, values);
    return query;
}

QVariant Statement::scalar(const QString &sql, const QVariantList &values)
{
    return firstValue(sql, values).value;
}

Result<QVariant> Statement::firstValue(const QString &sql, const QVariantList &values)
{
    QSqlQuery q = run(sql, values);
    if (!q.isActive())
        return Result<QVariant>::failed(failureOf(q));
    if (q.next())
        return q.value(0);
    if (q.lastError().isValid())
        return Result<QVariant>::failed(failureOf(q));
    return QVariant();
}

QString Statement::runEach(const QStringList &statements, const QVariantList &values)
{
    for (const QString &text : statements) {
        QSqlQuery q = run(text, values);
        if (!q.isActive())
            return failureOf(q);
    }
    return QString();
}

Done Statement::runExactly(int expectedRows) const
{
    return Transaction::run([&]() -> QString {
        QSqlQuery q = run();
        if (!q.isActive())
            return failureOf(q);
        if (q.numRowsAffected() != expectedRows)
            return QStringLiteral("se esperaba modificar %1 registro(s) y se modificaron %2.")
                .arg(expectedRows)
                .arg(q.numRowsAffected());
        return QString();
    });
}

Result<ResultRows> Statement::readAll() const
{
    QSqlQuery q = run();
    if (!q.isActive())
        return Result<ResultRows>::failed(failureOf(q));

    ResultRows result;
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i)
        result.fields << record.fieldName(i);
    const int n = int(result.fields.size());
    const bool whole = readEveryRow(q, [&result, n](const QSqlQuery &row) {
        QVariantList r;
        r.reserve(n);
        for (int i = 0; i < n; ++i)
            r << row.value(i);
        result.rows << std::move(r);
    });
    if (!whole)
        return Result<ResultRows>::failed(failureOf(q));
    return result;
}

Result<ResultRows> Statement::readBlock(int first, int count) const
{
    Statement block(QStringLiteral("SELECT * FROM (") + sql + QStringLiteral(") AS block LIMIT ? OFFSET ?"), values);
    block.values << count << first;
    return block.readAll();
}

Result<QSqlQuery *> Statement::prepared()
{
    // The cache is searched again only after it has forgotten its
    // statements: a repeated run costs no look-up of the connection or of
    // the statement's text.
    // On the server a connection that was lost is opened again first (its
    // statements are then prepared anew on the new one).
    const Cache &c = cache();
    if (!c.onFile)
        readyForStatements();
    if (m_query && m_generation == c.generation)
        return m_query;
    Result<QSqlQuery *> query = preparedOnConnection(sql);
    m_query = query.value;
    m_generation = c.generation;
    return query;
}

Result<QSqlQuery *> Statement::runPrepared(const QVariantList &boundValues)
{
    for (bool again = false;; again = true) {
        const Result<QSqlQuery *> q = prepared();
        if (!q)
            return q;
        for (int i = 0; i < boundValues.size(); ++i)
            q.value->bindValue(i, boundValues[i]);
        if (q.value->exec())
            return q;
        const QString failure = failureOf(*q.value);
        q.value->finish();
        if (again || !onlyReads(sql) || !reopenedAfterLoss())
            return Result<QSqlQuery *>::failed(failure, nullptr);
    }
}

void Statement::forgetPrepared()
{
    Cache &c = cache();
    QObject::disconnect(c.closing);
    c.statements.clear();
    c.driver = nullptr;
    c.onFile = false;
    ++c.generation;
}

bool readEveryRow(QSqlQuery &q, const std::function<void(const QSqlQuery &)> &row)
{
    if (!q.isActive())
        return false;
    while (q.next())
        row(q);
    return !q.lastError().isValid();
}

QString closedDatabaseText()
{
    // The server's driver counts a lost connection as a closed database.
    if (serverConnectionLost())
        return connectionLostText(connectionLossReason());
    return QStringLiteral("No hay una base de datos abierta.");
}

QString failureOf(const QSqlQuery &q)
{
    if (!databaseOpen() || serverConnectionLost())
        return closedDatabaseText();
    // Never empty: an empty reason would read as success.
    // On a damaged or moved file every commit is refused: the notice alone
    // says why, not the engine's words for a refused commit.
    const int code = q.lastError().nativeErrorCode().toInt();
    if (writesRefused() && code == SQLITE_CONSTRAINT_COMMITHOOK)
        return withDamage(QString());
    // A full disk: the file, and what to do, in the program's words.
    if (engine().isDiskFull(code))
        return fullDiskText();
    const QString text = dialect::errorText(q.lastError().databaseText(), q.lastError().driverText());
    return withDamage(neverEmptyFailure(text));
}

QString neverEmptyFailure(const QString &text)
{
    return text.trimmed().isEmpty() ? QStringLiteral("La base de datos no respondio la consulta.") : text;
}

}  // namespace qvn
