#pragma once
// The logged user replaces their own password: the current one once, the
// new one twice (equal, at least 5 characters). Enter walks the boxes down
// to "Aceptar" without pressing it; Esc cancels. Writes no log row.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class cambio_clave : public QDialog {
    Q_OBJECT
public:
    explicit cambio_clave(QWidget *parent = nullptr);

    QLabel *lusuario[3];   // 0 caption of tpass, 1 caption of the name, 2 the name
    QLineEdit *tpass;
    QLabel *lpasword;
    QLineEdit *tpass1;
    QLabel *Label1;
    QLineEdit *tpass2;
    QPushButton *bok;
    QPushButton *Btn;

    void bok_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void idioma();
};
