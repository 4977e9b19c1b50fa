#pragma once
// Statements prepared once on the open connection and reused: preparing a
// statement costs several times what running a simple look-up does. The
// cache forgets every statement when the connection closes.
#include <QSqlQuery>
#include <QString>

namespace qvn {

// The statement `sql` prepared on the open connection (forward only), or
// nullptr when it cannot be prepared (no database, a refused statement);
// *error then says why. Bind its values by position, run it, and call
// finish() once its rows are read, so that it holds no read open.
QSqlQuery *preparedQuery(const QString &sql, QString *error = nullptr);

// Forgets every prepared statement (the connection is closing).
void forgetPreparedQueries();

}  // namespace qvn
