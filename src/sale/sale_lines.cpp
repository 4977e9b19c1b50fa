#include "sale/sale_lines.h"

#include "platform/flexgrid.h"
#include "platform/regional.h"
#include "sale/dravel_rules.h"

SaleLines::SaleLines(qvn::FlexGrid *grid)
    : m_grid(grid)
{
    m_rows.resize(qMax(0, m_grid->rows() - 1));
}

int SaleLines::rows() const
{
    return m_grid->rows();
}

void SaleLines::addRow()
{
    m_grid->setRows(m_grid->rows() + 1);
    m_rows.resize(m_grid->rows() - 1);
}

const SaleLines::Cell *SaleLines::cell(int row, int col) const
{
    if (row < 1 || row > m_rows.size() || col < 0 || col >= 6)
        return nullptr;
    return &m_rows[row - 1][col];
}

QString SaleLines::text(int row, int col) const
{
    if (row == 0)
        return m_grid->textMatrix(0, col);
    const Cell *c = cell(row, col);
    return c ? c->text : QString();
}

double SaleLines::number(int row, int col) const
{
    const Cell *c = cell(row, col);
    if (c && c->number)
        return *c->number;
    return dravel_rules::numberIn(text(row, col));   // throws with the cell's words
}

void SaleLines::setText(int row, int col, const QString &text)
{
    if (row < 0 || col < 0 || col >= 6)
        return;
    m_grid->setTextMatrix(row, col, text);
    if (row == 0)
        return;
    if (row > m_rows.size())
        m_rows.resize(row);
    // The code and the description are read as numbers only if asked.
    m_rows[row - 1][col] = Cell{text, col >= 2 ? qvn::parseNumber(text) : std::nullopt};
}

int SaleLines::findCode(const QString &code, int lastRow) const
{
    int found = -1;
    for (int r = 0; r <= lastRow && r < rows(); ++r)
        if (text(r, 0) == code)
            found = r;
    return found;
}

void SaleLines::removeLine(int row)
{
    if (row < 1 || row > m_rows.size())
        return;
    m_grid->removeRow(row - 1);   // grid row r is table row r - 1 (row 0 is the title)
    m_rows.remove(row - 1);
}

void SaleLines::clear()
{
    m_grid->setRows(2);
    m_grid->clearContents();
    m_rows.clear();
    m_rows.resize(m_grid->rows() - 1);
}

std::optional<QList<qvn::SaleLineValues>> SaleLines::values(int count) const
{
    QList<qvn::SaleLineValues> out;
    out.reserve(count);
    for (int r = 1; r < count; ++r) {
        const Cell *c = cell(r, 0);
        if (!c)
            return std::nullopt;
        const Row &row = m_rows[r - 1];
        bool ok = false;
        const qint64 code = row[0].text.toLongLong(&ok);
        const auto quantity = row[2].number ? qvn::toInt16(*row[2].number) : std::nullopt;
        if (!ok || !quantity || *quantity == 0 || *row[2].number != *quantity || !row[3].number || !row[4].number
            || !row[5].number)
            return std::nullopt;
        out << qvn::SaleLineValues{code, row[1].text, *row[2].number, *row[3].number, *row[4].number, *row[5].number};
    }
    return out;
}

QList<QStringList> SaleLines::texts(int count) const
{
    QList<QStringList> out;
    for (int r = 1; r < count; ++r) {
        QStringList cells;
        for (int c = 0; c < 6; ++c)
            cells << text(r, c);
        out << cells;
    }
    return out;
}
