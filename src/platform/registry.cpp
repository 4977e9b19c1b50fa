/*
 * Reads and writes an INI-like text file of bracketed sections and name=value lines, parsing it
 * whole on every call, so nothing is kept between calls. Lookups match section keys and names
 * ignoring case and take the first match. writeString changes the parsed copy and rewrites the
 * whole file through QSaveFile, dropping comments and blank lines. The settings functions read
 * string values under the program's key and fall back to the given default.
 */
#include "platform/registry.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

#include <algorithm>
#include <vector>

#include "platform/private_files.h"

namespace qvn::registry {

namespace {

struct Entry {
    QString name;
    QString raw;
};

struct Section {
    QString key;
    std::vector<Entry> entries;
};

std::vector<Section> load()
{
    std::vector<Section> sections;
    QFile file(storePath());
    // A missing or unreadable file is an empty store: reads find nothing and a write starts a new
    // file.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return sections;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#')))
            continue;
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            // A repeated header starts another section with the same key; both are kept and
            // written back.
            sections.push_back({trimmed.mid(1, trimmed.size() - 2).trimmed(), {}});
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // A line with no '=', one starting with '=', or one before any header is dropped.
        if (eq <= 0 || sections.empty())
            continue;   // malformed lines are skipped
        // Split at the first '=', so a value may itself hold '='.
        sections.back().entries.push_back({line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
    }
    return sections;
}

Section *findSection(std::vector<Section> &sections, const QString &key)
{
    // The first section with a matching key wins; later ones are never read.
    for (auto &s : sections)
        if (s.key.compare(key, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

}  // namespace

QString storePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/quorvane/registry.ini");
}

bool keyExists(const QString &key)
{
    auto sections = load();
    return findSection(sections, key) != nullptr;
}

Value read(const QString &key, const QString &name)
{
    auto sections = load();
    const Section *section = findSection(sections, key);
    if (!section)
        return {};
    for (const Entry &e : section->entries) {
        if (e.name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // Prefixes are matched with case, in this order. The expand text keeps its spaces after
        // the prefix, while dword and hex text is trimmed.
        if (e.raw.startsWith(QLatin1String("expand:")))
            return {ValueType::ExpandString, e.raw.mid(7)};
        if (e.raw.startsWith(QLatin1String("dword:")))
            return {ValueType::DWord, e.raw.mid(6).trimmed()};
        if (e.raw.startsWith(QLatin1String("hex:")))
            return {ValueType::Binary, e.raw.mid(4).trimmed()};
        return {ValueType::String, e.raw};
    }
    return {};
}

QStringList repeatedNames(const QString &key)
{
    QStringList seen;
    QStringList repeated;
    for (const Section &s : load()) {
        if (s.key.compare(key, Qt::CaseInsensitive) != 0)
            continue;
        for (const Entry &e : s.entries) {
            // Names compare ignoring case, so "Port" and "port" count as one name.
            const auto first = std::find_if(seen.cbegin(), seen.cend(), [&e](const QString &name) {
                return name.compare(e.name, Qt::CaseInsensitive) == 0;
            });
            if (first == seen.cend())
                seen << e.name;
            else if (!repeated.contains(*first))
                repeated << *first;   // as first written
        }
    }
    return repeated;
}

bool writeString(const QString &key, const QString &name, const QString &value)
{
    auto sections = load();
    Section *section = findSection(sections, key);
    if (!section) {
        sections.push_back({key, {}});
        // A new section goes at the end, with the key text as given.
        section = &sections.back();
    }
    bool replaced = false;
    // Every matching entry in this first section is replaced, repeats included; other sections of
    // the same key keep theirs.
    for (Entry &e : section->entries) {
        if (e.name.compare(name, Qt::CaseInsensitive) == 0) {
            e.raw = value;
            replaced = true;
        }
    }
    if (!replaced)
        section->entries.push_back({name, value});

    const QString path = storePath();
    // Its folder, made for it, is its owner's only (0700) as the store is.
    if (!makePrivateFolder(QFileInfo(path).absolutePath()))
        return false;
    // Whether the store is new is decided before QSaveFile opens it.
    const bool created = !QFileInfo::exists(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    // The store names the database and holds its password: a new store is
    // for its owner's eyes only; an existing one keeps its mode.
    if (created && !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
        return false;
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    for (const Section &s : sections) {
        out << '[' << s.key << "]\n";
        for (const Entry &e : s.entries)
            out << e.name << '=' << e.raw << '\n';
        out << '\n';
    }
    out.flush();
    // commit replaces the store only when all writes succeeded; on failure the old file stays.
    return file.commit();
}

}  // namespace qvn::registry

namespace qvn {

QString setting(const QString &name, const QString &defaultValue)
{
    const registry::Value v = registry::read(QString::fromLatin1(kSettingsKey), name);
    // DWord, binary and missing values all give the default.
    if (v.type != registry::ValueType::String && v.type != registry::ValueType::ExpandString)
        return defaultValue;
    return v.text;
}

QString databasePassword()
{
    return setting(QStringLiteral("DatabasePassword"), QStringLiteral("morbek947#"));
}

QString reportsAccessCode()
{
    return setting(QStringLiteral("ReportsAccessCode"), QStringLiteral("480915"));
}

QString printDestination()
{
    return setting(QStringLiteral("PrintTo"), QString());
}

}  // namespace qvn
