#pragma once
// The product window: the administrator creates, changes and deletes
// products by their barcode number. A scanned or typed code (or alternative
// code) loads the product into the boxes; "Agregar" stores a new product
// with no stock or, after a question, rewrites an existing one; "Eliminar"
// deletes one after a question (its lots and sales stay). The grid lists the
// products by description with their count below.
//
// It lives once, as a maximised child of the main window's workspace. Bad
// input gets its message and stores nothing; a failed write shows one error
// and keeps what the user typed.
#include <QPointer>

#include "widgets/product_pages.h"
#include "widgets/workspace_form.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QPushButton;
class QTableView;

class Agregar_Productos : public WorkspaceForm {
    Q_OBJECT
public:
    // The open window, or nullptr.
    static Agregar_Productos *instance();
    // Opens the window in the workspace (or brings the open one forward).
    static Agregar_Productos *open(QMdiArea *area);

    explicit Agregar_Productos(QWidget *parent = nullptr);
    ~Agregar_Productos() override;

    QGroupBox *Frame1;
    QLabel *LabelCodigo, *LabelProducto, *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7;
    QLabel *ltotal;
    QLabel *grillaCaption;          // the grid's caption line
    QLineEdit *tcodigo;
    QPushButton *bsearch;
    QLineEdit *tvisor;
    QLineEdit *tprecio;
    QLineEdit *tstock;
    QLineEdit *tcosto;
    QLineEdit *tcodigo_alternativo;
    QComboBox *cRubro;
    QPushButton *bagregar;
    QPushButton *bnuevo;
    QPushButton *beliminar;
    QPushButton *bsalir;
    QTableView *DataGrid1;
    ProductPages *Adodc1;

    void bagregar_Click();
    void beliminar_Click();
    void bnuevo_Click();
    void bsearch_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    QWidget *firstBox() const override;

private:
    void buildLayout();
    void Form_Load();
    void idioma();
    // Empties the boxes, lists every product, shows the count, focus to the code.
    void ActualizoGrilla();
    void showGrid();
    // Loads the product whose code or alternative code is in tcodigo.
    void CargoProducto();
    void tcodigo_Change();
    void tcosto_LostFocus();
    void SeleccionoTexto(QLineEdit *box);
    // Reloads the categories, keeping the chosen one while it exists.
    void reloadCategories();

    bool m_entering = false;   // Enter moves on from the code box: no second load
    static QPointer<Agregar_Productos> s_instance;
};
