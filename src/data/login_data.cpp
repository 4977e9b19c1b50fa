#include "data/login_data.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>

#include "data/Funciones.h"
#include "data/password.h"
#include "platform/regional.h"

namespace qvn {

namespace {

QString descriptionOf(const QSqlQuery &q)
{
    return databaseOpen() ? q.lastError().text() : QStringLiteral("No hay una base de datos abierta.");
}

}  // namespace

Lookup findLoginUser(const QString &login, const QString &password, LoginUser *out, QString *error)
{
    if (login.isEmpty())
        return Lookup::NotFound;
    QSqlQuery q = Statement::run(QStringLiteral("SELECT vendedor_id, usuario, \"contraseña\", perfil, nomyape, activo "
                                          "FROM Usuarios WHERE usuario = ? ORDER BY vendedor_id"),
                           {login});
    if (!q.isActive()) {
        if (error)
            *error = descriptionOf(q);
        return Lookup::Failed;
    }
    if (!q.next())
        return Lookup::NotFound;
    LoginUser user;
    user.vendedorId = q.value(0).toLongLong();
    user.usuario = q.value(1).toString();
    const QVariant hash = q.value(2);
    user.passwordMatches = !hash.isNull() && verifyPassword(hash.toString(), password);
    user.perfil = q.value(3).isNull() ? QString() : q.value(3).toString();
    user.nomyape = q.value(4).toString();
    user.activo = q.value(5).toString();
    if (out)
        *out = user;
    return Lookup::Found;
}

Lookup profileNameOf(const QString &login, QString *name, QString *error)
{
    QSqlQuery q = Statement::run(QStringLiteral("SELECT Perfiles.Descripcion FROM Usuarios INNER JOIN Perfiles "
                                          "ON Usuarios.perfil = Perfiles.Perfil_id WHERE Usuarios.usuario = ? "
                                          "ORDER BY Usuarios.vendedor_id"),
                           {login});
    if (!q.isActive()) {
        if (error)
            *error = descriptionOf(q);
        return Lookup::Failed;
    }
    if (!q.next())
        return Lookup::NotFound;
    if (name)
        *name = q.value(0).toString();
    return Lookup::Found;
}

bool isInactive(const QString &activo)
{
    return activo.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0;
}

}  // namespace qvn
