#pragma once
// The sale window's ticket-number dialog (F12): finds a stored ticket (open
// or archived) by number, shows its lines in the sale window and offers to
// cancel the whole ticket with a reason.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class Dravel_Nro_Bol : public QDialog {
    Q_OBJECT
public:
    explicit Dravel_Nro_Bol(QWidget *parent = nullptr);

    QLabel *Label6;
    QLineEdit *tnumber;
    QPushButton *b_acepta;
    QPushButton *bcerrarventa;

    void tnumber_KeyPress();
    void bcerrarventa_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // However the window closes, the sale window gets the keys back.
    void done(int result) override;

private:
    void Form_Load();
};
