#pragma once
// A text grid with one fixed title row, addressed as the ticket windows
// expect: row 0 is the title row, rows 1.. are the lines. Every cell holds
// text.
#include <QTableWidget>

namespace qvn {

// A width in twips (1440 per inch), as the layouts give them, in the
// widget's pixels.
int twipsToPixels(const QWidget &widget, int twips);

class FlexGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit FlexGrid(int cols, QWidget *parent = nullptr);

    // Number of rows including the title row (at least 1).
    int rows() const;
    void setRows(int rows);
    int cols() const { return columnCount(); }

    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);

    // Column width in twips (1440 per inch), as the layouts give them.
    void setColWidthTwips(int col, int twips);
    // Widens every column that is too narrow for its title or a cell's text
    // at the grid's font; a column never gets narrower.
    void fitColumns();
    // The width that shows every column whole, with the frame, the row
    // titles when shown and room for the vertical scroll bar.
    int columnsWidth() const;
};

}  // namespace qvn
