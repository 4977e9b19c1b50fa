#pragma once
// What the user windows ask of the database: the users' list, saving and
// deleting a user, and changing a password. Passwords are stored only as
// hashes; no procedure here returns one.
//
// Procedures that write return a Result whose failure carries the message to
// show (the window shows it); a write lands whole or not at all.
#include <QString>

#include "data/login_data.h"

#include "db/errors.h"

namespace qvn {

// The number of the default administrator, whom the user windows never
// change or delete.
inline constexpr qint64 kDefaultAdministrator = 1;

// The profiles a user can have: 1 the administrator, 2 the seller. The
// procedures that store a user refuse any other, with this text.
bool isKnownProfile(int perfil);
QString unknownProfileText(int perfil);

// The user record of the user administration: the user last chosen in the
// grid or last saved. It outlives the window.
struct UsuarioAdm {
    qint64 vendedor_id = 0;
    QString usuario;
    QString nomyape;
    qint16 perfil = 0;
    QString tipo;       // caption of the profile ("Administrador", "Usuario")
    QString activo;     // "Si" / "No"
    QString telefono;
    QString direccion;
};

// The user grid's query: every user by number, in the table's column order;
// the password column is there but always empty.
QString usuariosGrillaSql();

// True when the stored password of the user is still the login name (as
// after a save in the user administration). The user is found by number
// when `vendedorId` is not 0, else by login name (case ignored). False when
// there is no such user or the look-up fails.
bool claveEsElUsuario(const QString &usuario, qint64 vendedorId = 0);

enum class UserSave { Inserted, Updated, DefaultAdministrator, Failed };

// Saves the user by login name (case ignored): the user who has that name is
// updated, otherwise a new user is inserted. The password becomes the login
// name. The default administrator is never touched. `id` receives the saved
// user's number. A profile other than 1 or 2 is refused (a failure).
Result<UserSave> guardoUsuario(const UsuarioAdm &user, qint64 *id = nullptr);

// Whether the user has sales, open or archived (those keep a user); the
// failure carries the description, and nothing is shown.
Result<bool> usuarioConVentas(qint64 vendedorId);

enum class UserDelete { Deleted, DefaultAdministrator, HasSales, Failed };

// Deletes the user when they have no sales. The failure (value Failed)
// carries the description, not shown: the caller has its own wording.
Result<UserDelete> eliminoUsuario(qint64 vendedorId);

// Stores a new password for the user with that login name. True only when
// exactly that user changed (a user deleted meanwhile is a failure).
Done cambioClave(const QString &usuario, const QString &nueva);

}  // namespace qvn
