#pragma once
// The intake history: every recorded purchase lot whose product still
// exists, in one of three orders, and the deletion of one intake (the stock
// taken back, the deletion logged with code 7, the lot row deleted, in one
// transaction). The lot counter keeps its row, so a lot number is never
// given again.
#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;
class QSqlQueryModel;
class QTableView;

class Ingreso_merca_hist : public QDialog {
    Q_OBJECT
public:
    explicit Ingreso_merca_hist(QWidget *parent = nullptr);

    QLabel *Label6;
    QLabel *l5;
    QTableView *Grilla;
    QSqlQueryModel *Adodc1;
    QRadioButton *o1, *o2, *o3;
    QPushButton *belimino;
    QPushButton *b_salir;

    void belimino_Click();

private:
    // 0 purchase date, 1 quantity, 2 price paid.
    void ActualizoGrilla(int order);
};
