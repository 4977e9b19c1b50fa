#pragma once
// Profit by seller: every archived sale line of one seller over a range of
// days, with the amount charged, its cost and the profit, and the totals of
// amount and profit below the grid. Spanish only; it prints nothing (its
// "Imprimir" button stays disabled).
#include <QDialog>

#include "data/analysis_reports.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qvn::reports {
class ReportGrid;
}

class Reporte_Ventas_Bruto : public QDialog {
    Q_OBJECT
public:
    explicit Reporte_Ventas_Bruto(QWidget *parent = nullptr);

    QLineEdit *tfecha1;
    QLineEdit *tfecha2;
    QComboBox *cvend;
    QRadioButton *o1;
    QRadioButton *o2;
    QRadioButton *o3;
    QPushButton *b_requerir;
    QPushButton *bPrint;
    QPushButton *boton_volver;
    qvn::reports::ReportGrid *grilla;
    QLabel *lf;
    QLabel *lg;

    void b_requerir_Click();

private:
    void Form_Load();
    // The statement of the grid, or nothing after the window's message.
    std::optional<qvn::BoundSql> ArmoSQL();
    bool ActualizoGrilla(const qvn::BoundSql &statement);
    void CalculoTotales();

    qvn::ProfitOrder orden = qvn::ProfitOrder::Fecha;
};
