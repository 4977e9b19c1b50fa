#pragma once
// The open sale's lines as data: each cell's text as the grid shows it and
// the number that text reads as, read once when the cell is written. The
// sale window's procedures read lines, totals and the sale to store from
// here, never back from the grid's cells; every write lands here and in the
// grid (which only shows the texts), row 0 being the grid's title row.
#include <QList>
#include <QString>
#include <array>
#include <optional>

#include "data/venta.h"

namespace qvn {
class FlexGrid;
}

class SaleLines {
public:
    explicit SaleLines(qvn::FlexGrid *grid);

    // The grid's rows, the title row included (one empty row below the lines).
    int rows() const;
    // One more (empty) row at the end.
    void addRow();

    // A cell's text; row 0 is the title row.
    QString text(int row, int col) const;
    // The number a cell's text reads as; throws dravel_rules::SaleError (the
    // words of a text that is no number) when it is none.
    double number(int row, int col) const;
    // Writes a cell (a row beyond the last is added, as the grid does).
    void setText(int row, int col, const QString &text);

    // The last row from 0 to lastRow whose code cell holds `code`, or -1.
    int findCode(const QString &code, int lastRow) const;
    // Removes line `row` (1 for the first line); the lines below move up.
    void removeLine(int row);
    // No lines: the cells emptied, two rows left (titles and an empty row).
    void clear();

    // Lines 1..count-1 as the store takes them; nothing when a cell does not
    // read as the store needs (the store then reads the texts itself, with
    // its own messages).
    std::optional<QList<qvn::SaleLineValues>> values(int count) const;
    // Lines 1..count-1 as texts, six cells each.
    QList<QStringList> texts(int count) const;

private:
    struct Cell {
        QString text;
        std::optional<double> number;
    };
    using Row = std::array<Cell, 6>;
    const Cell *cell(int row, int col) const;

    qvn::FlexGrid *m_grid;
    QList<Row> m_rows;   // grid row r is m_rows[r - 1]
};
