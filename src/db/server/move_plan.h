#pragma once
// What moving a shop's file to a server database copies: the file opened
// read-only, and for each of its tables the server table and columns its
// rows go to.
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

#include "db/errors.h"

namespace qvn {

// The shop's file opened for reading only (nothing of it is written), on a
// connection of its own that goes with this object.
class ReadOnlyShopFile {
public:
    explicit ReadOnlyShopFile(QString path);
    ~ReadOnlyShopFile();
    ReadOnlyShopFile(const ReadOnlyShopFile &) = delete;
    ReadOnlyShopFile &operator=(const ReadOnlyShopFile &) = delete;

    // Opens it and checks it is one of our databases; the failure names
    // the file.
    Done open();
    QSqlDatabase database() const;

private:
    QString m_path;
    QString m_connection;
};

struct MovedColumn {
    QString file;      // as the file spells it ("rowid" for the file's row number)
    QString server;    // as the server spells it
    bool numeric = false;
    bool integer = false;   // numeric and whole (its sum compares exactly)
};

struct MovedTable {
    QString file;
    QString server;
    QList<MovedColumn> columns;
};

// Every table of the file that holds the shop's data (the file's own search
// index is left out: the server does not keep one), matched with the
// server's tables, in the file's order of names. A table or column of the
// file that the server lacks is a failure naming it: nothing of the file
// would be left behind.
Result<QList<MovedTable>> planMove(const QSqlDatabase &file, const QSqlDatabase &server);

// Why a statement or a connection of the move failed, in the program's
// wording of a database's reason (the server's words, or the driver's when
// it gave none); never empty.
QString moveFailure(const QSqlError &error);

}  // namespace qvn
