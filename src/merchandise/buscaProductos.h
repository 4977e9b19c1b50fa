#pragma once
// The product search of the stock intake: the product search by name shown
// modally, whose "Elegir" writes the chosen code into the calling window's
// code box and closes. The caller loads the product itself. A double click
// still pastes into the sale window while that one is open.
#include <QDialog>
#include <QPointer>

class QLineEdit;
class buscaNombres;

class buscaProductos : public QDialog {
    Q_OBJECT
public:
    // `target`: the code box that receives the chosen code.
    explicit buscaProductos(QLineEdit *target, QWidget *parent = nullptr);

    buscaNombres *search;   // the search by name, with its controls

private:
    QPointer<QLineEdit> m_target;
};
