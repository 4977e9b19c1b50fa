#pragma once
// Employee activity: the activity log of a range of days (logins, cash
// closes with their totals, cancelled tickets, maintenance, administrator
// interventions), of one user or everybody, in a grid and printed
// ("listado02.rpt", in English "listeng02.rpt").
#include "reports/language_report_dialog.h"

class QRadioButton;

class Informe_Empleados : public qvn::reports::LanguageReportDialog {
    Q_OBJECT
public:
    explicit Informe_Empleados(QWidget *parent = nullptr);

    QLabel *l1;
    QLabel *l5;
    QRadioButton *o1;
    QRadioButton *o2;
    QRadioButton *o3;

protected:
    std::optional<qvn::reports::Query> ArmoSQL(Para para) override;
    QString subtitle() const override;

private:
    void Form_Load();
    void idioma();

    QDate m_desde;
    QDate m_hasta;
    QString m_vendedor;
};
