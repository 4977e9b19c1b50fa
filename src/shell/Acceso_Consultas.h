#pragma once
// A borderless dialog that asks for the reports access code and then opens
// the window of the chosen option. Only Central::AbroAccesoConsultas shows it,
// and nothing calls that.
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class Acceso_Consultas : public QDialog {
    Q_OBJECT
public:
    explicit Acceso_Consultas(QWidget *parent = nullptr);

    QLabel *Label1;
    QLineEdit *tclave;
    QGroupBox *Frame1;
    QRadioButton *op1;
    QRadioButton *op2;
    QRadioButton *op3;
    QRadioButton *op4;
    QRadioButton *op5;
    QPushButton *acceptar;
    QPushButton *command1;

signals:
    // Asked after a right code for the chosen option's window ("Reportes",
    // "Ingreso_Merca", "Agregar_Productos", "Totalizadoras_Grilla",
    // "Configurator"). Opening it is left to openChosenWindow().
    void windowRequested(const QString &window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void acceptar_Click();
    void openChosenWindow(const QString &window);
};
