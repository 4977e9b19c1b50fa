#include "data/legacy_users.h"

#include <QSqlError>
#include <QSqlQuery>

#include "data/Funciones.h"
#include "data/checked_write.h"
#include "data/errors.h"
#include "data/password.h"
#include "data/transaction.h"
#include "data/users_admin.h"

namespace qvn {

LegacySave guardoUsuarioLegacy(const LegacyUserInput &u)
{
    const QString hash = hashPassword(u.password);
    QString why;
    {
        Transaction t;
        if (!t.started())
            why = t.errorText();
        QSqlQuery exists = runQuery(QStringLiteral("SELECT EXISTS(SELECT 1 FROM Usuarios WHERE usuario = ?)"), {u.usuario});
        if (why.isEmpty() && (!exists.isActive() || !exists.next()))
            why = failureOf(exists);
        if (why.isEmpty() && exists.value(0).toInt() != 0)
            return LegacySave::Exists;
        exists.finish();
        // The login takes the next number; the personal data share it.
        if (why.isEmpty()) {
            QSqlQuery login = runQuery(QStringLiteral("INSERT INTO Usuarios (usuario, \"contraseña\", perfil, nomyape, "
                                                      "direccion, telefono, activo) VALUES (?, ?, ?, ?, ?, ?, 'Si')"),
                                       {u.usuario, hash, u.perfil, u.nombre + QLatin1Char(' ') + u.apellido,
                                        u.direccion, u.telefono});
            if (!login.isActive()) {
                why = failureOf(login);
            } else {
                QSqlQuery personal = runQuery(
                    QStringLiteral("INSERT INTO vendedor (vendedor_id, Nombre, Apellido, Direccion, Telefono) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                    {login.lastInsertId(), u.nombre, u.apellido, u.direccion, u.telefono});
                if (!personal.isActive())
                    why = failureOf(personal);
            }
        }
        if (why.isEmpty() && !t.commit())
            why = g_db().lastError().text();
    }
    if (why.isEmpty())
        return LegacySave::Saved;
    reportError(sqlErrorText(why));
    return LegacySave::Failed;
}

LegacyDelete eliminoUsuarioLegacy(const QString &usuario)
{
    QString why;
    {
        Transaction t;
        if (!t.started())
            why = t.errorText();
        QSqlQuery find = runQuery(QStringLiteral("SELECT vendedor_id FROM Usuarios WHERE usuario = ? ORDER BY vendedor_id"),
                                  {usuario});
        if (why.isEmpty() && !find.isActive())
            why = failureOf(find);
        if (why.isEmpty() && !find.next())
            why = QStringLiteral("no existe el usuario ") + usuario;
        const qint64 id = why.isEmpty() ? find.value(0).toLongLong() : 0;
        find.finish();
        if (why.isEmpty() && id == kDefaultAdministrator)
            return LegacyDelete::DefaultAdministrator;
        if (why.isEmpty())
            why = runEach({QStringLiteral("DELETE FROM vendedor WHERE vendedor_id = ?"),
                           QStringLiteral("DELETE FROM Usuarios WHERE vendedor_id = ?")},
                          {id});
        if (why.isEmpty() && !t.commit())
            why = g_db().lastError().text();
    }
    if (why.isEmpty())
        return LegacyDelete::Deleted;
    reportError(sqlErrorText(why));
    return LegacyDelete::Failed;
}

}  // namespace qvn
