/*
 * Keeps a counter per table and per column in a table of the database itself, raised by triggers
 * this code creates, so a list can tell whether any row it reads was added, removed or had a
 * placing column changed. ListSource::of picks out the tables and later words of a statement,
 * markNames turns them into mark names ("table" and "table.column"), watchList checks them against
 * the catalogue and sets up any missing triggers, and listMark sums the counters. What has been
 * found is cached per driver and dropped when the connection's driver changes. Each step has two
 * branches: a server that counts changes per statement (information_schema, pg_trigger, plpgsql
 * statement triggers) and the file (sqlite_master, row triggers).
 */
#include "db/list_marks.h"

#include "db/engine.h"

#include <QHash>
#include <QPointer>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

#include "db/connection.h"
#include "db/dialect.h"
#include "db/statement.h"

namespace qvn {

namespace {

// One row per mark name, which is the primary key, holding a counter that only grows.
const QString kMarks = QStringLiteral("qvn_list_marks");

// What has been found set up on the open connection: each table's columns
// (none: not a table the marks can follow) and the triggers known to be
// there. Forgotten when the connection changes.
struct Known {
    // A guarded pointer goes null when its driver is destroyed, so a new driver never matches a
    // stale entry, even at the same address.
    QPointer<QSqlDriver> driver;
    // Table name to its lower-case columns; an empty list is cached too, so a name that is not a
    // plain table is asked about once.
    QHash<QString, QStringList> columns;
    // Holds mark names, not trigger names: marks whose counting has been confirmed complete or set
    // up on this connection.
    QSet<QString> triggers;
};

// The one cache, cleared whenever g_db() has a different driver from the one it was filled for.
Known &known()
{
    static Known k;
    QSqlDriver *driver = g_db().driver();
    if (k.driver != driver) {
        k = Known{};
        k.driver = driver;
    }
    return k;
}

// The columns of a plain table of the database (lower case); none for a
// name that is no such table (a view, a search index, a temporary table, a
// name given in the statement itself).
QStringList columnsOf(const QString &table)
{
    Known &k = known();
    if (const auto found = k.columns.constFind(table); found != k.columns.cend())
        return *found;
    QStringList columns;
    QSqlQuery q(g_db());
    // The server's catalogue is limited to base tables of the current schema. The file's match
    // lower(m.name), so any case of the table name is found, and tables made with CREATE VIRTUAL
    // give no columns.
    if (engine().countsChangesPerStatement()) {
        q.prepare(QStringLiteral("SELECT c.column_name FROM information_schema.columns c "
                                 "JOIN information_schema.tables t ON t.table_schema = c.table_schema "
                                 "AND t.table_name = c.table_name WHERE c.table_schema = current_schema() "
                                 "AND t.table_type = 'BASE TABLE' AND c.table_name = ?"));
        q.addBindValue(table);
    } else {
        q.prepare(QStringLiteral("SELECT lower(p.name) FROM sqlite_master AS m, pragma_table_info(m.name) AS p "
                                 "WHERE m.type = 'table' AND lower(m.name) = ? "
                                 "AND m.sql NOT LIKE 'CREATE VIRTUAL%'"));
        q.addBindValue(table);
    }
    // A failed query is not cached, so the next call asks again.
    if (!q.exec())
        return {};
    while (q.next())
        columns << q.value(0).toString().toLower();
    q.finish();
    k.columns.insert(table, columns);
    return columns;
}

// The marks a list follows: each table's rows, and each of its columns the
// statement names after its FROM.
QStringList markNames(const ListSource &source)
{
    // Example: tables [productos], words {from, productos, where, descripcion}, columns
    // descripcion and precio give "productos" and "productos.descripcion"; precio is left out
    // because it is not named after FROM.
    QStringList names;
    for (const QString &table : source.tables) {
        names << table;
        for (const QString &column : columnsOf(table))
            if (source.words.contains(column))
                names << table + QLatin1Char('.') + column;
    }
    return names;
}

// Examples: on the server, mark "t" gives "qvn_mark_rows" and "t.c" gives "qvn_mark__c", since
// each table has its own triggers. On the file, trigger names are shared by the whole database, so
// the whole mark is kept: "qvn_mark_t" and "qvn_mark_t__c".
QString triggerName(const QString &mark)
{
    const int dot = int(mark.indexOf(QLatin1Char('.')));
    if (engine().countsChangesPerStatement())   // a server's trigger belongs to its table
        return dot < 0 ? QStringLiteral("qvn_mark_rows") : QStringLiteral("qvn_mark__") + mark.mid(dot + 1);
    return QStringLiteral("qvn_mark_") + QString(mark).replace(QLatin1Char('.'), QStringLiteral("__"));
}

// The statements that count a mark's writes. The names are those of the
// database's own tables and columns, checked against its catalogue.
QStringList countingOf(const QString &mark)
{
    const int dot = int(mark.indexOf(QLatin1Char('.')));
    const QString table = dot < 0 ? mark : mark.left(dot);
    const QString column = dot < 0 ? QString() : mark.mid(dot + 1);
    const QString trigger = triggerName(mark);
    const QString bump = QStringLiteral("UPDATE %1 SET mark = mark + 1 WHERE name = '%2'").arg(kMarks, mark);
    // On the server a table mark gets three triggers. Insert and delete pass their transition
    // table to qvn_list_mark_rows, which raises the counter only when that table has rows.
    // Truncate raises it through qvn_list_mark every time. A column mark gets one statement
    // trigger on UPDATE OF the column.
    if (engine().countsChangesPerStatement()) {
        // Once a statement: rows added or removed (none when an insert
        // only updated rows already there), a column set.
        if (column.isEmpty())
            return {QStringLiteral("CREATE TRIGGER %1_alta AFTER INSERT ON %2 REFERENCING NEW TABLE AS changed "
                                   "FOR EACH STATEMENT EXECUTE FUNCTION qvn_list_mark_rows('%3')")
                        .arg(trigger, table, mark),
                    QStringLiteral("CREATE TRIGGER %1_baja AFTER DELETE ON %2 REFERENCING OLD TABLE AS changed "
                                   "FOR EACH STATEMENT EXECUTE FUNCTION qvn_list_mark_rows('%3')")
                        .arg(trigger, table, mark),
                    QStringLiteral("CREATE TRIGGER %1_vacia AFTER TRUNCATE ON %2 "
                                   "FOR EACH STATEMENT EXECUTE FUNCTION qvn_list_mark('%3')")
                        .arg(trigger, table, mark)};
        return {QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 FOR EACH STATEMENT "
                               "EXECUTE FUNCTION qvn_list_mark('%4')")
                    .arg(trigger, column, table, mark)};
    }
    // On the file these are row triggers, so the counter rises once per row written. The column
    // trigger's WHEN uses IS NOT, which treats two NULLs as equal, so setting a column to the
    // value it already has counts nothing. IF NOT EXISTS makes a rerun pass over triggers already
    // there.
    if (column.isEmpty())
        return {QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_alta AFTER INSERT ON \"%2\" BEGIN %3; END")
                    .arg(trigger, table, bump),
                QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_baja AFTER DELETE ON \"%2\" BEGIN %3; END")
                    .arg(trigger, table, bump)};
    return {QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER UPDATE OF \"%2\" ON \"%3\" "
                           "WHEN old.\"%2\" IS NOT new.\"%2\" BEGIN %4; END")
                .arg(trigger, column, table, bump)};
}

// The trigger names found in the database for these marks.
QSet<QString> triggersThere(const QStringList &marks)
{
    // One query per mark, matching trigger names by prefix. On the server a result is keyed
    // "table:name" because the same trigger name appears on each table.
    QSet<QString> there;
    QSqlQuery q(g_db());
    for (const QString &mark : marks) {
        const int dot = int(mark.indexOf(QLatin1Char('.')));
        const QString table = dot < 0 ? mark : mark.left(dot);
        if (engine().countsChangesPerStatement()) {
            q.prepare(QStringLiteral("SELECT t.tgname FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
                                     "JOIN pg_namespace n ON n.oid = c.relnamespace "
                                     "WHERE n.nspname = current_schema() AND c.relname = ? AND t.tgname LIKE ?"));
            q.addBindValue(table);
        } else {
            q.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE ?"));
        }
        q.addBindValue(triggerName(mark) + QLatin1Char('%'));
        // A mark whose query fails gets no names, so complete() reports it unfinished and it is
        // set up again.
        if (!q.exec())
            continue;
        while (q.next()) {
            const QString name = q.value(0).toString();
            // A column's trigger is its name exactly; the rows' are three.
            if (name == triggerName(mark) || mark.indexOf(QLatin1Char('.')) < 0)
                there << (engine().countsChangesPerStatement() ? table + QLatin1Char(':') + name : name);
        }
        q.finish();
    }
    return there;
}

// Examples: on the file, mark "ventas" needs "qvn_mark_ventas_alta" and "qvn_mark_ventas_baja". On
// the server it needs "ventas:qvn_mark_rows_alta", "_baja" and "_vacia". A column mark needs its
// one trigger only.
bool complete(const QString &mark, const QSet<QString> &there)
{
    const int dot = int(mark.indexOf(QLatin1Char('.')));
    const QString table = dot < 0 ? mark : mark.left(dot);
    const QString prefix = engine().countsChangesPerStatement() ? table + QLatin1Char(':') : QString();
    const QString trigger = prefix + triggerName(mark);
    if (dot >= 0)
        return there.contains(trigger);
    const QStringList kinds = engine().countsChangesPerStatement() ? QStringList{QStringLiteral("_alta"), QStringLiteral("_baja"),
                                                                QStringLiteral("_vacia")}
                                                  : QStringList{QStringLiteral("_alta"), QStringLiteral("_baja")};
    for (const QString &kind : kinds)
        if (!there.contains(trigger + kind))
            return false;
    return true;
}

// Sets up the marks missing, in one transaction; false when it could not.
bool setUp(const QStringList &marks)
{
    QSqlDatabase db = g_db();
    if (!engine().countsChangesPerStatement()) {
        // Inside a transaction of the caller's, nothing is set up now.
        sqlite3 *handle = sqliteHandle(db);
        if (!handle || !sqlite3_get_autocommit(handle))
            return false;
    }
    QSqlQuery q(db);
    const bool server = engine().countsChangesPerStatement();
    // On the file, BEGIN IMMEDIATE takes the write lock at once, so no other writer can get in
    // between the look at the triggers and their creation.
    if (!q.exec(server ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    QStringList statements{
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (name TEXT PRIMARY KEY, mark BIGINT NOT NULL)").arg(kMarks)};
    if (server) {
        statements << QStringLiteral("CREATE OR REPLACE FUNCTION qvn_list_mark() RETURNS trigger AS $$ BEGIN "
                                     "UPDATE %1 SET mark = mark + 1 WHERE name = TG_ARGV[0]; RETURN NULL; END $$ "
                                     "LANGUAGE plpgsql")
                          .arg(kMarks)
                   << QStringLiteral("CREATE OR REPLACE FUNCTION qvn_list_mark_rows() RETURNS trigger AS $$ BEGIN "
                                     "IF EXISTS (SELECT 1 FROM changed) THEN UPDATE %1 SET mark = mark + 1 "
                                     "WHERE name = TG_ARGV[0]; END IF; RETURN NULL; END $$ LANGUAGE plpgsql")
                          .arg(kMarks);
    }
    bool ok = true;
    for (const QString &statement : std::as_const(statements))
        ok = ok && q.exec(statement);
    // Triggers are looked up again inside the transaction, so triggers made since watchList looked
    // are seen and not made twice.
    const QSet<QString> there = ok ? triggersThere(marks) : QSet<QString>();
    for (const QString &mark : marks) {
        if (!ok)
            break;
        // Starts the counter at 0 only if it has no row yet; an existing count is never reset, so
        // a mark read earlier can still be compared.
        q.prepare(server ? QStringLiteral("INSERT INTO %1 VALUES (?, 0) ON CONFLICT DO NOTHING").arg(kMarks)
                         : QStringLiteral("INSERT OR IGNORE INTO %1 VALUES (?, 0)").arg(kMarks));
        q.addBindValue(mark);
        ok = q.exec();
        if (ok && !complete(mark, there)) {
            for (const QString &statement : countingOf(mark)) {
                // The trigger name is the third word of "CREATE TRIGGER name" on the server and
                // the sixth of "CREATE TRIGGER IF NOT EXISTS name" on the file. Only the server
                // needs the skip, since its statements have no IF NOT EXISTS.
                const QString name = statement.section(QLatin1Char(' '), server ? 2 : 5, server ? 2 : 5);
                if (server && there.contains(mark.section(QLatin1Char('.'), 0, 0) + QLatin1Char(':') + name))
                    continue;
                ok = ok && q.exec(statement);
            }
        }
    }
    q.finish();
    // Any failure rolls back the whole transaction, so either every missing mark is set up or none
    // is.
    if (ok && q.exec(QStringLiteral("COMMIT")))
        return true;
    q.exec(QStringLiteral("ROLLBACK"));
    return false;
}

}  // namespace

ListSource ListSource::of(const QString &sql)
{
    ListSource source;
    // Names, quoted or not, outside the statement's texts.
    static const QRegularExpression token(QStringLiteral(R"re('(?:[^']|'')*'|"([^"]+)"|([A-Za-z_][A-Za-z0-9_]*)|\()re"));
    bool afterFrom = false;
    bool tableNext = false;
    for (auto it = token.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // A '(' right after FROM or JOIN starts a subquery, so the next word is not taken as a
        // table.
        if (m.captured(0) == QLatin1String("(")) {
            tableNext = false;
            continue;
        }
        const QString word = (m.hasCaptured(1) ? m.captured(1) : m.captured(2)).toLower();
        if (word.isEmpty())
            continue;
        if (tableNext && !source.tables.contains(word))
            source.tables << word;
        // Example: "SELECT * FROM Productos p WHERE precio > ?" gives tables [productos] and words
        // {from, productos, p, where, precio}.
        tableNext = word == QLatin1String("from") || word == QLatin1String("join");
        afterFrom = afterFrom || word == QLatin1String("from");
        if (afterFrom)
            source.words << word;
    }
    return source;
}

bool watchList(const ListSource &source)
{
    if (!databaseOpen() || source.tables.isEmpty())
        return false;
    // Every table must be a plain table that has columns; otherwise the marks cannot follow the
    // list.
    for (const QString &table : source.tables)
        if (columnsOf(table).isEmpty())
            return false;
    const QStringList marks = markNames(source);
    Known &k = known();
    QStringList missing;
    for (const QString &mark : marks)
        if (!k.triggers.contains(mark))
            missing << mark;
    if (missing.isEmpty())
        return true;
    const QSet<QString> there = triggersThere(missing);
    QStringList toSetUp;
    for (const QString &mark : std::as_const(missing))
        if (!complete(mark, there))
            toSetUp << mark;
    // Only marks that are not yet complete in the database are set up. On success all the missing
    // marks are cached, so a repeat call runs no query.
    if (!toSetUp.isEmpty() && !setUp(toSetUp))
        return false;
    for (const QString &mark : std::as_const(missing))
        k.triggers << mark;
    return true;
}

std::optional<qint64> listMark(const ListSource &source)
{
    const QStringList marks = markNames(source);
    if (marks.isEmpty())
        return std::nullopt;
    QStringList places;
    for (int i = 0; i < marks.size(); ++i)
        places << QStringLiteral("?");
    // One placeholder per mark. COALESCE gives 0 when none of the names has a counter row yet.
    Statement read(QStringLiteral("SELECT COALESCE(SUM(mark), 0) FROM %1 WHERE name IN (%2)")
                       .arg(kMarks, places.join(QStringLiteral(", "))));
    QSqlQuery *q = read.prepared().value;
    if (!q)
        return std::nullopt;
    for (int i = 0; i < marks.size(); ++i)
        q->bindValue(i, marks[i]);
    if (!q->exec() || !q->next()) {
        q->finish();
        return std::nullopt;
    }
    const qint64 mark = q->value(0).toLongLong();
    // finish() releases the prepared query's result before it is used again.
    q->finish();
    return mark;
}

bool ownWriteUnderWay()
{
    // Only an engine that reads beside the file is checked; there, an autocommit value of 0 means
    // this connection has a transaction open.
    sqlite3 *handle = engine().readsBesideOnTheFile() ? sqliteHandle(g_db()) : nullptr;
    return handle && !sqlite3_get_autocommit(handle);
}

}  // namespace qvn
