#pragma once
// Per-user key/value store that stands in for the system registry: an INI
// file, quorvane/registry.ini in the user's config folder, whose sections
// are full key texts ("HKEY_CURRENT_USER\Software\ODBC\ODBC.INI\zorido").
// Key texts and value names are matched ignoring case. A value is plain
// text (a string), "expand:" + text (an expandable string, kept as stored)
// or "dword:" + eight hex digits (a 32-bit number).
#include <QString>
#include <QStringList>

namespace qvn::registry {

enum class ValueType { None = 0, String = 1, ExpandString = 2, Binary = 3, DWord = 4 };

struct Value {
    ValueType type = ValueType::None;
    QString text;   // the stored text (strings) or the hex digits (dword)
};

QString storePath();

bool keyExists(const QString &key);
Value read(const QString &key, const QString &name);
// The value names that a key gives more than once (in one section, or in two
// sections of the same key text), each once, in the order first met; only
// the first would be read.
QStringList repeatedNames(const QString &key);
// Writes a string value, creating the key; false when the file cannot be written.
bool writeString(const QString &key, const QString &name, const QString &value);

}  // namespace qvn::registry

namespace qvn {

// The program's own settings live under this key of the store.
inline constexpr const char *kSettingsKey = "HKEY_CURRENT_USER\\Software\\Quorvane";

// A setting's text, or the default when it is not set.
QString setting(const QString &name, const QString &defaultValue);

// Known settings and their defaults.
QString databasePassword();     // "DatabasePassword"
QString reportsAccessCode();    // "ReportsAccessCode"
QString printDestination();     // "PrintTo": a folder for PDF files; empty: the default printer

}  // namespace qvn
