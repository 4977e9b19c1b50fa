#include "data/connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUrl>

#include "data/Funciones.h"
#include "data/name_index.h"
#include "data/password.h"
#include "data/prepared.h"

// The schema is a resource of the static library: register it before use.
static void initSchemaResource()
{
    Q_INIT_RESOURCE(resources);
}

namespace qvn {

namespace {

const QString kSource = QStringLiteral("SQLite");

// Builds a fully encoded file URI from the absolute path, so a space or '?' in a folder name is
// not read as URI syntax. Under QSQLITE_OPEN_URI the mode decides creation: "rw" fails on a
// missing file and "rwc" creates it.
QString uriFor(const QString &path, const char *mode)
{
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded)
        + QStringLiteral("?mode=") + QLatin1String(mode);
}

// A caller that passes no OpenError gets only the false return.
void fail(OpenError *error, const QString &description, int number)
{
    if (error)
        *error = {description, number, kSource};
}

// The administrator's first password, the one the set-up notice names.
const QString kFirstAdminPassword = QStringLiteral("zirav");

}  // namespace

QString defaultDatabasePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/quorvane/BD/Bd_v05.db");
}

bool openDatabase(const QString &path, const QString &password, OpenError *error)
{
    // Closing first means that a failed open leaves no earlier connection behind under the shared
    // name.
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
    // SQLite accepts a zero-length file as an empty database, so it is refused here, before
    // opening, with its own message.
    if (info.size() == 0) {
        fail(error, QStringLiteral("El archivo '%1' esta vacio: no es una base de datos.").arg(path), 26);
        return false;
    }

    {
        // The block ends db and every query on it before removeDatabase below; Qt warns while a
        // handle to a connection being removed still exists.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                    QString::fromLatin1(kConnectionName));
        // The busy timeout makes a write wait up to kBusyTimeoutMs for another connection's lock
        // before failing.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
        db.setDatabaseName(uriFor(path, "rw"));
        db.setPassword(password);   // plain SQLite does not check it; kept for a driver that does
        bool ok = db.open();
        QString description;
        int number = 0;
        if (!ok) {
            description = db.lastError().text();
            number = db.lastError().nativeErrorCode().toInt();
        } else {
            // Probe: the file must be a database that holds our settings table.
            QSqlQuery probe(db);
            // SQLite reads the file's header lazily, so a file that is not a database usually
            // opens fine and fails only here. Its native error is kept. A real database without
            // the config table is refused in the next branch.
            if (!probe.exec(QStringLiteral(
                    "SELECT count(*) FROM sqlite_master WHERE type='table' AND name='config'"))
                || !probe.next()) {
                ok = false;
                description = probe.lastError().text();
                number = probe.lastError().nativeErrorCode().toInt();
            } else if (probe.value(0).toInt() == 0) {
                ok = false;
                description = QStringLiteral("El archivo '%1' no es una base de datos de Quorvane.").arg(path);
                number = 26;
            }
        }
        if (ok) {
            QSqlQuery pragma(db);
            pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
            pragma.exec(QStringLiteral("PRAGMA synchronous=FULL"));
            pragma.exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
            // The name index's triggers fold descriptions with it.
            registerNameFunctions(db);
            // Success keeps the connection open and registered under kConnectionName for the rest
            // of the program.
            return true;
        }
        db.close();
        fail(error, description, number);
    }
    // Reached only on failure: the name is unregistered so a later openDatabase can add it again.
    QSqlDatabase::removeDatabase(QString::fromLatin1(kConnectionName));
    return false;
}

void closeDatabase()
{
    const QString name = QString::fromLatin1(kConnectionName);
    if (!QSqlDatabase::contains(name))
        return;
    // The prepared queries are forgotten before the connection they were prepared on is closed and
    // removed.
    forgetPreparedQueries();
    {
        // Passing false fetches the registered connection without trying to open it.
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

bool deliverDatabase(const QString &path, QString *errorText)
{
    // Any existing file counts as delivered; its contents are not looked at.
    if (QFileInfo::exists(path))
        return true;
    auto failWith = [errorText](const QString &text) {
        if (errorText)
            *errorText = text;
        return false;
    };
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return failWith(QStringLiteral("No se pudo crear la carpeta de la base de datos."));

    initSchemaResource();
    QFile schemaFile(QStringLiteral(":/qvn/schema.sql"));
    if (!schemaFile.open(QIODevice::ReadOnly))
        return failWith(QStringLiteral("Falta el esquema de la base de datos."));
    const QString schema = QString::fromUtf8(schemaFile.readAll());

    const QString connection = QStringLiteral("qvn_delivery");
    bool ok = true;
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        db.setDatabaseName(uriFor(path, "rwc"));
        ok = db.open();
        if (!ok)
            failure = db.lastError().text();
        if (ok) {
            db.transaction();
            QSqlQuery q(db);
            QString statement;
            // Lines starting with "--" are skipped, and the other lines gather until one ends in
            // ';'. For example, "CREATE TABLE t (", "a INT", ");" run as one statement on the
            // third line. Text after the last ';' is never run.
            for (const QString &line : schema.split(QLatin1Char('\n'))) {
                if (line.trimmed().startsWith(QLatin1String("--")))
                    continue;
                statement += line + QLatin1Char('\n');
                if (!line.trimmed().endsWith(QLatin1Char(';')))
                    continue;
                if (!q.exec(statement)) {
                    ok = false;
                    failure = q.lastError().text();
                    break;
                }
                statement.clear();
            }
            if (ok) {
                // Runs in the schema's transaction, so the file is never committed with its tables
                // but without the hashed password.
                q.prepare(QStringLiteral("UPDATE Usuarios SET \"contraseña\" = ? WHERE vendedor_id = 1"));
                q.addBindValue(hashPassword(kFirstAdminPassword));
                ok = q.exec();
                if (!ok)
                    failure = q.lastError().text();
            }
            // Commits only when every step succeeded; a failed commit also falls through to the
            // rollback.
            ok = ok && db.commit();
            if (!ok)
                db.rollback();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    if (!ok) {
        // Removing the file matters because the existence check above would otherwise return true
        // for a half-built file on the next call.
        QFile::remove(path);
        return failWith(failure);
    }
    return true;
}

}  // namespace qvn
