#include "data/Adm_Usuarios_Mod.h"

#include <QSqlError>
#include <QSqlQuery>

#include "data/Funciones.h"
#include "data/errors.h"

namespace {

// Runs the caller's query; on failure fills `error` or shows the message.
bool runChecked(QSqlQuery &q, const QString &procedure, QString *error)
{
    if (q.isActive())
        return true;
    const QString description = qvn::databaseOpen() ? q.lastError().text()
                                                    : QStringLiteral("No hay una base de datos abierta.");
    if (error)
        *error = description;
    else
        qvn::reportError(qvn::functionErrorText(procedure, description));
    return false;
}

}  // namespace

bool ExisteRegistro(const QString &sql, const QVariantList &values, QString *error)
{
    QSqlQuery q = qvn::runQuery(sql, values);
    if (!runChecked(q, QStringLiteral("ExisteRegistro"), error))
        return false;
    if (error)
        error->clear();
    return q.next();
}

qint64 DevuelvoId(const QString &sql, const QVariantList &values, QString *error)
{
    QSqlQuery q = qvn::runQuery(sql, values);
    if (!runChecked(q, QStringLiteral("DevuelvoId"), error))
        return 0;
    if (error)
        error->clear();
    if (!q.next() || q.value(0).isNull())
        return 0;
    return q.value(0).toLongLong();
}

qvn::ChoiceList CargoTipoUsuario()
{
    qvn::ChoiceList list;
    list.entries = {QStringLiteral("Administrador"), QStringLiteral("Usuario")};
    return list;
}
