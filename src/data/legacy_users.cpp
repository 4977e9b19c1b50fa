/*
 * Reads and writes users for the older user window across `Usuarios`, which holds the login, and
 * `vendedor`, which holds the personal data, the two linked by `vendedor_id`. Each write runs
 * inside `Transaction::run` with a lambda that returns an empty string on success or the failure
 * text. That text is then turned into a failed Result through `sqlErrorText`. When several users
 * have the same login name, each lookup takes the one with the lowest `vendedor_id`.
 */
#include "data/legacy_users.h"

#include <QSqlQuery>

#include "data/Funciones.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "db/password.h"
#include "data/users_admin.h"

namespace qvn {

// No matching row is no failure: the result is a LegacyPersonal with empty texts.
Result<LegacyPersonal> leoDatosPersonales(const QString &usuario)
{
    QSqlQuery q = Statement::run(QStringLiteral("SELECT v.Nombre, v.Apellido, v.Direccion, v.Telefono FROM Usuarios u "
                                          "JOIN vendedor v ON v.vendedor_id = u.vendedor_id WHERE u.usuario = ? "
                                          "ORDER BY u.vendedor_id LIMIT 1"),
                           {usuario});
    if (!q.isActive())
        return Result<LegacyPersonal>::failed(sqlErrorText(failureOf(q)));
    return q.next() ? LegacyPersonal{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                     q.value(3).toString()}
                    : LegacyPersonal{};
}

Result<LegacySave> guardoUsuarioLegacy(const LegacyUserInput &u)
{
    // The profile is checked before anything is hashed or a transaction is begun.
    if (!isKnownProfile(u.perfil))
        return Result<LegacySave>::failed(unknownProfileText(u.perfil), LegacySave::Failed);
    const QString hash = hashPassword(u.password);
    bool taken = false;
    const QString why = Transaction::run([&]() -> QString {
        QSqlQuery exists = Statement::run(QStringLiteral("SELECT EXISTS(SELECT 1 FROM Usuarios WHERE usuario = ?)"),
                                    {u.usuario});
        if (!exists.isActive() || !exists.next())
            return failureOf(exists);
        // A taken name ends the lambda with no failure and nothing inserted; the result is then
        // Exists, not Failed.
        taken = exists.value(0).toInt() != 0;
        if (taken)
            return QString();
        // The read statement's results are let go before the inserts run.
        exists.finish();
        // The login takes the next number; the personal data share it.
        QSqlQuery login = Statement::run(QStringLiteral("INSERT INTO Usuarios (usuario, \"contraseña\", perfil, nomyape, "
                                                  "direccion, telefono, activo) VALUES (?, ?, ?, ?, ?, ?, 'Si')"),
                                   {u.usuario, hash, u.perfil, u.nombre + QLatin1Char(' ') + u.apellido,
                                    u.direccion, u.telefono});
        if (!login.isActive())
            return failureOf(login);
        QSqlQuery personal = Statement::run(QStringLiteral("INSERT INTO vendedor (vendedor_id, Nombre, Apellido, "
                                                     "Direccion, Telefono) VALUES (?, ?, ?, ?, ?)"),
                                      {login.lastInsertId(), u.nombre, u.apellido, u.direccion, u.telefono});
        // A failed second insert returns its failure text from the lambda, so the login insert and
        // this one share one transaction outcome.
        return personal.isActive() ? QString() : failureOf(personal);
    }).failure;
    if (!why.isEmpty())
        return Result<LegacySave>::failed(sqlErrorText(why), LegacySave::Failed);
    return taken ? LegacySave::Exists : LegacySave::Saved;
}

Result<LegacyDelete> eliminoUsuarioLegacy(const QString &usuario)
{
    bool administrator = false;
    const QString why = Transaction::run([&]() -> QString {
        QSqlQuery find = Statement::run(
            QStringLiteral("SELECT vendedor_id FROM Usuarios WHERE usuario = ? ORDER BY vendedor_id"), {usuario});
        if (!find.isActive())
            return failureOf(find);
        // An unknown login name is reported as a failure, so the result is Failed with that text,
        // not a separate outcome.
        if (!find.next())
            return QStringLiteral("no existe el usuario ") + usuario;
        const qint64 id = find.value(0).toLongLong();
        find.finish();
        // The default administrator ends the lambda with no failure and nothing deleted, giving
        // DefaultAdministrator.
        administrator = id == kDefaultAdministrator;
        if (administrator)
            return QString();
        // Both deletes are bound to the same id; the second removes every `Usuarios` row that has
        // that number, not only the one found.
        return Statement::runEach({QStringLiteral("DELETE FROM vendedor WHERE vendedor_id = ?"),
                        QStringLiteral("DELETE FROM Usuarios WHERE vendedor_id = ?")},
                       {id});
    }).failure;
    if (!why.isEmpty())
        return Result<LegacyDelete>::failed(sqlErrorText(why), LegacyDelete::Failed);
    return administrator ? LegacyDelete::DefaultAdministrator : LegacyDelete::Deleted;
}

}  // namespace qvn
