#pragma once
// Reading a database file from the disk instead of the system's cache.
#include <QFile>
#include <QString>
#include <fcntl.h>

namespace bench {

// Asks the system to forget the file's pages (and its log's); false when
// it cannot.
inline bool dropFromCache(const QString &path)
{
    bool dropped = true;
    for (const QString &file : {path, path + QStringLiteral("-wal")}) {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly))
            dropped = posix_fadvise(f.handle(), 0, 0, POSIX_FADV_DONTNEED) == 0 && dropped;
    }
    return dropped;
}

}  // namespace bench
