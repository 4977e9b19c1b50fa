#include "data/name_index.h"

#include <QPointer>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <sqlite3.h>

#include "data/Funciones.h"
#include "data/connection.h"
#include "data/statement.h"
#include "data/transaction.h"

namespace qvn {

namespace {

// qvn_fold(text): the text case folded as the search folds it; Null stays Null.
void foldText(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int length = sqlite3_value_bytes(argv[0]);
    bool ascii = true;
    for (int i = 0; i < length && ascii; ++i)
        ascii = static_cast<unsigned char>(text[i]) < 0x80;
    QByteArray folded;
    if (ascii) {
        folded = QByteArray(text, length).toLower();
    } else {
        folded = QString::fromUtf8(text, length).toCaseFolded().toUtf8();
    }
    sqlite3_result_text(context, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

// The index holds each description folded as it was at the last catch-up.
// The triggers are plain SQL, so that any tool may write Productos: they
// only note, for each code changed since then, what the index holds for it
// (estaba = 1 and the description then, or estaba = 0 for none). The first
// note of a code is the one kept, and a row that REPLACE is about to remove
// is noted before it goes (its delete triggers do not run).
const char *const kIndexTable =
    "CREATE VIRTUAL TABLE Productos_nombres USING fts5(texto, content='', tokenize='trigram case_sensitive 1')";
const char *const kFill =
    "INSERT INTO Productos_nombres (rowid, texto) SELECT Producto_ID, qvn_fold(descripcion) FROM Productos";
const char *const kNoteStatements[] = {
    "CREATE TABLE Productos_nombres_cambios (id INTEGER PRIMARY KEY, estaba INTEGER NOT NULL, antes)",
    "CREATE TRIGGER Productos_nombres_antes_alta BEFORE INSERT ON Productos BEGIN "
    "INSERT OR IGNORE INTO Productos_nombres_cambios (id, estaba, antes) "
    "SELECT Producto_ID, 1, descripcion FROM Productos WHERE Producto_ID = new.Producto_ID; END",
    "CREATE TRIGGER Productos_nombres_alta AFTER INSERT ON Productos BEGIN "
    "INSERT OR IGNORE INTO Productos_nombres_cambios (id, estaba, antes) VALUES (new.Producto_ID, 0, NULL); END",
    "CREATE TRIGGER Productos_nombres_baja AFTER DELETE ON Productos BEGIN "
    "INSERT OR IGNORE INTO Productos_nombres_cambios (id, estaba, antes) "
    "VALUES (old.Producto_ID, 1, old.descripcion); END",
    "CREATE TRIGGER Productos_nombres_antes_cambio BEFORE UPDATE OF Producto_ID, descripcion ON Productos BEGIN "
    "INSERT OR IGNORE INTO Productos_nombres_cambios (id, estaba, antes) "
    "VALUES (old.Producto_ID, 1, old.descripcion); "
    "INSERT OR IGNORE INTO Productos_nombres_cambios (id, estaba, antes) "
    "SELECT Producto_ID, 1, descripcion FROM Productos WHERE Producto_ID = new.Producto_ID; END",
    "CREATE TRIGGER Productos_nombres_cambio AFTER UPDATE OF Producto_ID, descripcion ON Productos BEGIN "
    "INSERT OR IGNORE INTO Productos_nombres_cambios (id, estaba, antes) VALUES (new.Producto_ID, 0, NULL); END",
};
// Every name the index needs: the table, its notes and their triggers.
const char *const kIndexNames = "'Productos_nombres', 'Productos_nombres_cambios', 'Productos_nombres_antes_alta', "
                                "'Productos_nombres_alta', 'Productos_nombres_baja', "
                                "'Productos_nombres_antes_cambio', 'Productos_nombres_cambio'";
const int kIndexNameCount = 7;

// The catch-up: what the notes say the index holds goes, what the rows hold
// now comes in, folded by the program.
const char *const kCatchUp[] = {
    "INSERT INTO Productos_nombres (Productos_nombres, rowid, texto) "
    "SELECT 'delete', id, qvn_fold(antes) FROM Productos_nombres_cambios WHERE estaba = 1",
    "INSERT INTO Productos_nombres (rowid, texto) SELECT p.Producto_ID, qvn_fold(p.descripcion) "
    "FROM Productos_nombres_cambios AS c JOIN Productos AS p ON p.Producto_ID = c.id",
    "DELETE FROM Productos_nombres_cambios",
};

// Earlier versions kept the index with triggers that called qvn_fold, which
// no other tool has: they would refuse every new or renamed product there.
// Their index was current at every write, so it is kept; only they go.
bool hasOldTriggers(QSqlDatabase &db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' "
                                 "AND instr(sql, 'qvn_fold') > 0"))
        && q.next() && q.value(0).toInt() > 0;
}

int countNames(QSqlDatabase &db, const QString &names)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name IN (%1)").arg(names)) && q.next()
        ? q.value(0).toInt()
        : -1;
}

bool indexExists(QSqlDatabase &db)
{
    return countNames(db, QString::fromLatin1(kIndexNames)) == kIndexNameCount && !hasOldTriggers(db);
}

bool run(QSqlQuery &q, const char *sql)
{
    return q.exec(QString::fromLatin1(sql));
}

// Within the caller's transaction: the index, its notes and their triggers,
// from what is there. An index kept by the old triggers is kept; one that
// nothing kept current is built again.
bool buildIndex(QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT (SELECT count(*) FROM sqlite_master WHERE name = 'Productos_nombres') = 1 "
                               "AND (SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND name IN "
                               "('Productos_nombres_alta', 'Productos_nombres_baja', 'Productos_nombres_cambio') "
                               "AND instr(sql, 'qvn_fold') > 0) = 3"))
        || !q.next())
        return false;
    const bool current = q.value(0).toBool();
    QStringList triggers;
    if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'Productos' "
                               "AND substr(name, 1, 17) = 'Productos_nombres'")))
        return false;
    while (q.next())
        triggers << q.value(0).toString();
    for (const QString &trigger : std::as_const(triggers))
        if (!q.exec(QStringLiteral("DROP TRIGGER \"%1\"").arg(trigger)))
            return false;
    if (!run(q, "DROP TABLE IF EXISTS Productos_nombres_cambios"))
        return false;
    if (!current
        && !(run(q, "DROP TABLE IF EXISTS Productos_nombres") && run(q, kIndexTable) && run(q, kFill)))
        return false;
    for (const char *sql : kNoteStatements)
        if (!run(q, sql))
            return false;
    return true;
}

bool underWriteLock(QSqlDatabase &db, bool (*work)(QSqlDatabase &))
{
    // Under the write lock, so that two tills never do it twice.
    Transaction transaction;
    return transaction.started() && work(db) && transaction.commit();
}

// Brings the index up to the notes, when there are any.
bool catchUp(QSqlDatabase &db)
{
    static Statement pending(QStringLiteral("SELECT EXISTS (SELECT 1 FROM Productos_nombres_cambios)"));
    QSqlQuery *q = pending.prepared().value;
    if (!q || !q->exec() || !q->next())
        return false;
    const bool any = q->value(0).toBool();
    q->finish();
    if (!any)
        return true;
    return underWriteLock(db, [](QSqlDatabase &c) {
        QSqlQuery write(c);
        for (const char *sql : kCatchUp)
            if (!run(write, sql))
                return false;
        return true;
    });
}

// Makes qvn_fold known to a connection (the program's own statements that
// fill the index call it; no trigger or view does). False when the
// connection is not SQLite's.
bool registerNameFunctions(QSqlDatabase &db)
{
    sqlite3 *connection = sqliteHandle(db);
    return connection
        && sqlite3_create_function_v2(connection, "qvn_fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                      foldText, nullptr, nullptr, nullptr)
        == SQLITE_OK;
}

}  // namespace

bool ensureNameIndex()
{
    static QPointer<QSqlDriver> known;   // the connection already found with its index
    QSqlDatabase db = g_db();
    if (!sqliteHandle(db))
        return false;
    if (known != db.driver()) {
        if (!indexExists(db) && !underWriteLock(db, [](QSqlDatabase &c) { return indexExists(c) || buildIndex(c); }))
            return false;
        known = db.driver();
    }
    return catchUp(db);
}

void openNameIndex(QSqlDatabase &db)
{
    registerNameFunctions(db);
    if (hasOldTriggers(db))
        underWriteLock(db, buildIndex);
}

QString nameIndexQuery(const QString &text)
{
    const QString folded = text.toCaseFolded();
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

}  // namespace qvn
