#pragma once
// The product list ("Ver Stock"): every product with its category ("Sin
// Rubro" when its category was deleted), its price to the cent and its
// stock, filtered by category, ordered by a chosen column and direction,
// counted, and printed as the report "listado01.rpt". A
// workspace window that may stay open while the user works elsewhere; one
// at a time.
#include <QMdiSubWindow>
#include <QPointer>
#include <optional>

#include "reports/report_frame.h"

class QLabel;
class QMdiArea;

// The report frame in a workspace window: its parts live on the window's body.
class listado_productos : public QMdiSubWindow, public qvn::reports::ReportFrame {
    Q_OBJECT
public:
    explicit listado_productos(QWidget *parent = nullptr);
    ~listado_productos() override;

    // Opens the list in the workspace, maximised, or brings the open one forward.
    static listado_productos *open(QMdiArea *area);
    static listado_productos *instance();

    QComboBox *cRubro;
    QComboBox *c_orden;
    QRadioButton *Option1;
    QRadioButton *Option2;
    QRadioButton *Option3;
    QRadioButton *Option4;
    QPushButton *b_ejecutar;
    QPushButton *bImpresione;
    QPushButton *b_salir;
    qvn::reports::ReportGrid *DataGrid1;
    QLabel *ltotal;

    // The statement of the chosen filter and order, for the grid ("ADODC")
    // or the report ("CRY"): the same for both.
    std::optional<qvn::reports::Query> ArmoSQL(const QString &tipo) const;
    // Shows the statement's rows and their count; a failure keeps the rows.
    bool ActualizoGrilla(const qvn::reports::Query &sql) override;
    // The buttons' handlers by their names: Ejecutar and Imprimir.
    void b_ejecutar_Click() { requestRows(); }
    void bImpresione_Click() { printRows(); }

protected:
    std::optional<qvn::reports::Query> statement(Para para) override;
    QString subtitle() const override;
    void closeFrame() override { close(); }

private:
    void buildLayout();
    void Form_Load();
    // The option's column, and its place among the fields read (code,
    // description, price, category, stock, category, category name) for a
    // grid read by key; -1: read by position.
    void sortBy(const QString &column, int field)
    {
        orden = column;
        m_keyField = field;
    }

    QString orden;
    int m_keyField = 1;
    static QPointer<listado_productos> s_instance;
};
