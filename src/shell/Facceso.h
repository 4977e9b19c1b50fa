#pragma once
// An older, borderless login window. It checks the user like the login does
// and opens the user's menus, but records neither the login time nor a log
// row. Nothing in the program opens it.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class Facceso : public QDialog {
    Q_OBJECT
public:
    explicit Facceso(QWidget *parent = nullptr);

    QLabel *lusuario;
    QLineEdit *tusuario;
    QLabel *Label1;
    QLineEdit *tpasword;
    QPushButton *bok;
    QPushButton *Btn;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void bok_Click();
    void refused(const QString &text);
};
