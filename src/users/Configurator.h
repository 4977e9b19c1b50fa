#pragma once
// The advanced configuration: categories added and deleted, each category's
// discount typed into the grid (a whole number from 0 to 100), and three
// maintenance operations, each after its question and logged: every product
// deleted, every stock set to 0, the movement tables emptied. Messages are
// Spanish in either language.
#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class RubrosGridModel;

class Configurator : public QDialog {
    Q_OBJECT
public:
    explicit Configurator(QWidget *parent = nullptr);
    ~Configurator() override;

    // Reloads the categories' grid.
    void actualizo_Grilla();

    QLabel *Label1;
    QLabel *Label7;
    QGroupBox *Frame2;
    QLabel *Label2;
    QLineEdit *trubro;
    QPushButton *agregar_rubro;
    QLabel *Label5;
    QComboBox *cRubro;
    QPushButton *b_elimar_rub;
    QLabel *Label3;
    QLabel *Label4;
    QGroupBox *Frame1;
    QPushButton *eliminar_prod;
    QPushButton *Vaciar_Mercaderia;
    QPushButton *Vaciar_BD;
    QLabel *Label6;
    QTableView *DataGrid1;
    QPushButton *b_salir;

    void agregar_rubro_Click();
    void b_elimar_rub_Click();
    void eliminar_prod_Click();
    void Vaciar_Mercaderia_Click();
    void Vaciar_BD_Click();

    // A discount typed into the grid's row: stored at once when it is a
    // whole number from 0 to 100. Otherwise `message` receives why, to be
    // shown by informoDescuento once the cell's editor has closed.
    enum class Descuento { Stored, Refused, Failed };
    Descuento guardoDescuento(int row, const QString &typed, QString *message);
    void informoDescuento(Descuento outcome, const QString &message);

private:
    void idioma();
    void cargoRubros();
    bool confirmo(const QString &question);
    void informo(const QString &text);

    RubrosGridModel *m_model;
};
