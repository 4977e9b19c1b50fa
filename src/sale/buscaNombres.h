#pragma once
// The product search by name: a free-standing window beside the sale window
// that lists, while the user types, the products whose description holds the
// typed text, and pastes the chosen product's code and description into the
// sale window's code box. A failing search shows nothing and the next key
// searches again.
#include <QPointer>
#include <QWidget>
#include <functional>

#include "widgets/product_pages.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QTimer;
class QPushButton;
class QTableView;

class buscaNombres : public QWidget {
    Q_OBJECT
public:
    // The open search window, or nullptr.
    static buscaNombres *instance();
    // Shows the window (a new one, or the open one brought forward).
    static buscaNombres *open();

    explicit buscaNombres(QWidget *owner = nullptr);

    QLabel *Label3;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *ltext;
    QLineEdit *tnom;
    QLineEdit *tcod;
    QTableView *Grilla;
    QPushButton *b_select;
    QPushButton *boton_volver;
    // How far the name index's building or catching up has come, shown
    // while it has run for more than a second; the search works meanwhile.
    QProgressBar *indexProgress;
    // The products of the last search, read a block at a time as the grid
    // scrolls (nothing held open: the till can write while it stays open).
    ProductPages *Adodc1;

    // Writes the current row's code and description into the sale window
    // and closes; does nothing while the sale window is closed. With a pick
    // target, hands the target the current row's code instead.
    void b_select_Click();

    // Where "Elegir" puts the chosen product's code instead of the sale
    // window (the searches of the merchandise windows); the target closes
    // the search. A double click still pastes into the sale window.
    void setPickTarget(std::function<void(const QString &code)> target) { m_pickTarget = std::move(target); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();
    void idioma();
    // Lists the products whose description holds the text (a null text: all).
    bool ActualizoGrilla(const QString &text);
    void tnom_Change();
    void Grilla_Click();
    void pasteIntoSale();
    void showIndexProgress();

    bool m_centred = false;
    QTimer *m_progressTimer = nullptr;
    qint64 m_indexDone = 0;
    qint64 m_indexTotal = 0;
    std::function<void(const QString &)> m_pickTarget;
    static QPointer<buscaNombres> s_instance;
};
