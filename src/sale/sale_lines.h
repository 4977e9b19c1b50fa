#pragma once
// The open sale's lines, held as numbers (code, description, quantity, unit
// list price, the line's discount, the line's total after discount), and
// the table model the sale window's grid shows: one row per line, the texts
// made from the numbers only to be shown. The totals and everything the
// payment window, the ticket and the store take come from here.
#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

#include "data/venta.h"

namespace sale {

// The sale's totals as the sale window shows them.
struct Totals {
    double units = 0;             // units sold (ttuni)
    double withoutDiscount = 0;   // rounded up to 5 cents (ttotal3)
    double discount = 0;          // to the cent (t_descuento)
    double toPay = 0;             // rounded up to 5 cents (tpagar): what the customer pays
};

// An amount rounded to the cent and then up to the next 5 cents: a second
// decimal of 1 to 4 goes to 5, 6 to 9 to the next tenth; a negative amount's
// magnitude is rounded up. An amount too large to show cents is kept.
double roundUpToFiveCents(double amount);
// The same rounding down: a second decimal below 5 goes to 0, 5 or more to 5.
double roundDownToFiveCents(double amount);

// The text a line's cell shows (columns: code, description, quantity, unit
// price, discount, total).
QString cellText(const qvn::SaleLineValues &line, int column);

// The totals of lines, summed in line order.
Totals totalsOf(const QList<qvn::SaleLineValues> &lines);

}  // namespace sale

class SaleLines : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SaleLines(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The column titles.
    void setTitles(const QStringList &titles);

    int count() const { return int(m_lines.size()); }
    // Line `row`, 0 for the first.
    const qvn::SaleLineValues &line(int row) const { return m_lines[row]; }
    const QList<qvn::SaleLineValues> &all() const { return m_lines; }

    // The last line of the product, or -1.
    int find(qint64 code) const;
    // A new line at the end. The amounts are kept as they are shown (15
    // significant digits), so a line reads the same on screen and in sums.
    void append(qvn::SaleLineValues line);
    // New quantity, discount and total of line `row`.
    void change(int row, double quantity, double discount, double total);
    // Removes line `row`; the lines below move up.
    void remove(int row);
    // No lines.
    void clear();

    sale::Totals totals() const { return sale::totalsOf(m_lines); }

private:
    QList<qvn::SaleLineValues> m_lines;
    QStringList m_titles;
};

using sale::Totals;
