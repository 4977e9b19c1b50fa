#include "reports/report_grid.h"

#include <QHeaderView>


namespace qvn::reports {

class GridModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    using QAbstractTableModel::beginResetModel;
    using QAbstractTableModel::endResetModel;

    QList<GridColumn> columns;
    QStringList fields;                 // the last result's field names
    QList<QVariantList> rows;
    QList<int> fieldOf;                 // column -> field position, -1 when absent

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(rows.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(columns.size());
    }

    QVariant stored(int row, int column) const
    {
        const int f = fieldOf.value(column, -1);
        if (row < 0 || row >= rows.size() || f < 0 || f >= rows[row].size())
            return QVariant();
        return rows[row][f];
    }

    QString shown(int row, int column) const { return formatValue(stored(row, column), columns[column].format); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return QVariant();
        if (role == Qt::DisplayRole)
            return shown(index.row(), index.column());
        if (role == Qt::TextAlignmentRole) {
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
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < columns.size())
            return columns[section].heading;
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    void mapFields()
    {
        fieldOf.clear();
        for (const GridColumn &c : columns) {
            int found = -1;
            for (int i = 0; i < fields.size(); ++i) {
                if (fields[i].compare(c.field, Qt::CaseInsensitive) == 0) {
                    found = i;
                    break;
                }
            }
            fieldOf << found;
        }
    }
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
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setMinimumWidth(28);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
}

void ReportGrid::setColumns(const QList<GridColumn> &columns)
{
    m_model->beginResetModel();
    m_model->columns = columns;
    m_model->mapFields();
    m_model->endResetModel();
    for (int i = 0; i < columns.size(); ++i)
        setColumnWidth(i, columns[i].width);
}

bool ReportGrid::refresh(const Query &query, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    QString why;
    auto result = query.readAll(&why);
    if (!result)
        return fail(why);

    m_model->beginResetModel();
    m_model->fields = std::move(result->fields);
    m_model->rows = std::move(result->rows);
    m_model->mapFields();
    m_model->endResetModel();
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
    if (column < 0 || column >= m_model->columns.size())
        return QString();
    return m_model->shown(row, column);
}

QVariant ReportGrid::value(int row, const QString &field) const
{
    if (row < 0 || row >= m_model->rows.size())
        return QVariant();
    for (int i = 0; i < m_model->fields.size(); ++i) {
        if (m_model->fields[i].compare(field, Qt::CaseInsensitive) == 0)
            return m_model->rows[row].value(i);
    }
    return QVariant();
}

double ReportGrid::sum(const QString &field) const
{
    ExactSum total;
    for (int r = 0; r < m_model->rows.size(); ++r)
        total.add(value(r, field).toDouble());
    return total.value();
}

}  // namespace qvn::reports
