/*
 * Builds the SQL behind the user windows for the Usuarios table: the grid query, a check of
 * whether a stored password still matches the login name, saving a user by login name, deleting a
 * user who has no sales, and storing a new password hash. Save and delete each run their look-up
 * and their write inside one Transaction::run, so the decision and the change happen together and
 * any failure between them rolls both back. Every statement splices the quoted password column
 * name held in kPasswordColumn.
 */
#include "data/users_admin.h"

#include <QSqlQuery>

#include "data/Funciones.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "db/password.h"

namespace qvn {

namespace {

// The column name is written as a quoted identifier, and every statement in this file builds on
// this one constant.
const QString kPasswordColumn = QStringLiteral("\"contraseña\"");

}  // namespace

QString usuariosGrillaSql()
{
    // An empty text stands in for the stored hash, so the hash never reaches the grid while the
    // column keeps its place in the table's column order.
    return QStringLiteral("SELECT vendedor_id, usuario, '' AS ") + kPasswordColumn
        + QStringLiteral(", perfil, nomyape, direccion, telefono, activo FROM Usuarios ORDER BY vendedor_id");
}

bool claveEsElUsuario(const QString &usuario, qint64 vendedorId)
{
    if (usuario.isEmpty())
        return false;
    // With a number the row is found directly; without one the login name decides, and the
    // lowest-numbered match is the one read.
    QSqlQuery q = vendedorId != 0
        ? Statement::run(QStringLiteral("SELECT ") + kPasswordColumn + QStringLiteral(" FROM Usuarios WHERE vendedor_id = ?"),
                   {vendedorId})
        : Statement::run(QStringLiteral("SELECT ") + kPasswordColumn
                       + QStringLiteral(" FROM Usuarios WHERE usuario = ? ORDER BY vendedor_id"),
                   {usuario});
    // A failed query, no row or a NULL hash all give false, so a failure never counts as a match.
    if (!q.isActive() || !q.next() || q.value(0).isNull())
        return false;
    // The login name itself is checked as the password against the stored hash.
    return verifyPassword(q.value(0).toString(), usuario);
}

bool isKnownProfile(int perfil)
{
    return perfil == 1 || perfil == 2;
}

QString unknownProfileText(int perfil)
{
    return QStringLiteral("El perfil %1 no existe: un usuario es Administrador (1) o Usuario (2). "
                          "No se guardo el usuario.")
        .arg(perfil);
}

Result<UserSave> guardoUsuario(const UsuarioAdm &user, qint64 *id)
{
    if (!isKnownProfile(user.perfil))
        return Result<UserSave>::failed(unknownProfileText(user.perfil), UserSave::Failed);
    // Hashing is slow on purpose: done before the write lock is taken.
    const QString hash = hashPassword(user.usuario);
    // Stays Failed unless the work reaches one of its finishing branches.
    UserSave outcome = UserSave::Failed;
    qint64 savedId = 0;
    const QString why = Transaction::run([&]() -> QString {
        QSqlQuery find = Statement::run(
            QStringLiteral("SELECT vendedor_id FROM Usuarios WHERE usuario = ? ORDER BY vendedor_id"), {user.usuario});
        if (!find.isActive())
            return failureOf(find);
        // The lowest-numbered user with that login name is updated; 0 stands for no match and
        // leads to an insert.
        savedId = find.next() ? find.value(0).toLongLong() : 0;
        // Ends the look-up before the write runs in the same transaction.
        find.finish();
        // Returns "" with nothing written, so the commit carries no change and only the outcome
        // reports the default administrator.
        if (savedId == kDefaultAdministrator) {
            outcome = UserSave::DefaultAdministrator;
            return QString();
        }
        QSqlQuery write = savedId != 0
            ? Statement::run(QStringLiteral("UPDATE Usuarios SET usuario = ?, perfil = ?, nomyape = ?, ") + kPasswordColumn
                           + QStringLiteral(" = ?, activo = ?, telefono = ?, direccion = ? WHERE vendedor_id = ?"),
                       {user.usuario, user.perfil, user.nomyape, hash, user.activo, user.telefono, user.direccion,
                        savedId})
            : Statement::run(QStringLiteral("INSERT INTO Usuarios (usuario, ") + kPasswordColumn
                           + QStringLiteral(", perfil, nomyape, activo, direccion, telefono) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                       {user.usuario, hash, user.perfil, user.nomyape, user.activo, user.direccion, user.telefono});
        if (!write.isActive())
            return failureOf(write);
        // Any count other than one, such as 0 rows updated, returns a text, so the whole
        // transaction is rolled back.
        if (write.numRowsAffected() != 1)
            return QStringLiteral("se esperaba guardar 1 usuario y se guardaron %1.").arg(write.numRowsAffected());
        if (savedId == 0) {
            outcome = UserSave::Inserted;
            // Read right after the insert, inside the same transaction.
            savedId = write.lastInsertId().toLongLong();
        } else {
            outcome = UserSave::Updated;
        }
        return QString();
    }).failure;
    if (!why.isEmpty())
        return Result<UserSave>::failed(sqlErrorText(why), UserSave::Failed);
    // The caller's id is written only on success and is left alone for the default administrator.
    if (id && outcome != UserSave::DefaultAdministrator)
        *id = savedId;
    return outcome;
}

Result<bool> usuarioConVentas(qint64 vendedorId)
{
    QSqlQuery q = Statement::run(QStringLiteral("SELECT EXISTS(SELECT 1 FROM ventas WHERE vendedor_id = ?) "
                                          "OR EXISTS(SELECT 1 FROM ventas_historico WHERE vendedor_id = ?)"),
                           {vendedorId, vendedorId});
    // A query that returns no row counts as a failure, not as "no sales".
    if (!q.isActive() || !q.next())
        return Result<bool>::failed(failureOf(q));
    return q.value(0).toInt() != 0;
}

Result<UserDelete> eliminoUsuario(qint64 vendedorId)
{
    // Refused before any transaction begins.
    if (vendedorId == kDefaultAdministrator)
        return UserDelete::DefaultAdministrator;
    bool hasSales = false;
    const QString why = Transaction::run([&]() -> QString {
        const Result<bool> sales = usuarioConVentas(vendedorId);
        if (!sales)
            return sales.failure;
        // A user with sales is kept: returning "" commits nothing, and HasSales is reported.
        if (*sales) {
            hasSales = true;
            return QString();
        }
        QSqlQuery q = Statement::run(QStringLiteral("DELETE FROM Usuarios WHERE vendedor_id = ?"), {vendedorId});
        if (!q.isActive())
            return failureOf(q);
        // Zero rows deleted means there was no such user; the text rolls the transaction back.
        if (q.numRowsAffected() != 1)
            return QStringLiteral("no existe el usuario Nro %1.").arg(vendedorId);
        return QString();
    }).failure;
    // The text is returned as it is, without sqlErrorText, for the caller's own wording.
    if (!why.isEmpty())
        return Result<UserDelete>::failed(why, UserDelete::Failed);
    return hasSales ? UserDelete::HasSales : UserDelete::Deleted;
}

Done cambioClave(const QString &usuario, const QString &nueva)
{
    // The new password is hashed before it is bound, and the user is matched by login name.
    return asSqlError(Statement(QStringLiteral("UPDATE Usuarios SET ") + kPasswordColumn
                                      + QStringLiteral(" = ? WHERE usuario = ?"),
                                  {hashPassword(nueva), usuario}).runExactly(1));
}

}  // namespace qvn
