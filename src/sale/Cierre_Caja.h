#pragma once
// The cash close of the logged seller, shown when the sale window closes.
// Loading the window performs the close without asking anything (the close
// cannot be refused): the data layer's closeCashBox records it, stores
// the category totals, archives the seller's sales and logs it, all at once
// or not at all. The window then shows the result; the user may print it
// (when allowed) and leaves with "Salir". A failed close wrote nothing: the
// window says so and why, and offers nothing to print.
#include <QDateTime>
#include <QDialog>

#include "data/cash_close.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class Cierre_Caja : public QDialog {
    Q_OBJECT
public:
    // Builds the window and runs its load: the close itself.
    explicit Cierre_Caja(QWidget *parent = nullptr);
    ~Cierre_Caja() override;

    // Closes the seller's cash box and shows the result modally; returns
    // when the user has left the window.
    static void mostrar(QWidget *owner);
    // The open close window, or nullptr.
    static Cierre_Caja *instance();

    // The printable per-category detail of this close.
    QString cuerpo;
    // What the close did (a failure: nothing was written).
    const qvn::Result<qvn::CashClose> &closeResult() const { return m_result; }

    QLabel *Label1, *Label2, *Label3, *Label4, *Label5;
    QLineEdit *tfecha;
    QLineEdit *tusu;
    QLabel *l4;
    QListWidget *List1;
    QLabel *limp;            // TOTAL FACTURADO: the sales' totals
    QLabel *Label6;          // title of lredondeo
    QLabel *lredondeo;       // what the rounding up to 5 cents added
    QLabel *Label7;          // title of lcaja
    QLabel *lcaja;           // TOTAL EN CAJA: what the customers paid
    QPushButton *b_imprimir;
    QPushButton *b_salir;
    QPushButton *b_BACKUP;   // never shown

    // Date and time as the window shows them: dd/MM/yyyy hh:mm:ss.
    static QString generalDate(const QDateTime &moment);

private:
    void buildLayout();
    void Form_Load();
    void CalculoCierre(const QDateTime &now);
    void showFailure();
    QString printedText() const;
    void ImprimoCierre();
    void idioma();

    QString encabezado;      // the printed heading, built at each print
    qvn::Result<qvn::CashClose> m_result;
};
