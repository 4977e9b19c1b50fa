#pragma once
// Whether a database file lies on a network drive (NFS, SMB/CIFS), where
// SQLite's locks do not keep several computers from writing it at once.
#include <QString>
#include <functional>
#include <optional>

namespace qvn {

// The file system type of a path (statfs's f_type), or none when the path
// cannot be read.
using FileSystemTypeReader = std::function<std::optional<qint64>(const QString &path)>;

// True when the file at `path` (or, when it does not exist yet, its
// folder) is on NFS or SMB/CIFS.
bool isOnNetworkDrive(const QString &path);

// Replaces how the file system type is read (a test pretends a path is on
// NFS); an empty reader restores statfs.
void setFileSystemTypeReader(FileSystemTypeReader reader);

}  // namespace qvn
