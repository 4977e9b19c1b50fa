#pragma once
// The set-up notice shown on the first start: it creates the data source and
// the database, and tells the user to restart the program.
#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

class Informa_Actualizacion_ODBC : public QDialog {
    Q_OBJECT
public:
    explicit Informa_Actualizacion_ODBC(QWidget *parent = nullptr);

    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label4;
    QPushButton *b_salir;
    QRadioButton *Option1;
    QRadioButton *Option2;

private:
    void idioma(int language);
};
