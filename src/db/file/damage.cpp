#include "db/file/damage.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QRegularExpression>
#include <atomic>
#include <sqlite3.h>

#include "db/connection.h"

namespace qvn {

namespace {

std::atomic<bool> g_damaged{false};
std::atomic<bool> g_moved{false};
std::atomic<bool> g_guarding{false};
// The program's own connection to the guarded file.
std::atomic<sqlite3 *> g_connection{nullptr};

QString &guardedPath()
{
    static QString path;
    return path;
}

DamageListener &listener()
{
    static DamageListener l;
    return l;
}

void tell(const QString &notice)
{
    if (listener())
        listener()(notice);
    else
        qWarning().noquote() << notice;
}

// SQLite's error log: called inside the failing statement, so it only
// notes the damage; the notice is shown once control is back in the event
// loop, after the writer rolled back.
void onSqliteLog(void *, int code, const char *message)
{
    if (!isDamageCode(code) || !g_guarding.load())
        return;
    if (g_damaged.exchange(true))
        return;
    const QString reason = QString::fromUtf8(message);
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [reason] { tell(damagedFileText(guardedPath(), reason)); }, Qt::QueuedConnection);
}

// SQLite's own answer: the file the connection has open is no longer the
// one at its path (removed, renamed, or replaced by another file).
bool fileHasMoved(sqlite3 *connection)
{
    int moved = 0;
    return sqlite3_file_control(connection, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
}

// Marks the guarded file moved when it has; true when it is (or was) moved.
bool movedNow(sqlite3 *connection)
{
    if (g_moved.load())
        return true;
    if (!g_guarding.load() || !connection || !fileHasMoved(connection))
        return false;
    g_moved = true;
    return true;
}

// Every commit on a damaged or moved file is turned into a rollback: a write
// that did not go through a transaction of ours (a single statement) is
// checked here, at its commit.
int refuseCommitWhenDamaged(void *connection)
{
    return g_damaged.load() || movedNow(static_cast<sqlite3 *>(connection)) ? 1 : 0;
}

// SQLite's report of where it found the damage, which means nothing to the
// user: "database corruption at line 1956 of [df5c253c0b]".
QString withoutInternalPlace(QString reason)
{
    static const QRegularExpression place(QStringLiteral("\\s*at line \\d+ of \\[[0-9a-fA-F]+\\]"));
    static const QRegularExpression internalOnly(QStringLiteral("^database corruption$"),
                                                 QRegularExpression::CaseInsensitiveOption);
    reason.remove(place);
    reason = reason.trimmed();
    return internalOnly.match(reason).hasMatch() ? QString() : reason;
}

}  // namespace

void setDamageListener(DamageListener l)
{
    listener() = std::move(l);
}

bool watchForDamage()
{
    static const bool listening = sqlite3_config(SQLITE_CONFIG_LOG, onSqliteLog, nullptr) == SQLITE_OK;
    return listening;
}

void guardDatabase(QSqlDatabase &db, const QString &path)
{
    guardedPath() = path;
    g_damaged = false;
    g_moved = false;
    if (sqlite3 *handle = sqliteHandle(db)) {
        sqlite3_commit_hook(handle, refuseCommitWhenDamaged, handle);
        g_connection = handle;
        g_guarding = true;
    }
}

void refuseCommitsWhenDamaged(sqlite3 *connection)
{
    sqlite3_commit_hook(connection, refuseCommitWhenDamaged, connection);
}

Done checkBeforeWrite(sqlite3 *connection)
{
    if (!g_guarding.load())
        return {};
    if (g_damaged.load())
        return Done::failed(withDamage(QString()));
    if (movedNow(connection ? connection : g_connection.load()))
        return Done::failed(movedFileText(guardedPath()));
    return {};
}

void reportFileDamage(const QString &path, const QString &reason)
{
    if (!g_guarding.load() || g_damaged.exchange(true))
        return;
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [notice = damagedFileText(path, reason)] { tell(notice); }, Qt::QueuedConnection);
    else
        qWarning().noquote() << damagedFileText(path, reason);
}

void stopGuarding()
{
    g_guarding = false;
    g_connection = nullptr;
    g_damaged = false;
    g_moved = false;
}

bool databaseDamaged()
{
    return g_damaged.load();
}

bool databaseMoved()
{
    return g_moved.load();
}

bool writesRefused()
{
    return g_damaged.load() || g_moved.load();
}

QString damagedFileText(const QString &path, const QString &reason)
{
    const QString shown = withoutInternalPlace(reason);
    const QString why = shown.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(shown);
    return inLanguage(QStringLiteral("El archivo de base de datos '%1' esta dañado%2. No se escribe nada mas en el: "
                                     "cierre el programa y restaure una copia de seguridad."),
                      QStringLiteral("The database file '%1' is damaged%2. Nothing more is written to it: "
                                     "close the program and restore a backup."))
        .arg(path, why);
}

QString movedFileText(const QString &path)
{
    return inLanguage(QStringLiteral("El archivo de base de datos '%1' se borro o se cambio de nombre mientras el "
                                     "programa estaba abierto: no se guardo nada, y lo que esta en pantalla (la venta "
                                     "tambien) sigue ahi. Vuelva a poner el archivo en su lugar y abra el programa de "
                                     "nuevo."),
                      QStringLiteral("The database file '%1' was removed or renamed while the program was running: "
                                     "nothing was stored, and what is on screen (the sale too) stays there. Put the "
                                     "file back in its place and start the program again."))
        .arg(path);
}

QString fullDiskText()
{
    return inLanguage(QStringLiteral("El disco del archivo de base de datos '%1' esta lleno: no se guardo nada, y lo "
                                     "que esta en pantalla (la venta tambien) sigue ahi. Libere espacio en ese disco "
                                     "y vuelva a intentarlo."),
                      QStringLiteral("The disk of the database file '%1' is full: nothing was stored, and what is on "
                                     "screen (the sale too) stays there: free space on that disk and try again."))
        .arg(guardedPath());
}

QString withDamage(const QString &reason)
{
    if (databaseDamaged())
        return damagedFileText(guardedPath(), reason);
    if (databaseMoved())
        return movedFileText(guardedPath());
    return reason;
}

Done checkWholeFile(QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA quick_check(1)")))
        return Done::failed(q.lastError().text());
    const QString verdict = q.next() ? q.value(0).toString() : QStringLiteral("sin respuesta");
    q.finish();
    if (verdict == QLatin1String("ok"))
        return {};
    return Done::failed(verdict);
}

bool isDamageCode(int code)
{
    return (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB;
}

}  // namespace qvn
