#pragma once
// Cancelling a whole stored ticket: the user types its number, sees its
// lines and total, confirms, gives a reason, and the ticket is cancelled
// (stock back, Anulados rows, lines and header gone, log row). Open or
// archived tickets alike.
//
// The cancellation acts on the ticket whose lines are listed; when the
// number box holds another number, that number is listed first, so what is
// cancelled is always what is shown.
#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class anulao : public QDialog {
    Q_OBJECT
public:
    explicit anulao(QWidget *parent = nullptr);
    ~anulao() override;

    // The window while it is open, or nullptr.
    static anulao *instance();

    // The listed ticket; nothing before a listing and after a cancellation.
    std::optional<double> venta_nro;

    QLabel *lfechnow;
    QLabel *usuario;
    QLineEdit *tNro;
    QListWidget *l0;
    QListWidget *l1;
    QListWidget *l2;
    QListWidget *l3;
    QLabel *venta;
    QLabel *ttotal;
    QPushButton *anulaoButton;   // objectName "anulao"
    QPushButton *lvButtons_H1;
    QLabel *Image1;

    void tNro_KeyPress();
    void anulao_Click();
    void lvButtons_H1_Click();
    // Lists a ticket's lines, its sale date, the user and the total.
    void MetoBoletaAnulacion(double numero);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void limpioListas();
    void avisoNoNumerico();
};
