#pragma once
// User data sources: a named entry in the registry store under
// HKEY_CURRENT_USER\Software\ODBC\ODBC.INI\<name> holding attributes such as
// the database file (DBQ).
#include <QString>
#include <QStringList>

namespace qvn {

inline constexpr const char *kDataSourceRoot = "HKEY_CURRENT_USER\\Software\\ODBC\\ODBC.INI\\";

// Adds (or replaces) a user data source. attributes are "NAME=value" texts;
// "DSN=" names the data source. Returns true when it was written.
bool configDataSource(const QString &driver, const QStringList &attributes);

}  // namespace qvn
