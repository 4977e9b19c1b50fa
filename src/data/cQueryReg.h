#pragma once
// Reads values from the per-user registry store by key texts such as
// "HKEY_CURRENT_USER\Software\ODBC\ODBC.INI\zorido" or "HKCU\Software\...".
#include <QString>
#include <cstdint>

namespace qvn {

// The predefined roots, with their usual handle values.
enum class RegRoot : std::uint32_t {
    ClassesRoot = 0x80000000u,
    CurrentUser = 0x80000001u,
    LocalMachine = 0x80000002u,
    Users = 0x80000003u,
    PerformanceData = 0x80000004u,
    CurrentConfig = 0x80000005u,
    DynData = 0x80000006u,
};

class cQueryReg {
public:
    cQueryReg();

    // The text of a string value (plain or expandable, returned unexpanded);
    // "" when the key or the value is missing, or the value is not a string.
    // defaultRoot applies when the key text names no root.
    QString GetRegString(const QString &key, const QString &valueName, std::uint32_t defaultRoot) const;

    // The user name read when the object was created.
    QString UserName() const { return m_userName; }

    // Splits a key text into its root and subkey (exposed for tests).
    static void SplitKeyRoot(QString &key, std::uint32_t defaultRoot, std::uint32_t &root);
    static QString rootName(std::uint32_t root);

private:
    QString m_userName;
};

}  // namespace qvn
