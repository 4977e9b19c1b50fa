#pragma once
// What the two login windows share: the user, password and user-type boxes,
// the accept and exit buttons, the joke picture, Enter moving from the user
// box to the password box and accepting from there, the profile name shown
// when the user box is left, and the first checks of an accept (the user
// exists, the password matches).
#include <QDialog>

#include "data/login_data.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

class LoginForm : public QDialog {
    Q_OBJECT
public:
    QLabel *Label3;
    QLabel *Label4;
    QLabel *Label5;
    QLineEdit *t_usu;
    QLineEdit *t_pass;
    QLineEdit *t_tipo;
    QPushButton *b_aceptar;
    QPushButton *salir;
    QLabel *Image1;

protected:
    LoginForm(const QString &name, const QString &title, QWidget *parent);

    // The accept of the window (b_aceptar, or Enter in the password box while
    // the database is open).
    virtual void b_aceptar_Click() = 0;

    // The boxes with their labels, and the two buttons, for the window's layout.
    QGridLayout *boxesLayout() const { return m_boxes; }
    QLayout *buttonsLayout() const { return m_buttons; }
    // A picture that can be clicked.
    QLabel *picture(const char *name, int standardPixmap);

    // Looks up the typed user and checks the password: on an unknown user or
    // a wrong password shows the message, empties the boxes, puts the focus
    // in the user box and returns false; a failed query is reported too.
    bool userAndPassword(qvn::LoginUser *user);

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void t_usu_LostFocus();
    void Image1_Click();
    void clearBoxes();

    QGridLayout *m_boxes;
    QLayout *m_buttons;
};
