#pragma once
// Profit by seller: every archived sale line of one seller over a range of
// days, with the amount charged, its cost and the profit, and the totals of
// amount and profit below the grid. Spanish only; it prints nothing (its
// "Imprimir" button stays disabled).
#include "data/analysis_reports.h"
#include "reports/range_report_dialog.h"

class QLabel;
class QRadioButton;

class Reporte_Ventas_Bruto : public qvn::reports::RangeReportDialog {
    Q_OBJECT
public:
    explicit Reporte_Ventas_Bruto(QWidget *parent = nullptr);

    QRadioButton *o1;
    QRadioButton *o2;
    QRadioButton *o3;
    qvn::reports::ReportGrid *grilla;
    QLabel *lf;
    QLabel *lg;

    // The statement of the grid, or nothing after the window's message.
    std::optional<qvn::reports::Query> ArmoSQL(const QString &tipo) const override;
    // Requerir also totals the rows shown.
    void requestRows() override;

private:
    void Form_Load();
    void CalculoTotales();

    qvn::ProfitOrder orden = qvn::ProfitOrder::Fecha;
};
