#pragma once
// The open sale's lines, held as numbers (code, description, quantity, unit
// list price and unit price charged, in cents), and
// the table model the sale window's grid shows: one row per line, the texts
// made from the numbers only to be shown. The totals and everything the
// payment window, the ticket and the store take come from here.
#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

#include "data/venta.h"

namespace sale {

// The sale's totals, each an exact sum of the lines' figures in cents.
struct Totals {
    qint64 units = 0;                // units sold (ttuni)
    qvn::Money gross;                // the lines before their discounts
    qvn::Money discount;             // the lines' discounts (t_descuento)
    qvn::Money total;                // the lines' amounts: what the sale stores
    qvn::Money withoutDiscount;      // gross rounded up to 5 cents (ttotal3)
    qvn::Money toPay;                // total rounded up to 5 cents (tpagar): what the customer pays

    // What the rounding up to 5 cents adds to the sale's total.
    qvn::Money rounding() const { return toPay - total; }
};

// The text a line's cell shows (columns: code, description, quantity, unit
// list price, discount, amount).
QString cellText(const qvn::SaleLineValues &line, int column);

// The totals of lines.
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
    // The last line of the product that charges that unit price, or -1.
    int find(qint64 code, qvn::Money charged) const;
    // A new line at the end.
    void append(const qvn::SaleLineValues &line);
    // New quantity of line `row`; its prices stay.
    void change(int row, qint64 quantity);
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
