/*
 * Builds the status-bar text for the database in use: the short form returns empty unless one is
 * open, then passes the start-up's path and server to the full form, which names the server when
 * one is set and the file otherwise.
 */
#include "shell/database_in_use.h"

#include <QDir>
#include <QFileInfo>

#include "data/Funciones.h"
#include "shell/Login_Mod.h"

QString databaseInUseText(const QString &file, const std::optional<qvn::ServerAddress> &server, qint16 lang)
{
    const bool spanish = lang == 1;
    if (server) {
        // A server with no host is shown as localhost, never as empty quotes.
        const QString host = server->host.isEmpty() ? QStringLiteral("localhost") : server->host;
        return (spanish ? QStringLiteral("Base de datos: servidor '%1', puerto %2, base de datos '%3'")
                        : QStringLiteral("Database: server '%1', port %2, database '%3'"))
            .arg(host)
            .arg(server->port)
            .arg(server->database);
    }
    return (spanish ? QStringLiteral("Base de datos: archivo '%1'") : QStringLiteral("Database: file '%1'"))
        .arg(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()));
}

QString databaseInUseText(qint16 lang)
{
    if (!qvn::databaseOpen())
        return QString();
    return databaseInUseText(g_ruta_bd(), g_servidor(), lang);
}
