#pragma once
// The user administration: the list of users, and a user's login name, full
// name, profile, address, telephone and active flag created, changed or
// deleted. Every save sets the user's password to the login name; the user
// then chooses their own in the password change. The default administrator
// is never changed or deleted here. Passwords are never shown: the password
// box shows the login name only while it still is the password.
#include <QDialog>

#include "data/users_admin.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSqlQueryModel;
class QTableView;

class Adm_Usuarios : public QDialog {
    Q_OBJECT
public:
    explicit Adm_Usuarios(QWidget *parent = nullptr);

    // The user last chosen in the grid or last saved; kept between openings.
    static qvn::UsuarioAdm &g_usuario_adm();

    // Reloads the grid; no row is chosen afterwards.
    void actualizo_Grilla();

    QLineEdit *t_nro_usu;
    QLineEdit *t_nom_usu;
    QLineEdit *t_nombres;
    QComboBox *c_tipo;
    QLineEdit *t_dir;
    QLineEdit *t_tel;
    QCheckBox *chk_uso;
    QLineEdit *t_clave;
    QPushButton *b_nuevo;
    QPushButton *b_guardar;
    QPushButton *b_eliminar;
    QPushButton *b_password;
    QPushButton *lvButtons_H1;
    QPushButton *b_salir;
    QGroupBox *Frame1;
    QGroupBox *Frame2;
    QLabel *Label9;
    QTableView *Grilla;

    void b_nuevo_Click();
    void b_guardar_Click();
    void b_eliminar_Click();
    void b_password_Click();

private:
    void Grilla_RowColChange(int row);
    void LeoDatosUsuario();
    void MuestroDatosUsuario();
    void LimpioCampos();
    void idioma();
    // Shows the login name in clear, or the fixed mask when the password differs.
    void muestroClave(bool esElUsuario, const QString &usuario);

    QSqlQueryModel *m_model;
    QLabel *m_labels[8];
};
