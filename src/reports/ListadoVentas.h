#pragma once
// The sales list: the ticket headers (number, date, total, cost, seller) of
// a range of days, open and archived together, of every seller or one, in a
// chosen order; shown in the grid and printed as "listado04.rpt". Opens
// with an empty grid.
#include "reports/range_report_dialog.h"

class QRadioButton;

class ListadoVentas : public qvn::reports::RangeReportDialog {
    Q_OBJECT
public:
    explicit ListadoVentas(QWidget *parent = nullptr);

    QRadioButton *o1;
    QRadioButton *o2;
    QRadioButton *o3;
    QRadioButton *o4;
    QComboBox *cord;

    std::optional<qvn::reports::Query> ArmoSQL(const QString &tipo) const override;

private:
    void Form_Load();
    // The option's column, and its place among the fields read (venta_id,
    // fecha_venta, total_factura, total_costo, nomyape) for a grid read by key.
    void sortBy(const QString &column, int field)
    {
        orden = column;
        m_keyField = field;
    }

    QString orden;
    int m_keyField = 1;
};
