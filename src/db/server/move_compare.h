#pragma once
// The check after a shop's file was moved to a server database: table by
// table, the number of rows and the sum of every numeric column, in the
// file and on the server.
#include <QList>
#include <QString>
#include <QStringList>

#include "db/errors.h"

namespace qvn {

struct TableAgreement {
    QString table;
    qint64 fileRows = 0;
    qint64 serverRows = 0;
    QStringList differingColumns;   // numeric columns whose sums differ

    bool agrees() const { return fileRows == serverRows && differingColumns.isEmpty(); }
    // "ventas: 3650 filas en el archivo, 3650 en el servidor: coinciden"
    QString describe() const;
};

// Compares the file at `filePath` (opened read-only) with the program's
// open server database, every table the move copies. Whole numbers must
// sum the same; amounts (double precision) the same but for the last
// digits a different order of adding can change.
Result<QList<TableAgreement>> compareFileWithServer(const QString &filePath);

}  // namespace qvn
