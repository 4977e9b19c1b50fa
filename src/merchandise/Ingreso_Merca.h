#pragma once
// The stock intake: one purchase lot of one product. The product is found by
// its barcode; the window proposes the next lot number and today's purchase
// date; the user picks the supplier and types the quantity and the price
// paid for the whole lot; saving stores the lot and raises the stock in one
// transaction. Every lot is stored without expiry ("01/01/2100").
//
// It lives once, as a maximised child of the main window's workspace. Bad
// input gets its message and stores nothing, the form as typed.
#include <QPointer>

#include "widgets/workspace_form.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QPushButton;

class Ingreso_Merca : public WorkspaceForm {
    Q_OBJECT
public:
    static Ingreso_Merca *instance();
    static Ingreso_Merca *open(QMdiArea *area);

    explicit Ingreso_Merca(QWidget *parent = nullptr);
    ~Ingreso_Merca() override;

    // "01/01/2100" (no expiry), or a real dd/mm/yyyy date of the years 2000 to 2050.
    static bool ValidoFecha(const QString &text);

    QLabel *Label6, *Label10, *LabelCodigo, *LabelProducto, *Label4, *Label9, *Label12, *Label7, *Label8, *Label11,
        *Label5, *Label2, *Label3, *Label1, *Label13, *Label14;
    QLabel *user;
    QGroupBox *Frame1, *Frame2;
    QLineEdit *tcodigo1;
    QPushButton *bsearch;
    QLineEdit *tdescrip;
    QLineEdit *tstock;
    QLineEdit *tprecio_uni;
    QLineEdit *tultima_compra;
    QLineEdit *tlote;
    QLineEdit *tcodigo2;
    QComboBox *tprove;
    QLineEdit *tfecha_compra;       // masked "##/##/####", prompt "_"
    QLineEdit *tcantidad;
    QLineEdit *tprecio;
    QLineEdit *tfecha_vencimiento;  // hidden, always "01/01/2100"
    QLineEdit *tuni;                // hidden, always empty
    QPushButton *bguardar;
    QPushButton *bnuevo;
    QPushButton *bhistorico;
    QPushButton *bsalir;

    void bguardar_Click();
    void bhistorico_Click();
    void bsearch_Click();
    void LimpioCampos();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    QWidget *firstBox() const override;

private:
    void buildLayout();
    void Form_Load();
    void idioma();
    void DeshabilitoCampos();
    void CargoProducto();
    bool ValidoGuardar();
    void loadSuppliers();
    void tcodigo1_Change();
    void tcantidad_Change();

    static QPointer<Ingreso_Merca> s_instance;
};
