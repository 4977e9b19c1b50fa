#pragma once
// The sales list: the ticket headers (number, date, total, cost, seller) of
// a range of days, open and archived together, of every seller or one, in a
// chosen order; shown in the grid and printed as "listado04.rpt". Opens
// with an empty grid.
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

class ListadoVentas : public QDialog {
    Q_OBJECT
public:
    explicit ListadoVentas(QWidget *parent = nullptr);

    QLineEdit *tfecha1;
    QLineEdit *tfecha2;
    QComboBox *cvend;
    QRadioButton *o1;
    QRadioButton *o2;
    QRadioButton *o3;
    QRadioButton *o4;
    QComboBox *cord;
    QPushButton *b_requerir;
    QPushButton *bPrint;
    QPushButton *boton_volver;
    qvn::reports::ReportGrid *Grilla;

    QString reportFile = QStringLiteral("listado04.rpt");

    // Nothing (after the date message) when a date is not valid.
    std::optional<qvn::reports::Query> ArmoSQL(const QString &tipo) const;
    bool ActualizoGrilla(const qvn::reports::Query &sql);
    bool LlamoCrystal(const qvn::reports::Query &sql);

    void b_requerir_Click();
    void bPrint_Click();

private:
    void Form_Load();
    QString subtitle() const;

    QString orden;
};
