#pragma once
// Stock tracking: how many units of each product each seller sold per day
// over a range (grid), and every sale line with the product's description
// and its stock now (printed), for every product or one code, every seller
// or one. Labels and buttons follow the interface language; the caption,
// the grid and the date message stay Spanish.
#include <QDialog>

#include "data/analysis_reports.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qvn::reports {
class ReportGrid;
}

class Informe_Seg_Stock : public QDialog {
    Q_OBJECT
public:
    explicit Informe_Seg_Stock(QWidget *parent = nullptr);

    QLabel *l1;
    QLabel *l2;
    QLabel *l3;
    QLabel *l4;
    QLabel *l5;
    QLineEdit *tcode;
    QLabel *ldesc;
    QLineEdit *tfecha1;
    QLineEdit *tfecha2;
    QComboBox *cvend;
    QPushButton *b_requerir;
    QPushButton *bImpresione;
    QPushButton *b_salir;
    qvn::reports::ReportGrid *Grilla;

    void b_requerir_Click();
    void bImpresione_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Para { Grilla, Reporte };
    void Form_Load();
    void idioma();
    void tcode_Change();
    void tcode_Enter();
    std::optional<qvn::BoundSql> ArmoSQL(Para para);
    void ActualizoGrilla(const qvn::BoundSql &statement);
    void LlamoCrystal(const qvn::BoundSql &statement);

    QDate m_desde;
    QDate m_hasta;
    QString m_vendedor;
    QString m_codigo;
};
