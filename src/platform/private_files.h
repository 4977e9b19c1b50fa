#pragma once
// Files and folders for their owner's eyes only: the database, the settings
// store and the printed PDF files hold the shop's figures.
#include <QString>

namespace qvn {

// Creates the folder and every missing folder above it, each open to its
// owner only (0700). Folders that exist keep their mode.
bool makePrivateFolder(const QString &folder);

// Creates an empty file that only its owner can read and write (0600); false
// with the system's words when it cannot, or when the file exists.
bool createPrivateFile(const QString &file, QString *failure);

}  // namespace qvn
