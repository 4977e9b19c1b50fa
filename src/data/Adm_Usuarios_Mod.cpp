/*
 * Runs a statement the caller built, with its values bound, and reduces the result to a yes/no or
 * to one number. Failures carry the database's reason from failureOf. It also returns the fixed
 * list of user types.
 */
#include "data/Adm_Usuarios_Mod.h"

#include <QSqlQuery>

#include "data/Funciones.h"
#include "db/statement.h"

namespace qvn::data {

qvn::Result<bool> ExisteRegistro(const QString &sql, const QVariantList &values)
{
    QSqlQuery q = qvn::Statement::run(sql, values);
    if (!q.isActive())
        return qvn::Result<bool>::failed(qvn::failureOf(q));
    return q.next();
}

qvn::Result<qint64> DevuelvoId(const QString &sql, const QVariantList &values)
{
    QSqlQuery q = qvn::Statement::run(sql, values);
    if (!q.isActive())
        return qvn::Result<qint64>::failed(qvn::failureOf(q));
    // No row and a Null value both give 0; for example, max() over an empty table returns one Null
    // row, so the result is 0.
    if (!q.next() || q.value(0).isNull())
        return qint64(0);
    return q.value(0).toLongLong();
}

}  // namespace qvn::data

qvn::ChoiceList CargoTipoUsuario()
{
    qvn::ChoiceList list;
    list.entries = {QStringLiteral("Administrador"), QStringLiteral("Usuario")};
    return list;
}
