#pragma once
// Moving a shop from its database file to a server database: the file's
// every table and row copied into an empty server database, in one
// transaction, the file left as it was.
#include <QString>

#include "db/errors.h"
#include "db/server/server_database.h"

namespace qvn {

struct MovedRows {
    int tables = 0;
    qint64 rows = 0;
};

// Opens the server database at `address` as the program's connection (an
// empty one gets our schema first) and copies the file at `filePath` into
// it: the server's reference rows are replaced by the file's rows, every
// table in one transaction, and every counter continues after the highest
// number copied (or the file's own counter, when that is higher). The file
// is opened read-only. Refused, with nothing written: a file that is not
// one of our databases, a server database that is not ours or already
// holds sales or products, a table or column of the file the server lacks.
// The program's connection stays open on the server.
Result<MovedRows> moveFileToServer(const QString &filePath, const ServerAddress &address);

}  // namespace qvn
