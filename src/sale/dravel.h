#pragma once
// The sale window: a seller builds a sale from the barcode scanner, which
// types a product code and Enter into `tcodigo`. Each Enter goes through
// proceso_letra(): it adds or merges a line, only shows a product (search
// mode), reduces or removes a line (delete mode), or, on an empty code box,
// stores the sale and hands it to the payment window.
//
// The window lives once, as a maximised child of the main window's
// workspace; closing it runs the cash close. Failures of its procedures are
// shown in the shared error dialog; bad input gets its own message box and
// changes nothing.
#include <QCheckBox>
#include <QMdiSubWindow>
#include <QPointer>

#include "data/venta.h"
#include "sale/sale_lines.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

class dravel : public QMdiSubWindow {
    Q_OBJECT
public:
    // The open sale window, or nullptr.
    static dravel *instance();
    // Opens the window in the main window's workspace (or brings the open one
    // forward, keeping its sale) and gives the code box the focus.
    static dravel *open();

    explicit dravel(QWidget *parent = nullptr);
    ~dravel() override;

    // Controls (objectName = member name).
    QLineEdit *tcodigo;
    QLineEdit *tcant;
    QLineEdit *tproducto;
    QLineEdit *tpreciou;
    QLineEdit *tpreciot;
    QLineEdit *tstock;
    QLineEdit *ttuni;
    QLineEdit *ttotal3;
    QLineEdit *t_descuento;
    QLineEdit *tpagar;
    QTableView *Grilla;             // shows lines(), one row per line
    QPushButton *bcantidad;
    QCheckBox *bbuscar;             // search mode
    QCheckBox *beliminar;           // delete mode
    QCheckBox *descuento;           // category discounts
    QPushButton *command1;          // clear
    QPushButton *b_buscar_bol;      // ticket-number dialog
    QPushButton *bcerrarventa;      // close the sale
    QCheckBox *anular;              // invisible; nothing sets it
    QGroupBox *Frame1;
    QLabel *Label1, *Label3, *Label4, *Label5, *Label6, *Label7, *Label11, *Label12, *Label13, *Label14,
        *Label17, *Label19, *Lproducto;
    QLabel *Lventa;                 // last ticket stored
    QLabel *user;                   // the logged user's name
    QLabel *l_desc;                 // state of the discount switch
    QLabel *l_tipo;                 // text of the quantity preset

    // The number of lines plus 1 (1 = no lines), kept in step with lines()
    // for whoever reads it by this name; the window itself asks lines().
    // Nothing in the program reads it; kept because its name is the sale window's documented line counter.
    int total_filas = 1;
    // The quantity typed in the quantity dialog (written and read by it).
    QString unNum;
    // The lines on screen are a stored ticket recalled with F12: they are
    // shown, never sold again. The next scan starts a new sale.
    bool boletaRecuperada = false;

    // Enter dispatch: called with every character that reaches the code box;
    // acts only on Enter (13) and never changes the character.
    void proceso_letra(int &keyAscii);
    // The current preset's quantity back into tcant.
    void act_cantidad();
    // The amount to the cent rounded up to the next 5 cents; a negative
    // amount's magnitude is rounded up.
    static double redondeo(double amount) { return qvn::Money::fromAmount(amount).roundedUpToFiveCents().toDouble(); }
    // The same rounded down to 5 cents.
    // Nothing in the program calls it; kept as the sale window's documented rounding-down procedure.
    static double redondeoABAJO(double amount)
    {
        return qvn::Money::fromAmount(amount).roundedDownToFiveCents().toDouble();
    }
    // Adds a new line from the boxes and the last look-up.
    void generostring2();
    // Shows the totals of the lines in ttuni, ttotal3, t_descuento and tpagar.
    void generoTotalAbonar2();
    // Fills and shows the payment window for the stored sale.
    void cerrarCuenta2();
    // Empties the sale (boxes, grid, totals); modes, switch and preset stay.
    void reinicio_cuenta2();

    // The sale's lines; the grid is a view of them. Whatever changes a line
    // (the scanner, the delete mode, a recalled ticket) changes it here.
    SaleLines &lines() { return *m_lines; }

    void CargoIdioma();
    void AnchoGrilla();
    void TitulosGrilla();
    // Widens a figure's column for lines first to last when a text needs it.
    void ajustoColumnas(int first, int last);

    // The buttons' and keys' handling, also reachable from outside.
    void bcantidad_Click();          // F1
    void command1_Click();           // the clear question of the button
    void bcerrarventa_Click();

    // True when the check box of a mode or switch is on (value 1); the
    // design value (greyed) counts as off.
    static bool isOn(const QCheckBox *box) { return box->checkState() == Qt::Checked; }
    static void toggle(QCheckBox *box);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void buildLayout();
    void Form_Load();

    bool tcodigo_KeyPress(const QString &text);   // true: the character is swallowed
    bool tcodigo_KeyDown(int key);                // true: the key was handled
    void tcodigo_Change();
    void tcant_Change();
    void quantityMessage();
    void descuento_Click();
    void clearQuestion(bool fromKey);
    void stepQuantity(QChar key);
    void focoCodigo();

    // Looks up the typed code's product and shows it in the product boxes
    // (with `show` false it is only kept, for a scan whose boxes are cleared
    // at once: nothing is painted twice); false (after its message) when
    // there is none. Throws SaleError when the quantity box holds no usable
    // quantity.
    bool MuestroProducto(bool show = true);
    // Shows the product looked up without showing it, before a message
    // covers the window, as the boxes would have shown it.
    void showPendingProduct();
    void Agregado2();
    // Enter on the empty code box closes a sale: there are lines, their
    // amount to pay is not 0, and no product waits in the boxes.
    bool ventaParaGuardar() const;
    // Stores the sale being built (the sale-storing step).
    void ProcesoVenta2();
    // Delete mode: reduces or removes the line of the typed code.
    void Eliminado2();
    // The quantity dialog (F4) and the ticket-number dialog (F12).
    void showQuantityDialog();
    void showTicketNumberDialog();
    // Runs when the window closes: the cash close of the seller's box.
    void runCashClose();

    SaleLines *m_lines;
    // The product looked up last, as its boxes show it.
    struct ShownProduct {
        qint64 code = 0;
        QString description;
        qvn::Money listPrice;   // the product's price, to the cent
        qvn::Money charged;     // that price less the category discount
        qvn::Money total;       // the quantity at the price charged
        double stock = 0;
    };
    ShownProduct m_product;
    bool m_productPending = false;   // looked up, not shown yet
    // The sale ProcesoVenta2 stored, until cerrarCuenta2 hands it over.
    std::optional<qvn::StoredSale> m_ventaGuardada;   // the sale just stored, until it is handed over
    int prod_descuento = 0;

    static QPointer<dravel> s_instance;
};
