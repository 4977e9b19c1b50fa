#pragma once
// The administrator intervention's login: an active administrator's name and
// password open the administrator's menus in a seller's session, without
// changing the logged user; each intervention is logged for the administrator.
#include "shell/login_form.h"

class QFrame;

class LoginCambio : public LoginForm {
    Q_OBJECT
public:
    explicit LoginCambio(QWidget *parent = nullptr);

    QFrame *Frame1;
    QLabel *Label1;
    QLabel *Label2;

protected:
    void b_aceptar_Click() override;
};
