#pragma once
// The general sales report: four printed reports, each with its own filters
// and "Requerir" button: the archived sales of a period by category
// ("Caja2.rpt"), the lines cancelled in a period ("listado05.rpt"), the
// stock still held by category ("listado10.rpt"), and the final close of a
// period ("listado06.rpt"), which first refills its work table. There is no
// grid. An invalid date stops that button's report with the date message; a
// failed refill of the work table shows one error and no report.
#include "reports/report_frame.h"

class Reporte_Ventas : public qvn::reports::ReportDialog {
    Q_OBJECT
public:
    explicit Reporte_Ventas(QWidget *parent = nullptr);

    // Opens the window modally (one at a time) and returns when it closes.
    static void mostrar(QWidget *owner);

    QLabel *ltitulo;
    QLineEdit *tfecha1, *tfecha2, *tfecha3, *tfecha4, *tfecha5, *tfecha6;
    QComboBox *cvend, *cvend2, *crub;
    QPushButton *b_requerir, *b_requerir2, *breq_stock, *b_req_cierre_final, *boton_volver;

private:
    void buildLayout();
    void Form_Load();
    void b_requerir_Click();
    void b_requerir2_Click();
    void breq_stock_Click();
    void b_req_cierre_final_Click();
};
