/*
 * Creates folders (0700, through Qt) and files (0600, through POSIX open()) that only their owner
 * can use.
 */
#include "platform/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qvn {

bool makePrivateFolder(const QString &folder)
{
    QStringList missing;
    // Walks up from the absolute path and gathers each missing folder, outermost first, until one
    // exists or the root is reached; with only /a present, /a/b/c gives /a/b and then /a/b/c.
    for (QString current = QDir::cleanPath(QFileInfo(folder).absoluteFilePath()); !QFileInfo::exists(current);
         current = QFileInfo(current).absolutePath()) {
        missing.prepend(current);
        if (QFileInfo(current).isRoot())
            break;
    }
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    for (const QString &f : std::as_const(missing)) {
        // A folder that already exists when mkdir fails still counts as made.
        if (!QDir().mkdir(f, ownerOnly) && !QFileInfo(f).isDir())
            return false;
    }
    return true;
}

bool createPrivateFile(const QString &file, QString *failure)
{
    // O_EXCL makes the call fail when the file already exists.
    const int fd = ::open(QFile::encodeName(file).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd < 0) {
        if (failure)
            *failure = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    ::close(fd);
    return true;
}

}  // namespace qvn
