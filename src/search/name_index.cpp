#include "search/name_index.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <initializer_list>
#include <limits>
#include <sqlite3.h>

#include "db/statement.h"
#include "db/connection.h"
#include "db/file/damage.h"
#include "search/name_fold.h"
#include "search/name_index_folder.h"

namespace qvn {

namespace {

// qvn_fold(text): the text folded as the search folds it; Null stays Null.
void foldText(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const QByteArray folded = foldNameUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])),
                                           sqlite3_value_bytes(argv[0]));
    sqlite3_result_text(context, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

// The index holds each description folded as it was when it was folded in.
// Its state row says how far the first filling has come (every code up to
// `hasta` is in; the largest code there is once it is whole) and how many
// steps have written pieces since they were last merged (`pasos`).
// The triggers are plain SQL, so that any tool may write Productos: they
// only note, for each code changed since, what the index holds for it
// (estaba = 1 and the description then, or estaba = 0 for none). The first
// note of a code is the one kept, and a row that REPLACE is about to remove
// is noted before it goes (its delete triggers do not run). Notes of codes
// past `hasta` are let go by the filling, which reads those rows as they are.
constexpr qint64 kWhole = std::numeric_limits<qint64>::max();

const char *const kCreate[] = {
    "CREATE VIRTUAL TABLE Productos_busqueda USING fts5(texto, content='', tokenize='trigram case_sensitive 1')",
    // Pieces are merged by the steps, a few pages at a time, never all at once
    // inside a write.
    "INSERT INTO Productos_busqueda (Productos_busqueda, rank) VALUES ('automerge', 0)",
    "INSERT INTO Productos_busqueda (Productos_busqueda, rank) VALUES ('crisismerge', 1999)",
    // A level's pieces are merged once it holds 16 of them: the large ones
    // are written again seldom.
    "INSERT INTO Productos_busqueda (Productos_busqueda, rank) VALUES ('usermerge', 16)",
    "CREATE TABLE Productos_busqueda_estado (hasta INTEGER NOT NULL, pasos INTEGER NOT NULL)",
    "INSERT INTO Productos_busqueda_estado VALUES (-9223372036854775808, 0)",
    "CREATE TABLE Productos_busqueda_cambios (id INTEGER PRIMARY KEY, estaba INTEGER NOT NULL, antes)",
    "CREATE TRIGGER Productos_busqueda_antes_alta BEFORE INSERT ON Productos BEGIN "
    "INSERT OR IGNORE INTO Productos_busqueda_cambios (id, estaba, antes) "
    "SELECT Producto_ID, 1, descripcion FROM Productos WHERE Producto_ID = new.Producto_ID; END",
    "CREATE TRIGGER Productos_busqueda_alta AFTER INSERT ON Productos BEGIN "
    "INSERT OR IGNORE INTO Productos_busqueda_cambios (id, estaba, antes) VALUES (new.Producto_ID, 0, NULL); END",
    "CREATE TRIGGER Productos_busqueda_baja AFTER DELETE ON Productos BEGIN "
    "INSERT OR IGNORE INTO Productos_busqueda_cambios (id, estaba, antes) "
    "VALUES (old.Producto_ID, 1, old.descripcion); END",
    "CREATE TRIGGER Productos_busqueda_antes_cambio BEFORE UPDATE OF Producto_ID, descripcion ON Productos BEGIN "
    "INSERT OR IGNORE INTO Productos_busqueda_cambios (id, estaba, antes) "
    "VALUES (old.Producto_ID, 1, old.descripcion); "
    "INSERT OR IGNORE INTO Productos_busqueda_cambios (id, estaba, antes) "
    "SELECT Producto_ID, 1, descripcion FROM Productos WHERE Producto_ID = new.Producto_ID; END",
    "CREATE TRIGGER Productos_busqueda_cambio AFTER UPDATE OF Producto_ID, descripcion ON Productos BEGIN "
    "INSERT OR IGNORE INTO Productos_busqueda_cambios (id, estaba, antes) VALUES (new.Producto_ID, 0, NULL); END",
};

// Earlier versions: their triggers and notes go at once (a few statements);
// their index, which may be large, is emptied a block at a time.
const char *const kOldTriggers = "SELECT name FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'Productos' "
                                 "AND substr(name, 1, 18) = 'Productos_nombres_'";
// Its large tables (keyed by `id`); the rest is small and goes with it, as do
// the index's own records (ids up to 10), which its dropping reads.
const char *const kOldIndexTables[] = {"Productos_nombres_data", "Productos_nombres_docsize"};

// Merging: a few pages a step, after this many steps that wrote pieces.
constexpr int kStepsBeforeMerge = 64;

// A statement on a raw connection, finalized when it goes.
class Raw {
public:
    Raw(sqlite3 *db, const char *sql, std::initializer_list<qint64> values = {})
    {
        m_ok = sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) == SQLITE_OK;
        int i = 1;
        for (qint64 v : values)
            m_ok = m_ok && sqlite3_bind_int64(m_statement, i++, v) == SQLITE_OK;
    }
    ~Raw() { sqlite3_finalize(m_statement); }
    Raw(const Raw &) = delete;
    Raw &operator=(const Raw &) = delete;

    // Runs it to its end; false on a failure.
    bool run()
    {
        if (!m_ok)
            return false;
        int rc;
        while ((rc = sqlite3_step(m_statement)) == SQLITE_ROW) {
        }
        return rc == SQLITE_DONE;
    }
    // Its first row's first value: nothing for no row or a Null, false on a
    // failure.
    bool first(std::optional<qint64> *value)
    {
        value->reset();
        if (!m_ok)
            return false;
        const int rc = sqlite3_step(m_statement);
        if (rc == SQLITE_ROW && sqlite3_column_type(m_statement, 0) != SQLITE_NULL)
            *value = sqlite3_column_int64(m_statement, 0);
        return rc == SQLITE_ROW || rc == SQLITE_DONE;
    }
    // Its rows' first values; nothing on a failure, also one met halfway.
    std::optional<QStringList> texts()
    {
        if (!m_ok)
            return std::nullopt;
        QStringList out;
        int rc;
        while ((rc = sqlite3_step(m_statement)) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_statement, 0)));
        if (rc != SQLITE_DONE)
            return std::nullopt;
        return out;
    }

private:
    sqlite3_stmt *m_statement = nullptr;
    bool m_ok = false;
};

bool exec(sqlite3 *db, const char *sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Whether the schema holds an object of that name (one of the index's own).
bool exists(sqlite3 *db, const char *name)
{
    std::optional<qint64> n;
    const QByteArray sql = QByteArrayLiteral("SELECT count(*) FROM sqlite_master WHERE name = '") + name + "'";
    return Raw(db, sql.constData()).first(&n) && n.value_or(0) > 0;
}

// Within the caller's transaction: the triggers and notes of earlier versions go.
bool dropOldNotes(sqlite3 *db)
{
    const std::optional<QStringList> triggers = Raw(db, kOldTriggers).texts();
    if (!triggers)
        return false;
    for (const QString &trigger : *triggers)
        if (!exec(db, QStringLiteral("DROP TRIGGER \"%1\"").arg(trigger).toUtf8().constData()))
            return false;
    return exec(db, "DROP TABLE IF EXISTS Productos_nombres_cambios");
}

bool create(sqlite3 *db)
{
    if (!dropOldNotes(db))
        return false;
    for (const char *sql : kCreate)
        if (!exec(db, sql))
            return false;
    return true;
}

bool countStep(sqlite3 *db)
{
    return Raw(db, "UPDATE Productos_busqueda_estado SET pasos = pasos + 1").run();
}

// Noted rows up to `hasta`, in code order: what the index holds for them
// goes, what the rows hold now comes in. 0 rows when there are none.
bool foldNotes(sqlite3 *db, int rows, qint64 *done)
{
    std::optional<qint64> upTo;
    if (!Raw(db,
             "SELECT max(id) FROM (SELECT id FROM Productos_busqueda_cambios WHERE id <= "
             "(SELECT hasta FROM Productos_busqueda_estado) ORDER BY id LIMIT ?)",
             {rows})
             .first(&upTo))
        return false;
    *done = 0;
    if (!upTo)
        return true;
    const qint64 last = *upTo;
    if (!Raw(db,
             "INSERT INTO Productos_busqueda (Productos_busqueda, rowid, texto) SELECT 'delete', id, qvn_fold(antes) "
             "FROM Productos_busqueda_cambios WHERE id <= ? AND estaba = 1",
             {last})
             .run()
        || !Raw(db,
                "INSERT INTO Productos_busqueda (rowid, texto) SELECT p.Producto_ID, qvn_fold(p.descripcion) "
                "FROM Productos_busqueda_cambios AS c CROSS JOIN Productos AS p ON p.Producto_ID = c.id WHERE c.id <= ?",
                {last})
                .run()
        || !Raw(db, "DELETE FROM Productos_busqueda_cambios WHERE id <= ?", {last}).run())
        return false;
    *done = sqlite3_changes(db);
    return countStep(db);
}

// The first filling: the next rows past `hasta`, in code order; their notes
// go (the rows come in as they are now). At the end `hasta` says whole.
bool fill(sqlite3 *db, int rows, qint64 *done, bool *whole)
{
    std::optional<qint64> from, upTo;
    if (!Raw(db, "SELECT hasta FROM Productos_busqueda_estado").first(&from) || !from)
        return false;
    *whole = *from == kWhole;
    *done = 0;
    if (*whole)
        return true;
    if (!Raw(db,
             "SELECT max(Producto_ID) FROM (SELECT Producto_ID FROM Productos WHERE Producto_ID > ? "
             "ORDER BY Producto_ID LIMIT ?)",
             {*from, rows})
             .first(&upTo))
        return false;
    if (!upTo)
        return Raw(db, "UPDATE Productos_busqueda_estado SET hasta = ?", {kWhole}).run();
    if (!Raw(db,
             "INSERT INTO Productos_busqueda (rowid, texto) SELECT Producto_ID, qvn_fold(descripcion) FROM Productos "
             "WHERE Producto_ID > ? AND Producto_ID <= ?",
             {*from, *upTo})
             .run())
        return false;
    *done = sqlite3_changes(db);
    return Raw(db, "DELETE FROM Productos_busqueda_cambios WHERE id > ? AND id <= ?", {*from, *upTo}).run()
        && Raw(db, "UPDATE Productos_busqueda_estado SET hasta = ?", {*upTo}).run() && countStep(db);
}

// A few pages of merging when pieces have piled up (or once the rest is
// done); `merged` false when there was nothing to merge.
bool merge(sqlite3 *db, bool restDone, int pages, bool *merged)
{
    std::optional<qint64> steps;
    *merged = false;
    if (!Raw(db, "SELECT pasos FROM Productos_busqueda_estado").first(&steps))
        return false;
    if (steps.value_or(0) < (restDone ? 1 : kStepsBeforeMerge))
        return true;
    const int before = sqlite3_total_changes(db);
    if (!Raw(db, "INSERT INTO Productos_busqueda (Productos_busqueda, rank) VALUES ('merge', ?)", {pages}).run())
        return false;
    // Fewer than two changes: the merge found nothing to do.
    *merged = sqlite3_total_changes(db) - before >= 2;
    return *merged || Raw(db, "UPDATE Productos_busqueda_estado SET pasos = 0").run();
}

// A block of the old index's rows goes; once it is empty, the index.
bool clearOldIndex(sqlite3 *db, int rows, bool *cleared)
{
    *cleared = false;
    if (!exists(db, "Productos_nombres"))
        return true;
    *cleared = true;
    for (const char *table : kOldIndexTables) {
        if (!exists(db, table))
            continue;
        const QByteArray sql = QByteArrayLiteral("DELETE FROM \"") + table + "\" WHERE id IN (SELECT id FROM \""
            + table + "\" WHERE id > 10 LIMIT ?)";
        if (!Raw(db, sql.constData(), {rows}).run())
            return false;
        if (sqlite3_changes(db) > 0)
            return true;
    }
    return exec(db, "DROP TABLE Productos_nombres");
}

}  // namespace

bool registerNameFold(sqlite3 *connection)
{
    return connection
        && sqlite3_create_function_v2(connection, "qvn_fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                      foldText, nullptr, nullptr, nullptr)
        == SQLITE_OK;
}

void openNameIndex(QSqlDatabase &db)
{
    sqlite3 *connection = sqliteHandle(db);
    if (!registerNameFold(connection))
        return;
    // Notes of an earlier version to drop; none, or a list that cannot be
    // read (nothing is dropped then).
    const std::optional<QStringList> old = Raw(connection, kOldTriggers).texts();
    if (!old || old->isEmpty())
        return;
    if (exec(connection, "BEGIN IMMEDIATE")) {
        if (!(dropOldNotes(connection) && exec(connection, "COMMIT")))
            exec(connection, "ROLLBACK");
    }
}

std::optional<QString> nameIndexSearchSql()
{
    sqlite3 *db = sqliteHandle(g_db());
    if (!db)
        return std::nullopt;
    std::optional<qint64> pending;
    const bool built = Raw(db,
                           "SELECT (SELECT hasta FROM Productos_busqueda_estado) < 9223372036854775807 "
                           "OR (SELECT pasos FROM Productos_busqueda_estado) > 0 "
                           "OR EXISTS (SELECT 1 FROM Productos_busqueda_cambios) "
                           "OR EXISTS (SELECT 1 FROM sqlite_master WHERE name = 'Productos_nombres')")
                           .first(&pending);
    if (!built || pending.value_or(1) != 0)
        NameIndexFolder::instance()->start();
    if (!built)
        return std::nullopt;
    // The rows in the index and not noted since, narrowed by it; the noted
    // rows and those the filling has not reached yet, read directly. Each
    // part comes in code order, and they are merged in that order.
    return QStringLiteral(
        "SELECT f.rowid AS Producto_ID, p.descripcion, p.precio, p.Rubro_ID, p.cant, p.codigo_alternativo, "
        "p.cant_promo, p.precio_promo FROM Productos_busqueda AS f CROSS JOIN Productos AS p "
        "ON p.Producto_ID = f.rowid WHERE Productos_busqueda MATCH ? "
        "AND f.rowid <= (SELECT hasta FROM Productos_busqueda_estado) "
        "AND NOT EXISTS (SELECT 1 FROM Productos_busqueda_cambios AS c WHERE c.id = f.rowid) "
        "AND qvn_contains(p.descripcion, ?) "
        "UNION ALL "
        "SELECT p.Producto_ID, p.descripcion, p.precio, p.Rubro_ID, p.cant, p.codigo_alternativo, p.cant_promo, "
        "p.precio_promo FROM Productos_busqueda_cambios AS c CROSS JOIN Productos AS p ON p.Producto_ID = c.id "
        "WHERE c.id <= (SELECT hasta FROM Productos_busqueda_estado) AND qvn_contains(p.descripcion, ?) "
        "UNION ALL "
        "SELECT Producto_ID, descripcion, precio, Rubro_ID, cant, codigo_alternativo, cant_promo, precio_promo "
        "FROM Productos WHERE Producto_ID > (SELECT hasta FROM Productos_busqueda_estado) "
        "AND qvn_contains(descripcion, ?) "
        "ORDER BY 1");
}

QString nameIndexQuery(const QString &text)
{
    const QString folded = foldName(text);
    QStringList runs;
    QString run;
    auto close = [&] {
        if (run.toUcs4().size() >= 3)
            runs << QLatin1Char('"') + QString(run).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
        run.clear();
    };
    for (QChar c : folded) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_'))
            close();
        else
            run += c;
    }
    close();
    return runs.join(QStringLiteral(" AND "));
}

Result<IndexStep> nameIndexStep(sqlite3 *db, const IndexStepSize &size, IndexStepDone *done)
{
    *done = {};
    // A file removed or renamed since it was opened (or damaged) takes no
    // more writes from the index either.
    if (const Done writable = checkBeforeWrite(db); !writable)
        return Result<IndexStep>::failed(writable.failure, IndexStep::Failed);
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const int code = sqlite3_errcode(db) & 0xff;
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
            return IndexStep::Busy;
        return Result<IndexStep>::failed(QString::fromUtf8(sqlite3_errmsg(db)), IndexStep::Failed);
    }
    bool ok = true, worked = false;
    if (!exists(db, "Productos_busqueda_estado")) {
        ok = create(db);
        worked = ok;
    }
    if (ok && !worked) {
        ok = merge(db, false, size.pages, &done->merged);   // pieces piled up during a long filling
        worked = done->merged;
    }
    if (ok && !worked) {
        ok = foldNotes(db, size.rows, &done->rows);
        worked = done->rows > 0;
    }
    bool whole = false;
    if (ok && !worked) {
        ok = fill(db, size.rows, &done->rows, &whole);
        worked = !whole;
    }
    if (ok && !worked) {
        ok = merge(db, true, size.pages, &done->merged);
        worked = done->merged;
    }
    if (ok && !worked)
        ok = clearOldIndex(db, size.rows, &worked);
    if (ok && !worked)
        ok = dropOldNotes(db);   // left by a start that could not take them away
    if (ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
        return worked ? IndexStep::Worked : IndexStep::Finished;
    const QString why = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return Result<IndexStep>::failed(why, IndexStep::Failed);
}

qint64 nameIndexWorkLeft(sqlite3 *db)
{
    std::optional<qint64> left;
    if (exists(db, "Productos_busqueda_estado")) {
        Raw(db,
            "SELECT (SELECT count(*) FROM Productos_busqueda_cambios WHERE id <= "
            "(SELECT hasta FROM Productos_busqueda_estado)) + (SELECT count(*) FROM Productos WHERE Producto_ID > "
            "(SELECT hasta FROM Productos_busqueda_estado))")
            .first(&left);
    } else {
        Raw(db, "SELECT count(*) FROM Productos").first(&left);
    }
    return left.value_or(0);
}

}  // namespace qvn
