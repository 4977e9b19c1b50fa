#pragma once
// The cash-close totals: the amount of each category recorded at each cash
// close of a range of days, of every seller or one, by date, amount or
// category; shown in the grid and printed as "listado03.rpt". Closes whose
// category or seller was deleted since are still listed ("Sin Rubro"), so
// the totals agree with the closes.
#include "reports/range_report_dialog.h"

class QRadioButton;

class Totalizadoras_Grilla : public qvn::reports::RangeReportDialog {
    Q_OBJECT
public:
    explicit Totalizadoras_Grilla(QWidget *parent = nullptr);

    QRadioButton *o1;
    QRadioButton *o2;
    QRadioButton *o3;

    std::optional<qvn::reports::Query> ArmoSQL(const QString &tipo) const override;

private:
    void Form_Load();
};
