#pragma once
// What the login windows ask of the database: the user behind a login name
// (with the typed password checked against the stored hash), the name of
// the user's profile.
#include <QDate>
#include <QString>

#include "data/activity_log.h"

namespace qvn {

enum class Lookup { Found, NotFound, Failed };

struct LoginUser {
    qint64 vendedorId = 0;
    QString usuario;
    QString perfil;          // profile code as text ("1", "2"); "" when Null
    QString nomyape;
    QString activo;
    bool passwordMatches = false;
};

// The first user (by number) whose login name equals `login`, ignoring case.
// An empty name is no user. On Failed, `error` receives the description.
Lookup findLoginUser(const QString &login, const QString &password, LoginUser *out, QString *error = nullptr);

// The profile name (Perfiles.Descripcion) of the user with that login name.
Lookup profileNameOf(const QString &login, QString *name, QString *error = nullptr);

// True when an activo value means "inactive".
bool isInactive(const QString &activo);

}  // namespace qvn
