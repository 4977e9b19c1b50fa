#pragma once
// The session state of a run: who is logged in, the copies of the settings
// row and the flags the windows share. The main window owns one (its
// member); windows reach it through session(). Data code never reads it:
// a data function takes what it needs of it from its caller.
#include <QDate>
#include <QString>

namespace qvn {

struct SessionState {
    bool CONECTED_BD = false;
    QString usuario_id;     // the logged user's vendedor_id
    QString usuario;        // login name
    QString usu_nom;        // full name
    QString usu_hs;         // login time "hh:mm"
    QDate usu_fe;           // login date
    QString perfil;         // "1" administrator, "2" seller
    qint16 imp_ticket = 0;
    qint16 imp_ticket_def = 0;
    qint16 conf_desc = 0;
    qint16 imp_desc = 0;
    qint16 lang = 0;
    qint16 c_caja = 0;
    bool dravelOpen = false;
    qint16 cant_por = 0;
};

// The state of the running session: the main window's when it exists,
// otherwise a standalone one (data code used without windows).
SessionState &session();
void setSessionOwner(SessionState *owner);

}  // namespace qvn
