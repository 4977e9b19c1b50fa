/*
 * Turns key texts into a predefined root handle and a subkey, then reads a string value through
 * the platform registry layer. kRoots links each root's full name and abbreviation to its handle
 * value; SplitKeyRoot, rootName and isPredefined all search it. GetRegString splits the key,
 * rebuilds the full name from the handle and keeps only string-typed values. The constructor takes
 * the user name from the USER environment variable.
 */
#include "data/cQueryReg.h"

#include <QtGlobal>

#include "platform/registry.h"

namespace qvn {

namespace {

struct RootName {
    const char *full;
    const char *abbreviation;
    RegRoot root;
};

constexpr RootName kRoots[] = {
    {"HKEY_CLASSES_ROOT", "HKCR\\", RegRoot::ClassesRoot},
    {"HKEY_CURRENT_USER", "HKCU\\", RegRoot::CurrentUser},
    {"HKEY_LOCAL_MACHINE", "HKLM\\", RegRoot::LocalMachine},
    {"HKEY_USERS", "HKU\\", RegRoot::Users},
    {"HKEY_CURRENT_CONFIG", "HKCC\\", RegRoot::CurrentConfig},
    {"HKEY_DYN_DATA", "HKDD\\", RegRoot::DynData},
    {"HKEY_PERFORMANCE_DATA", "HKPD\\", RegRoot::PerformanceData},
};

bool isPredefined(std::uint32_t root)
{
    for (const RootName &r : kRoots)
        if (static_cast<std::uint32_t>(r.root) == root)
            return true;
    return false;
}

}  // namespace

cQueryReg::cQueryReg()
    : m_userName(qEnvironmentVariable("USER"))
{
}

QString cQueryReg::rootName(std::uint32_t root)
{
    for (const RootName &r : kRoots)
        if (static_cast<std::uint32_t>(r.root) == root)
            return QString::fromLatin1(r.full);
    // An unknown handle is named as the classes root.
    return QStringLiteral("HKEY_CLASSES_ROOT");
}

void cQueryReg::SplitKeyRoot(QString &key, std::uint32_t defaultRoot, std::uint32_t &root)
{
    key = key.trimmed();
    if (key.endsWith(QLatin1Char('\\')))
        key.chop(1);

    QString name;
    bool hasName = false;
    // Any text containing "HKEY_" is read as naming its root up to the first backslash:
    // "HKEY_CURRENT_USER\Software\X" gives the name HKEY_CURRENT_USER and key "Software\X";
    // "HKEY_USERS" alone leaves the key empty.
    if (key.contains(QLatin1String("HKEY_"), Qt::CaseSensitive)) {
        const qsizetype p = key.indexOf(QLatin1Char('\\'));
        hasName = true;
        if (p < 0) {
            name = key;
            key.clear();
        } else {
            name = key.left(p);
            key = key.mid(p + 1);
        }
    } else {
        for (const RootName &r : kRoots) {
            const QString abbreviation = QString::fromLatin1(r.abbreviation);
            // The abbreviations include their backslash, so "HKCU\Software" matches and leaves
            // "Software".
            if (key.startsWith(abbreviation, Qt::CaseSensitive)) {
                name = QString::fromLatin1(r.full);
                key = key.mid(abbreviation.size());
                hasName = true;
                break;
            }
        }
        // When no root is named, a default that is not a predefined handle is replaced by the
        // classes root.
        if (!hasName && !isPredefined(defaultRoot))
            defaultRoot = static_cast<std::uint32_t>(RegRoot::ClassesRoot);
    }

    if (!hasName) {
        root = defaultRoot;
        return;
    }
    // A named root missing from kRoots falls back to the classes root.
    root = static_cast<std::uint32_t>(RegRoot::ClassesRoot);
    for (const RootName &r : kRoots)
        if (name == QLatin1String(r.full))
            root = static_cast<std::uint32_t>(r.root);
}

QString cQueryReg::GetRegString(const QString &key, const QString &valueName, std::uint32_t defaultRoot) const
{
    QString subkey = key;
    std::uint32_t root = 0;
    SplitKeyRoot(subkey, defaultRoot, root);
    // With an empty subkey the key is the root name alone.
    const QString fullKey = subkey.isEmpty() ? rootName(root) : rootName(root) + QLatin1Char('\\') + subkey;
    const registry::Value v = registry::read(fullKey, valueName);
    // A missing value or any non-string type gives an empty text.
    if (v.type != registry::ValueType::String && v.type != registry::ValueType::ExpandString)
        return QString();
    return v.text;
}

}  // namespace qvn
