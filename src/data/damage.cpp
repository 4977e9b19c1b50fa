/*
 * Watches the SQLite connections for file damage and stops every write once it is seen. Damage is
 * noted from two places: the SQLite error log that watchForDamage installs, and reportFileDamage.
 * Either one raises a shared flag, but only while a database is guarded. The first report posts a
 * notice to the event loop, which goes to the listener or to the warning log. Meanwhile a commit
 * hook turns each commit on a hooked connection into a rollback. The flags are atomics because the
 * log callback runs on whichever thread's statement failed.
 */
#include "data/damage.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaObject>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <sqlite3.h>

#include "data/connection.h"

namespace qvn {

namespace {

std::atomic<bool> g_damaged{false};
std::atomic<bool> g_guarding{false};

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
    // exchange lets only the first damaged statement post a notice; later ones find the flag
    // already set.
    if (!isDamageCode(code) || !g_guarding.load())
        return;
    if (g_damaged.exchange(true))
        return;
    const QString reason = QString::fromUtf8(message);
    // Queued, the notice runs in the event loop after the failing statement returns. Without an
    // application object, only the flag is set.
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [reason] { tell(damagedFileText(guardedPath(), reason)); }, Qt::QueuedConnection);
}

// Every commit on a damaged file is turned into a rollback.
int refuseCommitWhenDamaged(void *)
{
    // SQLite turns a commit into a rollback when the commit hook returns non-zero.
    return g_damaged.load() ? 1 : 0;
}

}  // namespace

void setDamageListener(DamageListener l)
{
    listener() = std::move(l);
}

bool watchForDamage()
{
    // The static runs sqlite3_config only once and keeps its answer. SQLite accepts
    // SQLITE_CONFIG_LOG only before it is initialized, so a late first call stays false.
    static const bool listening = sqlite3_config(SQLITE_CONFIG_LOG, onSqliteLog, nullptr) == SQLITE_OK;
    return listening;
}

void guardDatabase(QSqlDatabase &db, const QString &path)
{
    guardedPath() = path;
    // Each newly guarded path starts undamaged.
    g_damaged = false;
    // Guarding starts only when the connection's SQLite handle is obtained.
    if (sqlite3 *handle = sqliteHandle(db)) {
        sqlite3_commit_hook(handle, refuseCommitWhenDamaged, nullptr);
        g_guarding = true;
    }
}

void refuseCommitsWhenDamaged(sqlite3 *connection)
{
    sqlite3_commit_hook(connection, refuseCommitWhenDamaged, nullptr);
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
    g_damaged = false;
}

bool databaseDamaged()
{
    return g_damaged.load();
}

QString damagedFileText(const QString &path, const QString &reason)
{
    // Example: a reason of "  short read " gives " (short read)" inside the notice, and a blank
    // reason adds nothing.
    const QString why = reason.trimmed().isEmpty() ? QString() : QStringLiteral(" (%1)").arg(reason.trimmed());
    return QStringLiteral("El archivo de base de datos '%1' esta dañado%2. No se escribe nada mas en el: "
                          "cierre el programa y restaure una copia de seguridad.")
        .arg(path, why);
}

QString withDamage(const QString &reason)
{
    if (!databaseDamaged())
        return reason;
    return damagedFileText(guardedPath(), reason);
}

Done checkWholeFile(QSqlDatabase &db)
{
    QSqlQuery q(db);
    // quick_check(1) stops at the first problem and returns the single row "ok" when it finds
    // none.
    if (!q.exec(QStringLiteral("PRAGMA quick_check(1)")))
        return Done::failed(q.lastError().text());
    // A check that returns no row is reported as failed with "sin respuesta".
    const QString verdict = q.next() ? q.value(0).toString() : QStringLiteral("sin respuesta");
    q.finish();
    if (verdict == QLatin1String("ok"))
        return {};
    return Done::failed(verdict);
}

bool isDamageCode(int code)
{
    // Masking the low byte maps extended result codes, such as SQLITE_CORRUPT_INDEX, onto their
    // primary code.
    return (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB;
}

}  // namespace qvn
