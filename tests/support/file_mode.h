#pragma once
// The permission bits of files and folders, and the umask they are made
// under, as a user's shell shows and sets them.
#include <QFile>
#include <QString>
#include <sys/stat.h>

namespace qvn::test {

// The permission bits of a file or folder, as `stat` shows them ("0600");
// "missing" when there is none.
inline QString modeOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("missing");
    return QString::number(st.st_mode & 07777, 8).rightJustified(4, QLatin1Char('0'));
}

// Sets the umask for the life of a test.
class Umask {
public:
    explicit Umask(mode_t mask) : m_before(::umask(mask)) {}
    ~Umask() { ::umask(m_before); }

private:
    mode_t m_before;
};

}  // namespace qvn::test
