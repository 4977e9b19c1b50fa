#pragma once
// The mass price change: every product's sale price, or one category's,
// raised or lowered by a whole percentage (0 to 99) after a question; the
// product list is reloaded after each change. Spanish only.
#include <QDialog>

#include "widgets/product_pages.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The product list (code, product, price, category), read a block at a time
// as it scrolls (more as it reaches its end), its prices to the right.
class PriceListModel : public ProductPages {
    Q_OBJECT
public:
    using ProductPages::ProductPages;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};

class Aumento_Precios : public QDialog {
    Q_OBJECT
public:
    // The item data of "Todos" in crub (categories carry their number).
    static constexpr int kTodos = -1;

    explicit Aumento_Precios(QWidget *parent = nullptr);

    QLabel *l5;
    QLabel *l2;
    QLineEdit *tnuevo_precio;
    QLabel *Label1;
    QLabel *l4;
    QComboBox *crub;
    QPushButton *b_requerir;
    QPushButton *bdisminuir;
    QPushButton *b_salir;
    QTableView *Grilla;
    PriceListModel *Adodc1;

    // Reloads the product list.
    void ActualizoGrilla();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void cambio(bool raise);
};
