#pragma once
// The payment window: shows the sale the sale window has just stored, with
// its ticket number, its lines and totals, offers to print the ticket, and
// when it closes (by its button or its close box) the sale window is emptied
// for the next sale. It computes no amounts and writes nothing to the
// database: the lines and totals come from the sale window.
#include <QDialog>
#include <QList>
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
    // gave it, the sale's lines and its totals. Fills the ticket detail and
    // the grid; the ticket prints these lines.
    void cargarVenta(qint64 ticket, const QList<qvn::SaleLineValues> &lineas, const Totals &totales);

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

    // Texts of the ticket, set while the window loads and by the sale window.
    QString paImprimir;
    QString total;
    QString totaldesc;
    QString linea;
    QString totale_cartone;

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
    // Only one total: the ticket carries the total line alone.
    void unTotal();
    bool preguntoImprimir(bool noPorDefecto);
    // Prints the ticket; false with a description when the printer failed.
    bool imprimoPapel(QString *error);

    QString encabezado;
    QString nro_ticket;
    QList<qvn::SaleLineValues> m_lineas;   // the lines the ticket prints
    bool m_closed = false;
};
