#pragma once
// The payment window: shows the sale the sale window has just stored, with
// its ticket number, its lines and totals, offers to print the ticket, and
// when it closes (by its button or its close box) the sale window is emptied
// for the next sale. It writes nothing to the database: the lines come from
// the sale window, and their totals are the sale's (sale::totalsOf). The
// ticket is composed once, when the window loads, and the print question and
// the paper show that one ticket.
#include <QDialog>
#include <QList>
#include <QStringList>
#include <functional>

#include "data/venta.h"
#include "sale/sale_lines.h"

class QLabel;
class QLineEdit;
class QPushButton;
namespace qvn { class FlexGrid; }

class pago : public QDialog {
    Q_OBJECT
public:
    explicit pago(QWidget *parent = nullptr);

    // Loads the window for a stored sale: the ticket number the database
    // gave it and the sale's lines. Fills the grid and composes the ticket.
    void cargarVenta(qint64 ticket, const QList<qvn::SaleLineValues> &lineas);

    // Asks whether to print the ticket (Yes by default) and prints it on Yes.
    void ImprimoTicket();
    // The ticket as the print question shows it.
    QString textoTicket() const;

    // What the window does to the sale window: show the last ticket number
    // (when it loads) and empty it (once, when the window closes).
    std::function<void(const QString &)> onLastTicket;
    std::function<void()> onSaleClosed;
    // Runs onSaleClosed unless it ran already.
    void cerrarVenta();

    // Texts of the ticket, composed while the window loads.
    QString paImprimir;        // column titles, dashes, one text line per sale line
    QString total;
    QString totaldesc;
    QString linea;
    QString totale_cartone;
    // With one total, the lines between the units and the total that take
    // the lines' amounts to the amount to pay: the discount, the rounding up
    // to 5 cents (each only when it is not 0).
    QStringList ajustes;

    QLabel *Label12;
    QLabel *venta;
    QLabel *Label3;
    QLineEdit *fecha;
    QLabel *Label4;
    QLabel *label_user;
    QLabel *Label5;
    QLabel *Label7;
    QLabel *Label8;
    qvn::FlexGrid *grilla;
    QLabel *Label18;
    QLabel *ttotal_sd;
    QLabel *Label6;
    QLabel *Label1;
    QLabel *ttotal;
    QPushButton *bvolver;
    QPushButton *imprimir;

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Form_Load(qint64 ticket, const QString &ttotal3, const QString &tpagar);
    void idioma();
    void FormatoGrilla();
    void EncabezadoGrilla();
    void bvolver_Click();
    // The ticket after its lines: dashes, units, adjustments and totals.
    QString pie() const;
    bool preguntoImprimir(bool noPorDefecto);
    // Prints the ticket; false with a description when the printer failed.
    bool imprimoPapel(QString *error);

    QString encabezado;
    QString nro_ticket;
    // One line of the ticket: quantity, description and the amount before
    // the discount (quantity x list price).
    struct LineaTicket {
        qint64 cantidad = 0;
        QString descripcion;
        qvn::Money importe;
    };
    QList<LineaTicket> m_lineas;
    bool m_closed = false;
};
