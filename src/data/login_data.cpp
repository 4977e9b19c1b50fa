/*
 * Read-only lookups for the login windows: the user row behind a login name, with the typed
 * password checked against the stored hash, the profile description through a join with
 * `Perfiles`, and the mapping of `activo` text to a three-way flag. Failures carry the raw
 * `failureOf` text, without `sqlErrorText`.
 */
#include "data/login_data.h"

#include <QDateTime>
#include <QSqlQuery>

#include "data/Funciones.h"
#include "db/password.h"
#include "platform/regional.h"

namespace qvn {

Result<std::optional<LoginUser>> findLoginUser(const QString &login, const QString &password)
{
    // An empty login returns "no user" without touching the database.
    if (login.isEmpty())
        return std::optional<LoginUser>();
    QSqlQuery q = Statement::run(QStringLiteral("SELECT vendedor_id, usuario, \"contraseña\", perfil, nomyape, activo "
                                          "FROM Usuarios WHERE usuario = ? ORDER BY vendedor_id"),
                           {login});
    if (!q.isActive())
        return Result<std::optional<LoginUser>>::failed(failureOf(q));
    // Only the first row, by `vendedor_id`, is read.
    if (!q.next())
        return std::optional<LoginUser>();
    LoginUser user;
    user.vendedorId = q.value(0).toLongLong();
    user.usuario = q.value(1).toString();
    const QVariant hash = q.value(2);
    // A Null hash never matches, and `verifyPassword` is not called for it.
    user.passwordMatches = !hash.isNull() && verifyPassword(hash.toString(), password);
    user.perfil = q.value(3).isNull() ? QString() : q.value(3).toString();
    user.nomyape = q.value(4).toString();
    user.activo = q.value(5).toString();
    return std::optional(user);
}

Result<std::optional<QString>> profileNameOf(const QString &login)
{
    QSqlQuery q = Statement::run(QStringLiteral("SELECT Perfiles.Descripcion FROM Usuarios INNER JOIN Perfiles "
                                          "ON Usuarios.perfil = Perfiles.Perfil_id WHERE Usuarios.usuario = ? "
                                          "ORDER BY Usuarios.vendedor_id"),
                           {login});
    if (!q.isActive())
        return Result<std::optional<QString>>::failed(failureOf(q));
    if (!q.next())
        return std::optional<QString>();
    return std::optional(q.value(0).toString());
}

// "SI" or "si" gives Active, "NO" gives Inactive, and "" or "x" gives Unset.
ActiveFlag activeFlag(const QString &activo)
{
    if (activo.compare(QLatin1String("Si"), Qt::CaseInsensitive) == 0)
        return ActiveFlag::Active;
    if (activo.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0)
        return ActiveFlag::Inactive;
    return ActiveFlag::Unset;
}

}  // namespace qvn
