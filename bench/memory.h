#pragma once
// The resident memory of this process, read from /proc/self/status: now
// (VmRSS) and its peak (VmHWM), which can be set back to now so that the
// peak of one piece of work is measured alone.
#include <QFile>
#include <QString>
#include <fstream>

namespace bench {

inline long statusKb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toLong();
    return -1;
}

inline long residentKb() { return statusKb("VmRSS"); }
inline long peakKb() { return statusKb("VmHWM"); }

// The peak becomes the memory resident now (Linux: "5" to clear_refs).
inline void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

}  // namespace bench
