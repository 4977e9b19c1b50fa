#include "db/connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUrl>
#include <sqlite3.h>

#include "db/file/damage.h"
#include "db/engine.h"
#include "db/file/file_engine.h"
#include "db/file/file_check.h"
#include "db/file/lock_wait.h"
#include "search/name_index.h"
#include "search/name_index_folder.h"
#include "db/schema_source.h"
#include "db/statement.h"
#include "platform/private_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qvn {

namespace {

const QString kSource = QStringLiteral("SQLite");
const int kCorrupt = 11;   // SQLITE_CORRUPT: "database disk image is malformed"

void fail(OpenError *error, const QString &description, int number)
{
    if (error)
        *error = {description, number, kSource};
}

// Indexes added after a database may have been delivered, run on every
// open. They only speed up reading, so a failure (a read-only file, another
// till writing) is left for the next start.
void addLaterIndexes(QSqlDatabase &db)
{
    QSqlQuery q(db);
    for (const QString &statement : laterIndexStatements(bundledSchema()))
        q.exec(statement);
}

// Our database holds these tables with (at least) these columns; a file
// that lacks any of them is someone else's.
bool isOurDatabase(const QSqlDatabase &db, QString *description, int *number)
{
    QSqlQuery q(db);
    // A file that is no database at all says so at its first read.
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        *description = q.lastError().text();
        *number = q.lastError().nativeErrorCode().toInt();
        return false;
    }
    q.finish();
    for (const QString &probe : ourTableProbes()) {
        if (!q.exec(probe)) {
            // A table that cannot be read is damage, not a foreign file.
            const int code = q.lastError().nativeErrorCode().toInt();
            *number = (code & 0xff) == kCorrupt ? code : 26;
            if (*number != 26)
                *description = q.lastError().text();
            return false;
        }
        q.finish();
    }
    return true;
}

// The file can be written: a write lock is taken and a change of the
// header is made and undone. A till that holds the lock right now is no
// sign of a read-only file.
bool canWrite(const QSqlDatabase &db, QString *description)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) {
        *description = q.lastError().text();
        return false;
    }
    const int version = q.value(0).toInt();
    q.finish();
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        *description = q.lastError().text();
        return q.lastError().nativeErrorCode() == QLatin1String("5");   // SQLITE_BUSY
    }
    const bool written = q.exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
    if (!written)
        *description = q.lastError().text();
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    return written;
}

// SQLite's own files beside a database: its write-ahead log and the shared
// memory index of it.
QStringList sideFiles(const QString &path)
{
    return {path + QStringLiteral("-wal"), path + QStringLiteral("-shm")};
}

// The side files that are not there now: those the opening may make.
QStringList missingSideFiles(const QString &path)
{
    QStringList missing;
    for (const QString &file : sideFiles(path))
        if (!QFileInfo::exists(file))
            missing << file;
    return missing;
}

// A file that cannot be opened or read at all: named, with SQLite's reason.
QString unreadableFileText(const QString &path, const QString &reason)
{
    return inLanguage(QStringLiteral("No se puede abrir el archivo '%1' (%2). Revise que el archivo y su carpeta se "
                                     "puedan leer y modificar."),
                      QStringLiteral("The file '%1' cannot be opened (%2). Check that the file and its folder can be "
                                     "read and changed."))
        .arg(path, reason);
}

// A file that can be read but not written.
QString unwritableFileText(const QString &path, const QString &reason)
{
    return inLanguage(QStringLiteral("No se puede escribir en el archivo '%1' (%2). Revise que el archivo y su "
                                     "carpeta se puedan modificar."),
                      QStringLiteral("The file '%1' cannot be written (%2). Check that the file and its folder can be "
                                     "changed."))
        .arg(path, reason);
}

QString foreignFileText(const QString &path, const QString &reason)
{
    return reason.isEmpty()
        ? inLanguage(QStringLiteral("El archivo '%1' no es una base de datos de Quorvane."),
                     QStringLiteral("The file '%1' is not a Quorvane database.")).arg(path)
        : inLanguage(QStringLiteral("El archivo '%1' no es una base de datos de Quorvane (%2)."),
                     QStringLiteral("The file '%1' is not a Quorvane database (%2).")).arg(path, reason);
}

}  // namespace

QSqlDatabase g_db()
{
    return QSqlDatabase::database(QString::fromLatin1(kConnectionName), false);
}

bool databaseOpen()
{
    return g_db().isOpen();
}

QString defaultDatabasePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/quorvane/BD/Bd_v05.db");
}

bool openDatabase(const QString &path, const QString &password, OpenError *error)
{
    watchForDamage();
    closeDatabase();
    const QFileInfo info(path);
    if (path.trimmed().isEmpty() || !info.exists()) {
        fail(error, QStringLiteral("No se encuentra el archivo '%1'.").arg(path), 14);
        return false;
    }
    if (info.isDir()) {
        fail(error, QStringLiteral("'%1' es una carpeta, no un archivo de base de datos.").arg(path), 14);
        return false;
    }
    if (info.size() == 0) {
        fail(error, QStringLiteral("El archivo '%1' esta vacio: no es una base de datos.").arg(path), 26);
        return false;
    }

    // What SQLite makes beside a file it then has to refuse goes with it.
    const QStringList madeHere = missingSideFiles(path);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                    QString::fromLatin1(kConnectionName));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
        db.setDatabaseName(databaseUri(path, "rw"));
        db.setPassword(password);   // plain SQLite does not check it; kept for a driver that does
        bool ok = db.open();
        QString description;
        int number = 0;
        if (!ok) {
            number = db.lastError().nativeErrorCode().toInt();
            description = unreadableFileText(path, db.lastError().text());
        } else {
            // Nothing is written to a file before it is known to be ours.
            // Its every page is checked after the start, in the background.
            if (!isOurDatabase(db, &description, &number)) {
                ok = false;
                if ((number & 0xff) == kCorrupt) {
                    description = damagedFileText(path, description);
                    number = kCorrupt;
                } else if ((number & 0xff) == SQLITE_NOTADB) {
                    description = foreignFileText(path, description);
                } else {
                    // Not even its list of tables can be read (a folder that
                    // takes no new file, where SQLite keeps its own beside it).
                    description = unreadableFileText(path, description);
                }
            } else if (!canWrite(db, &description)) {
                ok = false;
                description = unwritableFileText(path, description);
                number = 75;
            }
        }
        if (ok) {
            QSqlQuery pragma(db);
            pragma.exec(QStringLiteral("PRAGMA synchronous=FULL"));
            pragma.exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
            if (!pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !pragma.next()
                || pragma.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
                ok = false;
                description = unwritableFileText(path, pragma.lastError().isValid()
                                                           ? pragma.lastError().text()
                                                           : QStringLiteral("modo de registro"));
                number = 75;
            }
            pragma.finish();
            if (ok) {
                holdEngine(fileEngine());
                // The name index's folding, and its triggers made plain.
                openNameIndex(db);
                // A write that finds another till's lock shows that it waits.
                installLockWait(db);
                // A statement that finds the file damaged stops every later write.
                guardDatabase(db, path);
                addLaterIndexes(db);
                // Every page of the file, read once the main window is up.
                checkFileInBackground(path);
                return true;
            }
        }
        db.close();
        fail(error, description, number);
    }
    QSqlDatabase::removeDatabase(QString::fromLatin1(kConnectionName));
    for (const QString &file : madeHere)
        QFile::remove(file);
    return false;
}

void closeDatabase()
{
    const QString name = QString::fromLatin1(kConnectionName);
    if (!QSqlDatabase::contains(name)) {
        holdEngine(nullptr);
        return;
    }
    stopFileCheck();
    NameIndexFolder::instance()->stop();
    stopGuarding();
    Statement::forgetPrepared();
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    holdEngine(nullptr);
}

namespace {

// Fills a new database file with the schema, the reference rows and the
// administrator's first password; false with the database's words.
bool fillNewDatabase(const QString &file, const QString &schema, QString *failure)
{
    const QString connection = QStringLiteral("qvn_delivery");
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        db.setDatabaseName(databaseUri(file, "rwc"));
        ok = db.open();
        if (!ok)
            *failure = db.lastError().text();
        if (ok) {
            db.transaction();
            QSqlQuery q(db);
            ok = deliverSchema(q, schemaStatements(schema));
            if (!ok)
                *failure = q.lastError().text();
            if (ok && !db.commit()) {
                ok = false;
                *failure = db.lastError().text();
            }
            if (!ok)
                db.rollback();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

// Forces a file's (or a folder's) contents onto the disk.
bool syncToDisk(const QString &path, bool folder)
{
    const int fd = ::open(QFile::encodeName(path).constData(), folder ? O_RDONLY | O_DIRECTORY : O_RDWR);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

void removeDeliveryLeftovers(const QString &path)
{
    const QFileInfo target(path);
    const QString prefix = target.fileName() + QStringLiteral(".nueva-");
    const QDir folder = target.absoluteDir();
    const QStringList names = folder.entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        // <name>.nueva-<PID>, and SQLite's own files beside it.
        const QString rest = name.mid(prefix.size());
        const QString pidText = rest.section(QLatin1Char('-'), 0, 0);
        const QString suffix = rest.mid(pidText.size());
        bool numeric = false;
        const qint64 pid = pidText.toLongLong(&numeric);
        if (!numeric || pid <= 0 || pid == QCoreApplication::applicationPid()
            || !(suffix.isEmpty() || suffix == QLatin1String("-journal") || suffix == QLatin1String("-wal")
                 || suffix == QLatin1String("-shm")))
            continue;
        // A delivery whose program still runs is left to finish.
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        QFile::remove(folder.filePath(name));
    }
}

Done deliverDatabase(const QString &path)
{
    watchForDamage();
    removeDeliveryLeftovers(path);
    // A file left empty by an earlier delivery that was cut short holds
    // nothing: it is delivered anew.
    const QFileInfo existing(path);
    if (existing.exists() && !(existing.isFile() && existing.size() == 0))
        return {};
    auto failWith = [](const QString &text) { return Done::failed(text); };
    if (!makePrivateFolder(QFileInfo(path).absolutePath()))
        return failWith(QStringLiteral("No se pudo crear la carpeta de la base de datos."));

    const QString schema = bundledSchema();
    if (schema.isEmpty())
        return failWith(QStringLiteral("Falta el esquema de la base de datos."));

    // The database is built beside its place under a name of its own and
    // moved there only when it is whole and on the disk: a program stopped
    // halfway leaves nothing at the final path, never a part of a database.
    const QString building = path + QStringLiteral(".nueva-%1").arg(QCoreApplication::applicationPid());
    for (const QString &leftover : {building, building + QStringLiteral("-journal")})
        QFile::remove(leftover);
    QString failure;
    // Created before SQLite fills it, so that the database (and SQLite's
    // journal, which takes the database's mode) is never readable by others.
    if (!createPrivateFile(building, &failure))
        return failWith(QStringLiteral("No se pudo crear la base de datos nueva: ") + failure);
    if (!fillNewDatabase(building, schema, &failure) || !syncToDisk(building, false)) {
        QFile::remove(building);
        QFile::remove(building + QStringLiteral("-journal"));
        return failWith(failure.isEmpty() ? QStringLiteral("No se pudo escribir la base de datos nueva.") : failure);
    }
    // Linked into place, so that a database another start delivered
    // meanwhile is never replaced.
    const QByteArray from = QFile::encodeName(building);
    const QByteArray to = QFile::encodeName(path);
    bool placed = ::link(from.constData(), to.constData()) == 0;
    const int linkError = placed ? 0 : errno;
    if (linkError == EEXIST)
        // An empty leftover is replaced; a database another start delivered
        // meanwhile stays.
        placed = QFileInfo(path).size() == 0 ? ::rename(from.constData(), to.constData()) == 0 : true;
    else if (!placed)
        placed = ::rename(from.constData(), to.constData()) == 0;   // a file system without links
    const QString why = QString::fromLocal8Bit(std::strerror(errno));
    QFile::remove(building);
    if (!placed)
        return failWith(QStringLiteral("No se pudo poner la base de datos nueva en su lugar: ") + why);
    syncToDisk(QFileInfo(path).absolutePath(), true);
    return {};
}

sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

QString databaseUri(const QString &path, const char *mode)
{
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded)
        + QStringLiteral("?mode=") + QLatin1String(mode);
}

}  // namespace qvn
