/*
 * Declares the dialog with its labels and close button reachable from outside.
 */
#pragma once
// The about box.
#include <QDialog>

class QLabel;
class QPushButton;

class Form1 : public QDialog {
    Q_OBJECT
public:
    explicit Form1(QWidget *parent = nullptr);

    QLabel *Label1;
    QLabel *Label3;
    QPushButton *boton_volver;
};
