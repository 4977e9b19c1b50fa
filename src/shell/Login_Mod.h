#pragma once
// Finding and opening the database at start-up.
#include <QString>
#include <optional>

#include "db/server/server_database.h"

// Full path of the database file, as the data source names it.
QString &g_ruta_bd();
// The database server, when the data source names one (Driver=PostgreSQL).
std::optional<qvn::ServerAddress> &g_servidor();

// True when the data source "zorido" names a database server or file (then
// g_servidor or g_ruta_bd holds it). False after refusing a data source that
// gives a value twice (the message names the values and the registry file),
// or when there is none: then it shows the set-up notice, which creates it.
bool VerificoODBC();

// Opens the server or g_ruta_bd as the program's database; on failure shows
// the engine's error in the error dialog and returns false.
bool AbroBaseDatos();

// Writes the data source "zorido" and delivers its database file when it
// does not exist yet.
void CreoODBC();

inline constexpr const char *kDataSourceName = "zorido";
