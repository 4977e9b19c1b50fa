#include "data/users_admin.h"

#include <QSqlError>
#include <QSqlQuery>

#include "data/Funciones.h"
#include "data/checked_write.h"
#include "data/errors.h"
#include "data/password.h"
#include "data/transaction.h"

namespace qvn {

namespace {

const QString kPasswordColumn = QStringLiteral("\"contraseña\"");

}  // namespace

QString usuariosGrillaSql()
{
    return QStringLiteral("SELECT vendedor_id, usuario, '' AS ") + kPasswordColumn
        + QStringLiteral(", perfil, nomyape, direccion, telefono, activo FROM Usuarios ORDER BY vendedor_id");
}

bool claveEsElUsuario(const QString &usuario, qint64 vendedorId)
{
    if (usuario.isEmpty())
        return false;
    QSqlQuery q = vendedorId != 0
        ? runQuery(QStringLiteral("SELECT ") + kPasswordColumn + QStringLiteral(" FROM Usuarios WHERE vendedor_id = ?"),
                   {vendedorId})
        : runQuery(QStringLiteral("SELECT ") + kPasswordColumn
                       + QStringLiteral(" FROM Usuarios WHERE usuario = ? ORDER BY vendedor_id"),
                   {usuario});
    if (!q.isActive() || !q.next() || q.value(0).isNull())
        return false;
    return verifyPassword(q.value(0).toString(), usuario);
}

UserSave guardoUsuario(const UsuarioAdm &user, qint64 *id)
{
    // Hashing is slow on purpose: done before the write lock is taken.
    const QString hash = hashPassword(user.usuario);
    QString why;
    UserSave outcome = UserSave::Failed;
    qint64 savedId = 0;
    {
        Transaction t;
        if (!t.started()) {
            why = t.errorText();
        } else {
            QSqlQuery find = runQuery(
                QStringLiteral("SELECT vendedor_id FROM Usuarios WHERE usuario = ? ORDER BY vendedor_id"),
                {user.usuario});
            if (!find.isActive()) {
                why = failureOf(find);
            } else {
                savedId = find.next() ? find.value(0).toLongLong() : 0;
                find.finish();
                if (savedId == kDefaultAdministrator)
                    return UserSave::DefaultAdministrator;
                QSqlQuery write = savedId != 0
                    ? runQuery(QStringLiteral("UPDATE Usuarios SET usuario = ?, perfil = ?, nomyape = ?, ")
                                   + kPasswordColumn
                                   + QStringLiteral(" = ?, activo = ?, telefono = ?, direccion = ? "
                                                    "WHERE vendedor_id = ?"),
                               {user.usuario, user.perfil, user.nomyape, hash, user.activo, user.telefono,
                                user.direccion, savedId})
                    : runQuery(QStringLiteral("INSERT INTO Usuarios (usuario, ") + kPasswordColumn
                                   + QStringLiteral(", perfil, nomyape, activo, direccion, telefono) "
                                                    "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                               {user.usuario, hash, user.perfil, user.nomyape, user.activo, user.direccion,
                                user.telefono});
                if (!write.isActive()) {
                    why = failureOf(write);
                } else if (write.numRowsAffected() != 1) {
                    why = QStringLiteral("se esperaba guardar 1 usuario y se guardaron %1.")
                              .arg(write.numRowsAffected());
                } else {
                    if (savedId == 0) {
                        outcome = UserSave::Inserted;
                        savedId = write.lastInsertId().toLongLong();
                    } else {
                        outcome = UserSave::Updated;
                    }
                    if (!t.commit())
                        why = g_db().lastError().text();
                }
            }
        }
    }
    if (!why.isEmpty()) {
        reportError(sqlErrorText(why));
        return UserSave::Failed;
    }
    if (id)
        *id = savedId;
    return outcome;
}

Lookup usuarioConVentas(qint64 vendedorId, QString *error)
{
    QSqlQuery q = runQuery(QStringLiteral("SELECT EXISTS(SELECT 1 FROM ventas WHERE vendedor_id = ?) "
                                          "OR EXISTS(SELECT 1 FROM ventas_historico WHERE vendedor_id = ?)"),
                           {vendedorId, vendedorId});
    if (!q.isActive() || !q.next()) {
        if (error)
            *error = failureOf(q);
        return Lookup::Failed;
    }
    return q.value(0).toInt() != 0 ? Lookup::Found : Lookup::NotFound;
}

UserDelete eliminoUsuario(qint64 vendedorId, QString *error)
{
    if (vendedorId == kDefaultAdministrator)
        return UserDelete::DefaultAdministrator;
    QString why;
    {
        Transaction t;
        if (!t.started()) {
            why = t.errorText();
        } else {
            switch (usuarioConVentas(vendedorId, &why)) {
            case Lookup::Found: return UserDelete::HasSales;
            case Lookup::Failed: break;
            case Lookup::NotFound: {
                QSqlQuery q = runQuery(QStringLiteral("DELETE FROM Usuarios WHERE vendedor_id = ?"), {vendedorId});
                if (!q.isActive())
                    why = failureOf(q);
                else if (q.numRowsAffected() != 1)
                    why = QStringLiteral("no existe el usuario Nro %1.").arg(vendedorId);
                else if (!t.commit())
                    why = g_db().lastError().text();
                break;
            }
            }
        }
    }
    if (error)
        *error = why;
    return why.isEmpty() ? UserDelete::Deleted : UserDelete::Failed;
}

bool cambioClave(const QString &usuario, const QString &nueva)
{
    return execExactly(QStringLiteral("UPDATE Usuarios SET ") + kPasswordColumn + QStringLiteral(" = ? WHERE usuario = ?"),
                       {hashPassword(nueva), usuario}, 1);
}

}  // namespace qvn
