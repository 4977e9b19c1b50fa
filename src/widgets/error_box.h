#pragma once
// The program's one error dialog: a heading, the message (l_err1) and one
// button, titled and captioned in the session's language.
#include <QDialog>

class QLabel;
class QPushButton;

class error_box : public QDialog {
    Q_OBJECT
public:
    explicit error_box(QWidget *parent = nullptr);

    // Shows the message modally and returns when the user closed it.
    static void mostrar(const QString &message);

    QLabel *t_desc1;
    QLabel *l_err1;
    QPushButton *b_aceptar;
};
