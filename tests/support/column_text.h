#pragma once
// The first column of every row of a read, joined by a separator: what
// SQLite's group_concat gives, on either engine (the server has none).
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "data/statement.h"

namespace qvn::test {

inline QString columnText(const QString &sql, const QVariantList &values = {},
                          const QString &separator = QStringLiteral(","))
{
    QStringList out;
    QSqlQuery q = qvn::Statement::run(sql, values);
    while (q.next())
        out << q.value(0).toString();
    return out.join(separator);
}

}  // namespace qvn::test
