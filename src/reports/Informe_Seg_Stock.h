#pragma once
// Stock tracking: how many units of each product each seller sold per day
// over a range (grid), and every sale line with the product's description
// and its stock now (printed as "listado09.rpt", in English
// "listeng09.rpt"), for every product or one code, every seller or one.
#include "reports/language_report_dialog.h"

class Informe_Seg_Stock : public qvn::reports::LanguageReportDialog {
    Q_OBJECT
public:
    explicit Informe_Seg_Stock(QWidget *parent = nullptr);

    QLabel *l1;
    QLabel *l5;
    QLineEdit *tcode;
    QLabel *ldesc;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    std::optional<qvn::reports::Query> ArmoSQL(Para para) override;
    QString subtitle() const override;

private:
    void Form_Load();
    void idioma();
    void tcode_Change();
    void tcode_Enter();

    QDate m_desde;
    QDate m_hasta;
    QString m_vendedor;
    QString m_codigo;
};
