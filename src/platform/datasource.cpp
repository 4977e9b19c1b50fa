/*
 * Writes a user data source into the registry store: the DSN attribute picks the key under
 * kDataSourceRoot, which gets the driver and then each other NAME=value attribute as a string
 * value.
 */
#include "platform/datasource.h"

#include "platform/registry.h"

namespace qvn {

bool configDataSource(const QString &driver, const QStringList &attributes)
{
    QString dsn;
    for (const QString &a : attributes)
        if (a.startsWith(QLatin1String("DSN="), Qt::CaseInsensitive))
            dsn = a.mid(4);
    if (dsn.isEmpty())
        return false;
    const QString key = QString::fromLatin1(kDataSourceRoot) + dsn;
    if (!registry::writeString(key, QStringLiteral("Driver"), driver))
        return false;
    for (const QString &a : attributes) {
        const qsizetype eq = a.indexOf(QLatin1Char('='));
        // Texts with no name before '=' (no '=' at all, or '=' first) are not written, nor is DSN
        // itself, which is already the key's name.
        if (eq <= 0 || a.left(eq).compare(QLatin1String("DSN"), Qt::CaseInsensitive) == 0)
            continue;
        if (!registry::writeString(key, a.left(eq), a.mid(eq + 1)))
            return false;
    }
    return true;
}

}  // namespace qvn
