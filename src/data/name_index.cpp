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

const char *const kIndexStatements[] = {
    "CREATE VIRTUAL TABLE Productos_nombres USING fts5(texto, content='', tokenize='trigram case_sensitive 1')",
    "INSERT INTO Productos_nombres (rowid, texto) SELECT Producto_ID, qvn_fold(descripcion) FROM Productos",
    "CREATE TRIGGER Productos_nombres_alta AFTER INSERT ON Productos BEGIN "
    "INSERT INTO Productos_nombres (rowid, texto) VALUES (new.Producto_ID, qvn_fold(new.descripcion)); END",
    "CREATE TRIGGER Productos_nombres_baja AFTER DELETE ON Productos BEGIN "
    "INSERT INTO Productos_nombres (Productos_nombres, rowid, texto) "
    "VALUES ('delete', old.Producto_ID, qvn_fold(old.descripcion)); END",
    "CREATE TRIGGER Productos_nombres_cambio AFTER UPDATE OF Producto_ID, descripcion ON Productos BEGIN "
    "INSERT INTO Productos_nombres (Productos_nombres, rowid, texto) "
    "VALUES ('delete', old.Producto_ID, qvn_fold(old.descripcion)); "
    "INSERT INTO Productos_nombres (rowid, texto) VALUES (new.Producto_ID, qvn_fold(new.descripcion)); END",
};

bool indexExists(QSqlDatabase &db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name IN ('Productos_nombres', "
                                 "'Productos_nombres_alta', 'Productos_nombres_baja', 'Productos_nombres_cambio')"))
        && q.next() && q.value(0).toInt() == 4;
}

}  // namespace

bool registerNameFunctions(QSqlDatabase &db)
{
    sqlite3 *connection = sqliteHandle(db);
    return connection
        && sqlite3_create_function_v2(connection, "qvn_fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                      foldText, nullptr, nullptr, nullptr)
        == SQLITE_OK;
}

bool ensureNameIndex()
{
    static QPointer<QSqlDriver> known;   // the connection already found with its index
    QSqlDatabase db = g_db();
    if (!sqliteHandle(db))
        return false;
    if (known == db.driver())
        return true;
    if (!indexExists(db)) {
        // Built under the write lock, so that two tills never build it twice.
        Transaction transaction;
        if (!transaction.started())
            return false;
        if (!indexExists(db)) {
            QSqlQuery q(db);
            for (const char *sql : kIndexStatements)
                if (!q.exec(QString::fromLatin1(sql)))
                    return false;
        }
        if (!transaction.commit())
            return false;
    }
    known = db.driver();
    return true;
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
