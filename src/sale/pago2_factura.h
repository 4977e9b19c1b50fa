#pragma once
// The invoice of a past ticket, open or archived: the user finds the ticket
// by number, completes the buyer's name, address, tax class and tax number,
// and prints (F2): the buyer's data is stored with the ticket, the ticket
// copied into the invoice's work table, and the invoice "facado07.rpt"
// previewed with the company's data, the buyer, the lines and the totals.
//
// The print acts on the ticket shown, even when the number box was edited
// after the search; when the buyer's data cannot be stored nothing prints.
#include <QDialog>
#include <optional>

#include "data/boletas.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qvn {
class FlexGrid;
}

class pago2_factura : public QDialog {
    Q_OBJECT
public:
    explicit pago2_factura(QWidget *parent = nullptr);

    QLineEdit *t_nro;
    QPushButton *bbusca;
    QLineEdit *fecha;
    QLineEdit *t_razon_social;
    QLineEdit *t_domicilio;
    QComboBox *c_iva;
    QLineEdit *t_cuit;
    qvn::FlexGrid *Grilla;
    QLabel *ttotal_sd;
    QLabel *ttotal;
    QPushButton *b_pantalla;
    QPushButton *boton_volver;

    QString reportFile = QStringLiteral("facado07.rpt");

    // Empties the window: buyer boxes, number, date, totals, grid lines;
    // "Consumidor Final" selected.
    void ReIniCio();
    void bbusca_Click();
    void b_pantalla_Click();
    bool LlamoCrystal();

    // The ticket shown, if any.
    const std::optional<FacturaBoleta> &boleta() const { return m_boleta; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void Form_Load();
    void FormatoGrilla();
    void EncabezadoGrilla();
    void MetoFactura(const FacturaBoleta &f);

    std::optional<FacturaBoleta> m_boleta;
};
