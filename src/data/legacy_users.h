#pragma once
// The older user window's writes: a user's personal data in `vendedor` and
// the login in `Usuarios`, under one number, in one transaction. Profile
// codes are that window's own (1 Administrador, 2 Super Usuario, 3 Usuario).
#include <QString>

#include "db/errors.h"

namespace qvn {

struct LegacyUserInput {
    QString nombre;
    QString apellido;
    QString direccion;
    QString telefono;
    QString usuario;
    QString password;
    int perfil = 0;
};

// A user's personal data as the older window keeps them in `vendedor`.
struct LegacyPersonal {
    QString nombre;
    QString apellido;
    QString direccion;
    QString telefono;
};

// The personal data kept for the user with that login name (empty texts
// when none are kept). A failure carries the message to show.
Result<LegacyPersonal> leoDatosPersonales(const QString &usuario);

enum class LegacySave { Saved, Exists, Failed };

// Adds a new user; a login name already taken (case ignored) is refused,
// and so is a profile other than 1 or 2 (see isKnownProfile).
// A failure (value Failed) carries the message to show.
Result<LegacySave> guardoUsuarioLegacy(const LegacyUserInput &user);

enum class LegacyDelete { Deleted, DefaultAdministrator, Failed };

// Deletes the user with that login name and their personal data. The
// default administrator is never deleted (nothing shown: the window says
// why). A failure (value Failed) carries the message to show.
Result<LegacyDelete> eliminoUsuarioLegacy(const QString &usuario);

}  // namespace qvn
