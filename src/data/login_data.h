#pragma once
// What the login windows ask of the database: the user behind a login name
// (with the typed password checked against the stored hash), the name of
// the user's profile.
#include <QDate>
#include <QString>
#include <optional>

#include "data/activity_log.h"
#include "db/errors.h"

namespace qvn {

struct LoginUser {
    qint64 vendedorId = 0;
    QString usuario;
    QString perfil;          // profile code as text ("1", "2"); "" when Null
    QString nomyape;
    QString activo;
    bool passwordMatches = false;
};

// The first user (by number) whose login name equals `login`, ignoring case;
// nothing when there is none (an empty name is no user). The failure carries
// the database's reason.
Result<std::optional<LoginUser>> findLoginUser(const QString &login, const QString &password);

// The profile name (Perfiles.Descripcion) of the user with that login name;
// nothing when there is none.
Result<std::optional<QString>> profileNameOf(const QString &login);

// The users' active flag (Usuarios.activo), read in any letter case, as the
// database compares it: "Si" active, "No" inactive, any other value (Null,
// empty) neither. The login refuses only an inactive user; the user window
// ticks only an active one.
enum class ActiveFlag { Active, Inactive, Unset };
ActiveFlag activeFlag(const QString &activo);

}  // namespace qvn
