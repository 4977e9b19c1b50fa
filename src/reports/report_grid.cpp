/*
 * Binds a read-only table view to a SQL statement whose rows a BlockList model reads in blocks.
 * GridModel maps each configured column to a field position by case-insensitive name, and formats
 * and aligns cells through that map. The map is rebuilt both when columns are set and when the
 * model reports new fields. refresh first checks the database and reads the first block. It then
 * runs one aggregate query wrapped around the statement for the row count and the sums asked for,
 * and hands everything to the model only once all of this has succeeded. sum answers from the
 * cached sums, or runs one more aggregate and caches its result.
 */
#include "reports/report_grid.h"

#include <QHeaderView>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

#include "data/Funciones.h"
#include "data/money.h"
#include "data/report_statements.h"
#include "db/statement.h"
#include "platform/regional.h"
#include "widgets/block_list.h"

namespace qvn::reports {

namespace {

// Sums in millionths arrive as a scaled number: dividing by 1,000,000 turns 30000000 into 30
// before asShown is applied.
double fromMillionths(const QVariant &total)
{
    return asShown(total.toDouble() / 1000000.0);
}

// llround turns a total read as, for example, 12345.0000001 into exactly 12345 cents before Money
// converts it.
double fromCents(const QVariant &total)
{
    return Money::fromCents(std::llround(total.toDouble())).toDouble();
}

}  // namespace

// The grid's rows (BlockList) shown as its columns: each column a field
// chosen by name, formatted and aligned.
class GridModel : public BlockList {
public:
    using BlockList::BlockList;
    using BlockList::beginResetModel;
    using BlockList::endResetModel;

    QList<GridColumn> columns;
    QList<int> fieldOf;                 // column -> field position, -1 when absent
    QHash<QString, double> sums;        // the sums of its number columns, by field name in lower case

    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // A flat table: no index has child columns.
        return parent.isValid() ? 0 : int(columns.size());
    }

    QVariant storedField(int r, int f) const
    {
        // An unheld row or an out-of-range field position, including -1 for an absent field, gives
        // an invalid QVariant.
        const QVariantList *values = rowValues(r);
        if (!values || f < 0 || f >= values->size())
            return QVariant();
        return values->at(f);
    }

    // value(column, -1) also maps a column beyond the map to -1.
    QVariant stored(int r, int column) const { return storedField(r, fieldOf.value(column, -1)); }

    QString shown(int row, int column) const { return formatValue(stored(row, column), columns[column].format); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return QVariant();
        if (role == Qt::DisplayRole)
            return shown(index.row(), index.column());
        if (role == Qt::TextAlignmentRole) {
            // Left leaves the switch and takes the default at the end: left, vertically centred.
            switch (columns[index.column()].align) {
            case Align::Right: return int(Qt::AlignRight | Qt::AlignVCenter);
            case Align::Center: return int(Qt::AlignCenter);
            case Align::Left: break;
            }
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
        return QVariant();
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Vertical headers, and sections past the configured columns, take the base list's
        // headers.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < columns.size())
            return columns[section].heading;
        return BlockList::headerData(section, orientation, role);
    }

    // For each column, the first field matching case-insensitively wins; a later field with the
    // same name is never mapped.
    void mapFields()
    {
        fieldOf.clear();
        for (const GridColumn &c : columns) {
            int found = -1;
            for (int i = 0; i < fields().size(); ++i) {
                if (fields()[i].compare(c.field, Qt::CaseInsensitive) == 0) {
                    found = i;
                    break;
                }
            }
            fieldOf << found;
        }
    }

protected:
    // The hook BlockList calls for a new set of fields, keeping fieldOf in step with them.
    void fieldsShown() override { mapFields(); }
};

ReportGrid::ReportGrid(const QString &objectName, QWidget *parent)
    : QTableView(parent)
    , m_model(new GridModel(this))
{
    setObjectName(objectName);
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAlternatingRowColors(true);
    // Row height is the font height plus 6 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setMinimumWidth(28);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
}

void ReportGrid::setColumns(const QList<GridColumn> &columns)
{
    // The reset around the change makes attached views read the column count and headings again.
    m_model->beginResetModel();
    m_model->columns = columns;
    m_model->mapFields();
    m_model->endResetModel();
    // Widths are applied here and again after each refresh has shown its rows.
    for (int i = 0; i < columns.size(); ++i)
        setColumnWidth(i, columns[i].width);
}

bool ReportGrid::refresh(const Query &query, QString *error)
{
    // fail stores the reason only when a pointer was given and always returns false, so each early
    // exit leaves the model as it was.
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (const qvn::Done ready = qvn::readyForStatements(); !ready)
        return fail(ready.failure);
    // The change mark is taken before the first block is read, and handed to show along with it.
    const auto mark = qvn::changeMark();
    auto first = query.readBlock(0, BlockList::kBlockRows);
    if (!first)
        return fail(first.failure);
    // Only fields the statement returns can be summed here; a totalled name it lacks is skipped.
    const QStringList names = first->fields;
    // The count and the sums the window shows, in one pass; any other sum is
    // read when it is asked for.
    QString totals = QStringLiteral("SELECT COUNT(*)");
    QStringList summed;
    QList<bool> inCents;
    for (const QString &f : names) {
        // Skips fields not asked for, and repeats that differ only by case, so each sum appears
        // once.
        if (!m_totalled.contains(f, Qt::CaseInsensitive) || summed.contains(f, Qt::CaseInsensitive))
            continue;
        const bool cents = amountField(f);
        totals += QStringLiteral(", ") + (cents ? centsSumSql(f) : millionthsSumSql(f));
        summed << f;
        inCents << cents;
    }
    // With fields amount and qty this reads SELECT COUNT(*), sum of amount, sum of qty FROM
    // (statement) AS grid, with the statement's own bound values. Column 0 is the count and column
    // i + 1 is the i-th summed field.
    QSqlQuery counted = Statement::run(totals + QStringLiteral(" FROM (") + query.sql + QStringLiteral(") AS grid"), query.values);
    if (!counted.isActive() || !counted.next())
        return fail(failureOf(counted));
    // The count comes from the database rather than the block, so it covers rows not read yet.
    const int rows = counted.value(0).toInt();
    QHash<QString, double> sums;
    for (int i = 0; i < summed.size(); ++i)
        sums.insert(summed[i].toLower(), inCents[i] ? fromCents(counted.value(i + 1))
                                                    : fromMillionths(counted.value(i + 1)));

    // Sums and rows are replaced only here, after every step has succeeded; a failed refresh keeps
    // the earlier ones.
    m_model->sums = sums;
    m_model->show(query, rows, std::move(*first), mark);
    for (int i = 0; i < m_model->columns.size(); ++i)
        setColumnWidth(i, m_model->columns[i].width);
    return true;
}

int ReportGrid::rowCount() const
{
    return m_model->rowCount();
}

QString ReportGrid::text(int row, int column) const
{
    // A column out of range gives an empty string; the row is checked by storedField.
    if (column < 0 || column >= m_model->columns.size())
        return QString();
    return m_model->shown(row, column);
}

QVariant ReportGrid::value(int row, const QString &field) const
{
    // Searches the statement's fields directly, so a field with no grid column can still be read.
    for (int i = 0; i < m_model->fields().size(); ++i) {
        if (m_model->fields()[i].compare(field, Qt::CaseInsensitive) == 0)
            return m_model->storedField(row, i);
    }
    return QVariant();
}

void ReportGrid::setTotalled(const QStringList &fields)
{
    m_totalled = fields;
}

// A field counts as an amount only when some column shows it in an amount format; every other
// field is summed in millionths.
bool ReportGrid::amountField(const QString &field) const
{
    for (const GridColumn &c : m_model->columns)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0 && isAmount(c.format))
            return true;
    return false;
}

double ReportGrid::sum(const QString &field) const
{
    // Keys are lower case, matching those stored by refresh.
    const auto known = m_model->sums.constFind(field.toLower());
    if (known != m_model->sums.constEnd())
        return *known;
    QString name;
    // The last case-insensitive match gives the name as the statement spells it.
    for (const QString &f : m_model->fields())
        if (f.compare(field, Qt::CaseInsensitive) == 0)
            name = f;
    // An unknown field, or a grid with no rows, gives 0 without a query.
    if (name.isEmpty() || m_model->rowCount() == 0)
        return 0.0;
    const bool cents = amountField(name);
    const QVariant total = Statement::scalar(QStringLiteral("SELECT ") + (cents ? centsSumSql(name) : millionthsSumSql(name))
                                                 + QStringLiteral(" FROM (") + m_model->statement().sql
                                                 + QStringLiteral(") AS grid"),
                                             m_model->statement().values);
    const double value = cents ? fromCents(total) : fromMillionths(total);
    // Kept until the next refresh, as the sums read with the count.
    if (total.isValid())
        m_model->sums.insert(name.toLower(), value);
    return value;
}

}  // namespace qvn::reports
