#pragma once
// The product search of the product window: the same search as the stock
// intake's, writing into the product window's code box.
#include "merchandise/buscaProductos.h"

class buscaProductos2 : public buscaProductos {
    Q_OBJECT
public:
    explicit buscaProductos2(QLineEdit *target, QWidget *parent = nullptr)
        : buscaProductos(target, parent)
    {
        setObjectName(QStringLiteral("buscaProductos2"));
    }
};
