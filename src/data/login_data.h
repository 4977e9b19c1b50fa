#pragma once
// What the login windows ask of the database: the user behind a login name
// (with the typed password checked against the stored hash), the name of
// the user's profile, and the activity log.
#include <QDate>
#include <QString>

namespace qvn {

// Codes of logs_vendedores.tipo.
enum LogCode {
    LOG_LOGIN = 1,
    LOG_CIERRE_CAJA = 2,
    LOG_ANULACION = 3,
    LOG_BORRADO_TOTAL = 4,
    LOG_BORRADO_PRODUCTOS = 5,
    LOG_STOCK_CERO = 6,
    LOG_BORRADO_COMPRA = 7,
    LOG_INTERVENCION_ADMIN = 8,
};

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

// Writes one log row: the day as 'yyyy-MM-dd 00:00:00', the time "hh:mm".
// A failure is shown by EjecutoSQL's error dialog and the result is false.
bool logActivity(qint64 vendedorId, int tipo, double monto, const QDate &day, const QString &hora);
// The same at the current date and time.
bool logActivity(qint64 vendedorId, int tipo, double monto = 0.0);

}  // namespace qvn
