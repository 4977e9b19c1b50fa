#pragma once
// Employee activity: the activity log of a range of days (logins, cash
// closes with their totals, cancelled tickets, maintenance, administrator
// interventions), of one user or everybody, in a grid and printed. Labels,
// options and buttons follow the interface language; the caption, the grid
// and the messages stay Spanish.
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

class Informe_Empleados : public QDialog {
    Q_OBJECT
public:
    explicit Informe_Empleados(QWidget *parent = nullptr);

    QLabel *l1;
    QLabel *l2;
    QLabel *l3;
    QLabel *l4;
    QLabel *l5;
    QLineEdit *tfecha1;
    QLineEdit *tfecha2;
    QComboBox *cvend;
    QRadioButton *o1;
    QRadioButton *o2;
    QRadioButton *o3;
    QPushButton *b_requerir;
    QPushButton *bImpresione;
    QPushButton *b_salir;
    qvn::reports::ReportGrid *Grilla;

    void b_requerir_Click();
    void bImpresione_Click();

private:
    void Form_Load();
    void idioma();
    std::optional<qvn::BoundSql> ArmoSQL();
    void ActualizoGrilla(const qvn::BoundSql &statement);
    void LlamoCrystal(const qvn::BoundSql &statement);

    QDate m_desde;
    QDate m_hasta;
    QString m_vendedor;
};
