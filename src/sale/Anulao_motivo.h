#pragma once
// The reason for cancelling a whole ticket. The dialog cannot be closed
// without a reason of at least 3 characters, which it leaves in
// g_motivo_anulacion() and then closes as accepted.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class Anulao_motivo : public QDialog {
    Q_OBJECT
public:
    // label_eliminacion: the number of the ticket being cancelled, shown in lnum.
    explicit Anulao_motivo(const QString &label_eliminacion, QWidget *parent = nullptr);

    QString label_eliminacion;

    QLabel *Label12;
    QLabel *lnum;
    QLineEdit *tmotivo;
    QPushButton *banulao;

    void banulao_Click();

public slots:
    // Neither Escape nor the window manager closes it: only the button does.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void DeshabilitoCerrar();
};
