#pragma once
// The supplier window: every supplier in a grid; a new supplier is typed into
// the boxes and saved, or a row picked in the grid is copied into the boxes,
// changed and saved. Suppliers are never deleted, only made inactive.
#include <QDialog>
#include <QSqlQueryModel>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

class Proveedores : public QDialog {
    Q_OBJECT
public:
    explicit Proveedores(QWidget *parent = nullptr);

    // True while the boxes hold a supplier picked from the grid: "Guardar"
    // then changes that supplier; false: "Guardar" adds a new one.
    bool modifico = false;
    // "Si" or "No", from the check box at each save.
    QString activo;

    QGroupBox *Frame1;
    QTableView *Grilla;
    QSqlQueryModel *Adodc1;
    QGroupBox *Frame2;
    QLabel *Label1;
    QLineEdit *t_nro;
    QLabel *Label2;
    QLineEdit *t_nom;
    QLabel *Label3;
    QLineEdit *t_con;
    QLabel *Label4;
    QLineEdit *t_dia;
    QLabel *Label7;
    QLineEdit *t_dir;
    QLabel *Label8;
    QLineEdit *t_tel;
    QLabel *Label5;
    QCheckBox *t_act;
    QPushButton *b_guardar;
    QPushButton *b_nuevo;
    QPushButton *boton_volver;

    // Reloads the grid (copying nothing) and empties the boxes.
    void actualizo_Grilla();
    // Empties the boxes for a new supplier, ticks "active", focuses the name.
    void Nuevo();

private:
    void idioma();
    bool cargoGrilla();
    // Copies a grid row into the boxes.
    void copioFila(int row);
    bool ValidoDatos();
    void b_guardar_Click();
    void SUB_GUARDO();
    void SUB_MODIFICO(qint64 numero);

    bool m_reloading = false;
};
