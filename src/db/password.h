#pragma once
// Password hashing (libsodium Argon2id). Only hashes are ever stored.
#include <QString>

namespace qvn {

QString hashPassword(const QString &password);
bool verifyPassword(const QString &storedHash, const QString &password);

}  // namespace qvn
