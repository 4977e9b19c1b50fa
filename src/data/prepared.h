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

// One statement kept by the code that runs it often: the cache is searched
// again only after it has forgotten its statements, so that a repeated run
// costs no look-up of the connection or of the statement's text.
class PreparedStatement {
public:
    explicit PreparedStatement(QString sql)
        : m_sql(std::move(sql))
    {
    }
    // As preparedQuery(sql, error).
    QSqlQuery *get(QString *error = nullptr);

private:
    QString m_sql;
    QSqlQuery *m_query = nullptr;
    quint64 m_generation = 0;
};

}  // namespace qvn
