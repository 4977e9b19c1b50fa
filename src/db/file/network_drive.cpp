#include "db/file/network_drive.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <sys/vfs.h>

namespace qvn {

namespace {

// statfs's f_type of the network file systems (linux/magic.h).
constexpr qint64 kNetworkTypes[] = {
    0x6969,       // NFS
    0x517B,       // SMB
    0xFF534D42,   // CIFS
    0xFE534D42,   // SMB2
};

std::optional<qint64> statfsType(const QString &path)
{
    struct statfs info {};
    if (statfs(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    // f_type is signed on some architectures: the magic numbers are 32 bits.
    return qint64(quint32(info.f_type));
}

FileSystemTypeReader &reader()
{
    static FileSystemTypeReader r;
    return r;
}

}  // namespace

bool isOnNetworkDrive(const QString &path)
{
    if (path.trimmed().isEmpty())
        return false;
    const auto read = [](const QString &p) { return reader() ? reader()(p) : statfsType(p); };
    std::optional<qint64> type = read(path);
    if (!type)
        type = read(QFileInfo(path).absolutePath());
    if (!type)
        return false;
    return std::find(std::begin(kNetworkTypes), std::end(kNetworkTypes), *type) != std::end(kNetworkTypes);
}

void setFileSystemTypeReader(FileSystemTypeReader r)
{
    reader() = std::move(r);
}

}  // namespace qvn
