#pragma once
// The bundled schema of a new database and the marks of one of ours, shared
// by the file's and the server's delivery and opening.
#include <QString>
#include <QStringList>

class QSqlQuery;

namespace qvn {

// The schema and reference rows, as written for the file.
QString bundledSchema();

// The statements of a schema text, one per entry, comments left out.
QStringList schemaStatements(const QString &schema);

// The schema's one-line "CREATE INDEX IF NOT EXISTS" statements: indexes
// that came after a database may have been delivered, made on every open.
QStringList laterIndexStatements(const QString &schema);

// Reads that a database holds our tables with (at least) our columns; one
// that fails any of them is someone else's.
QStringList ourTableProbes();

// The administrator's first password, the one the set-up notice names.
QString firstAdminPassword();

// Fills a new database through `q`: runs its statements (the schema's, and
// any after them) in order, then gives the administrator his first
// password. False at the first that fails, whose error `q` keeps.
bool deliverSchema(QSqlQuery &q, const QStringList &statements);

}  // namespace qvn
