#pragma once
// Which database the till uses, as the main window's status bar says it: the
// file's path, or the server, its port and the database, named by the data
// source the start-up read (g_ruta_bd / g_servidor).
#include <QString>
#include <optional>

#include "db/server/server_database.h"

// The text for a file or a server; `lang` 1 is Spanish, any other value English.
QString databaseInUseText(const QString &file, const std::optional<qvn::ServerAddress> &server, qint16 lang);

// The same for the database the start-up opened; empty when none is open.
QString databaseInUseText(qint16 lang);
