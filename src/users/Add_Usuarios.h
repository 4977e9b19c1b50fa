#pragma once
// The older user window, kept but opened by nothing: a user's personal data
// (vendedor) and login (Usuarios) added, shown and deleted. The users of the
// running system are managed in the user administration.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class Add_Usuarios : public QDialog {
    Q_OBJECT
public:
    explicit Add_Usuarios(QWidget *parent = nullptr);

    QLineEdit *tnombre;
    QLineEdit *tapellido;
    QLineEdit *tdireccion;
    QLineEdit *ttelefono;
    QLineEdit *tusuario;
    QLineEdit *tpass;
    QComboBox *cperfil;
    QListWidget *listado;
    QPushButton *bok;
    QPushButton *Modifica;
    QPushButton *elimina;
    QPushButton *Btn;

    void bok_Click();
    void Modifica_Click();
    void elimina_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cargoListado();
    void LimpioCampos();
};
