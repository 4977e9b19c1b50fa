#pragma once
// The sale window's quantity dialog (F4): the seller types the quantity of
// the next line by hand. An accepted quantity is rounded to a whole number
// (half to even) and written into the sale window's unNum and quantity box.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class dravel_cant : public QDialog {
    Q_OBJECT
public:
    // unNum and tcant: the sale window's quantity text and quantity box.
    dravel_cant(QString *unNum, QLineEdit *tcant, QWidget *parent = nullptr);

    QLabel *Label1;
    QLineEdit *tcan;
    QPushButton *bcan;

    void bcan_Click();

protected:
    // Gives the sale window its activation back, so the next scan reaches it
    // even where no window manager does that.
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Checks the typed quantity; a refused one has been explained to the user.
    bool validoCantidad();
    void SeleccionoTexto();

    QString *m_unNum;
    QLineEdit *m_tcant;
};
