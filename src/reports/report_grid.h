#pragma once
// The grid of a report window: a read-only table bound to a SELECT. Columns
// are chosen by field name, with a heading, a format and a width; fields not
// named are not shown. The count and the sums are computed by the database
// over every row the statement gives (exact, whatever was shown); the rows
// themselves are read as the grid shows them, a block at a time (each by one
// run of the statement, let go at once), and only a few blocks are kept.
//
//   grid->setColumns({{"venta_id", "Venta Nro", Format::Integer, 80}, ...});
//   QString why;
//   if (!grid->refresh(q, &why)) ...   // the rows shown stay as they were
//   grid->rowCount();                  // every row
#include <QAbstractTableModel>
#include <QTableView>

#include "reports/report.h"

namespace qvn::reports {

struct GridColumn {
    QString field;            // the SELECT's field name (case ignored)
    QString heading;
    Format format = Format::Text;
    int width = 100;          // pixels
    Align align = Align::Left;
};

class GridModel;

class ReportGrid : public QTableView {
    Q_OBJECT
public:
    explicit ReportGrid(const QString &objectName, QWidget *parent = nullptr);

    void setColumns(const QList<GridColumn> &columns);

    // Runs the statement and shows its rows. On failure the rows already
    // shown stay, `error` tells why and the result is false.
    bool refresh(const Query &query, QString *error = nullptr);

    int rowCount() const;
    // A cell as shown (formatted); a stored value by field name.
    QString text(int row, int column) const;
    QVariant value(int row, const QString &field) const;
    // The sum of a field over every row (Null adds 0), each amount taken to
    // the millionth, so that binary noise never adds up (300 x 0,1 is 30).
    // A column shown as an amount (Money, Amount) sums its cells to the cent,
    // as shown: the exact sum of the cents. Read when first asked for after
    // a refresh, or along with the count for the fields given to
    // setTotalled (the totals a window shows after each refresh).
    double sum(const QString &field) const;
    void setTotalled(const QStringList &fields);

private:
    bool amountField(const QString &field) const;

    GridModel *m_model;
    QStringList m_totalled;
};

}  // namespace qvn::reports
