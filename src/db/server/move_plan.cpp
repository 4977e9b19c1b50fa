/*
 * Opens a shop's SQLite file read-only on a connection named for this object, and plans which
 * server table and columns each of its tables copies into. open() must succeed before database()
 * gives a usable connection, and planMove needs both that connection and the server's. planMove
 * reads the server's column catalogue once, lists the file's tables without the file-only ones,
 * and pairs every file column with a writable server column of the same name, ignoring case. Any
 * table or column without a match ends the plan with a failure naming it. moveFailure turns a Qt
 * SQL error into reason text that is never empty.
 */
#include "db/server/move_plan.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <atomic>

#include "db/connection.h"
#include "db/schema_source.h"
#include "db/server/server_database.h"
#include "db/statement.h"

namespace qvn {

namespace {

// Gives each ReadOnlyShopFile its own connection name, so that two can be open at once; being
// atomic, increments made on different threads never produce the same number.
std::atomic<int> g_fileNumber{0};

// The file's search index (its full-text table, the table's own tables and
// the notes of what changed), the lists' change marks (the server counts its
// own) and SQLite's own tables: the server has none of them.
bool isFileOnly(const QString &table)
{
    // The match ignores case, so "QVN_notes" or "SQLITE_sequence" are left out too.
    for (const char *prefix : {"sqlite_", "Productos_busqueda", "Productos_nombres", "qvn_"})
        if (table.startsWith(QLatin1String(prefix), Qt::CaseInsensitive))
            return true;
    return false;
}

struct ServerColumn {
    QString name;
    bool numeric = false;
    bool integer = false;
    bool writable = true;   // not computed by the server
};

// The server's tables (by lower-case name) and their columns, in order.
Result<QHash<QString, QList<ServerColumn>>> serverTables(const QSqlDatabase &server)
{
    QSqlQuery q(server);
    if (!q.exec(QStringLiteral("SELECT table_name, column_name, data_type, is_generated FROM information_schema.columns "
                               "WHERE table_schema = current_schema() ORDER BY table_name, ordinal_position"))) {
        return Result<QHash<QString, QList<ServerColumn>>>::failed(moveFailure(q.lastError()));
    }
    QHash<QString, QList<ServerColumn>> tables;
    // Every other type, such as text or dates, is neither numeric nor integer. A "numeric" column
    // counts as fractional, so its sum is not compared exactly.
    static const QStringList whole{QStringLiteral("bigint"), QStringLiteral("integer"), QStringLiteral("smallint")};
    static const QStringList fractional{QStringLiteral("double precision"), QStringLiteral("real"),
                                        QStringLiteral("numeric")};
    const bool read = readEveryRow(q, [&tables](const QSqlQuery &row) {
        const QString type = row.value(2).toString();
        ServerColumn c;
        c.name = row.value(1).toString();
        c.integer = whole.contains(type);
        c.numeric = c.integer || fractional.contains(type);
        // A generated column is not writable, so serverColumn in planMove never matches it.
        c.writable = row.value(3).toString() != QLatin1String("ALWAYS");
        // The key is lower-cased to match planMove's lookup by name.toLower(). The ORDER BY keeps
        // each table's columns in ordinal_position order.
        tables[row.value(0).toString().toLower()].append(c);
    });
    if (!read)
        return Result<QHash<QString, QList<ServerColumn>>>::failed(moveFailure(q.lastError()));
    return tables;
}

}  // namespace

ReadOnlyShopFile::ReadOnlyShopFile(QString path)
    : m_path(std::move(path))
    , m_connection(QStringLiteral("qvn_move_file_%1").arg(++g_fileNumber))
{
}

ReadOnlyShopFile::~ReadOnlyShopFile()
{
    // If open() never ran, no connection of this name was ever added.
    if (!QSqlDatabase::contains(m_connection))
        return;
    // The handle is a temporary that is released before removeDatabase, so no copy of the
    // connection is still held when it is removed.
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

QSqlDatabase ReadOnlyShopFile::database() const
{
    return QSqlDatabase::database(m_connection, false);
}

Done ReadOnlyShopFile::open()
{
    const QFileInfo info(m_path);
    if (!info.exists())
        return Done::failed(QStringLiteral("No existe el archivo '%1'.").arg(m_path));
    // A zero-byte file would open as an empty SQLite database, so it is refused here rather than
    // by the probes.
    if (!info.isFile() || info.size() == 0)
        return Done::failed(QStringLiteral("'%1' no es una base de datos de Quorvane.").arg(m_path));
    // A file closed by every till has all of it in the file itself (no
    // write-ahead log beside it): it is read as it lies, leaving nothing
    // beside it. Otherwise SQLite reads its log too.
    const bool closedByAll = !QFileInfo::exists(m_path + QStringLiteral("-wal"))
                             && !QFileInfo::exists(m_path + QStringLiteral("-shm"));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1")
                             .arg(kBusyTimeoutMs));
    // immutable=1 makes SQLite read the file without taking locks or creating -wal and -shm files
    // beside it.
    db.setDatabaseName(databaseUri(m_path, "ro") + (closedByAll ? QStringLiteral("&immutable=1") : QString()));
    if (!db.open())
        return Done::failed(QStringLiteral("No se puede leer el archivo '%1': %2").arg(m_path, moveFailure(db.lastError())));
    QSqlQuery q(db);
    // The first probe that fails ends the check with that probe's error.
    for (const QString &probe : ourTableProbes()) {
        if (!q.exec(probe))
            return Done::failed(QStringLiteral("El archivo '%1' no es una base de datos de Quorvane (%2).")
                                    .arg(m_path, moveFailure(q.lastError())));
        // finish() releases the probe's result before q runs the next probe.
        q.finish();
    }
    return {};
}

Result<QList<MovedTable>> planMove(const QSqlDatabase &file, const QSqlDatabase &server)
{
    using Plan = Result<QList<MovedTable>>;
    const auto onServer = serverTables(server);
    if (!onServer)
        return Plan::failed(onServer.failure);
    QSqlQuery q(file);
    if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")))
        return Plan::failed(moveFailure(q.lastError()));
    QStringList names;
    const bool listed = readEveryRow(q, [&names](const QSqlQuery &row) {
        if (!isFileOnly(row.value(0).toString()))
            names << row.value(0).toString();
    });
    if (!listed)
        return Plan::failed(moveFailure(q.lastError()));
    // The read on the file is released before record() is called for each table.
    q.finish();

    QList<MovedTable> plan;
    for (const QString &name : std::as_const(names)) {
        // The lookup is by lower-case name, so a file table "Ventas" finds the server table
        // "ventas".
        const auto server = onServer->constFind(name.toLower());
        if (server == onServer->constEnd())
            return Plan::failed(QStringLiteral("La tabla '%1' del archivo no existe en la base de datos del servidor.")
                                    .arg(name));
        MovedTable table{name, name.toLower(), {}};
        auto serverColumn = [&](const QString &column) -> const ServerColumn * {
            for (const ServerColumn &c : *server)
                if (c.writable && c.name.compare(column, Qt::CaseInsensitive) == 0)
                    return &c;
            return nullptr;
        };
        const QSqlRecord record = file.record(name);
        for (int i = 0; i < record.count(); ++i) {
            const ServerColumn *c = serverColumn(record.fieldName(i));
            if (!c)
                return Plan::failed(QStringLiteral("La columna '%1.%2' del archivo no existe en la base de datos del "
                                                   "servidor.")
                                        .arg(name, record.fieldName(i)));
            // The server's spelling of the name is kept, together with its numeric and integer
            // flags.
            table.columns.append({record.fieldName(i), c->name, c->numeric, c->integer});
        }
        // A table without a key of its own keeps the file's row numbers (the
        // order its rows were written in); a key's copy is the server's.
        if (!record.contains(QStringLiteral("rowid")))
            if (const ServerColumn *c = serverColumn(QStringLiteral("rowid")))
                table.columns.append({QStringLiteral("rowid"), c->name, false, false});
        // Tables keep the file's order of names, as given by the ORDER BY on sqlite_master.
        plan.append(table);
    }
    return plan;
}

QString moveFailure(const QSqlError &error)
{
    // reasonOf prefers the server's text over the driver's; neverEmptyFailure makes sure the
    // result is not empty.
    return neverEmptyFailure(reasonOf(error));
}

}  // namespace qvn
