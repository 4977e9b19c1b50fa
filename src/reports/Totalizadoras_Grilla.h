#pragma once
// The cash-close totals: the amount of each category recorded at each cash
// close of a range of days, of every seller or one, by date, amount or
// category; shown in the grid and printed as "listado03.rpt". Closes whose
// category or seller was deleted since are still listed ("Sin Rubro"), so
// the totals agree with the closes.
#include <QDialog>
#include <optional>

#include "reports/report.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qvn::reports {
class ReportGrid;
}

class Totalizadoras_Grilla : public QDialog {
    Q_OBJECT
public:
    explicit Totalizadoras_Grilla(QWidget *parent = nullptr);

    QLineEdit *tfecha1;
    QLineEdit *tfecha2;
    QComboBox *cvend;
    QRadioButton *o1;
    QRadioButton *o2;
    QRadioButton *o3;
    QPushButton *b_requerir;
    QPushButton *bPrint;
    QPushButton *boton_volver;
    qvn::reports::ReportGrid *Grilla;

    QString reportFile = QStringLiteral("listado03.rpt");

    std::optional<qvn::reports::Query> ArmoSQL(const QString &tipo) const;
    bool ActualizoGrilla(const qvn::reports::Query &sql);
    bool LlamoCrystal(const qvn::reports::Query &sql);

    void b_requerir_Click();
    void bPrint_Click();

private:
    void Form_Load();
};
