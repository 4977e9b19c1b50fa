#pragma once
// The login: checks a user's name and password, makes that user the logged
// user of the session, opens the menus of the user's profile, names the user
// in the main window's title and logs the login.
#include "shell/login_form.h"

// The main window's title prefix after a login in that language ("" unless 1 or 2).
QString loginTitlePrefix(int lang);

class Login : public LoginForm {
    Q_OBJECT
public:
    explicit Login(QWidget *parent = nullptr);

    QLabel *Label1;
    QLabel *Label6;
    QLabel *Label7;
    QLabel *Label8;
    QLabel *Image2;
    QLabel *Image3;
    QLabel *Image4;

    // The main window's title prefix for the current language ("" unless 1 or 2).
    QString titlePrefix() const { return titulo; }

protected:
    void b_aceptar_Click() override;

private:
    void idioma();

    QString titulo;
};
