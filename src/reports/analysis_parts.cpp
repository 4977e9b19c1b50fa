/*
 * Helpers for the analysis windows: a masked date box, the module error text, a scoped busy
 * cursor, the seller lookup of a list, and the range caption. ResultGrid runs a bound statement
 * into a new model that holds every row. It swaps that model in only on success and shows just the
 * configured fields, in their order. Each shown column gets a delegate that formats through
 * cellText, the same function text() uses, so drawn cells and read-back text agree.
 */
#include "reports/analysis_parts.h"

#include <QComboBox>
#include <QDate>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

#include "data/Funciones.h"
#include "data/Funciones_usuarios.h"
#include "platform/regional.h"

namespace qvn::analysis {

QLineEdit *dateBox(const char *name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    // Each 9 is a required digit and blanks show as spaces; the text has the form "05/03/2024".
    box->setInputMask(QStringLiteral("99/99/9999; "));
    box->setText(dateText(QDate::currentDate()));
    // The width is measured on one digit more than the mask holds, plus 16 pixels, so the whole
    // date fits with room for the frame.
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    return box;
}

QString moduleError(const QString &label, const QString &description)
{
    return QStringLiteral("Se Produjo un Error en el Modulo<") + label + QStringLiteral(">. Descripcion:") + description
        + QStringLiteral(" Comunique este mensaje al Administrador");
}

BusyCursor::BusyCursor()
{
    // Each object pushes one override cursor; m_on makes release pop it at most once, so the
    // destructor after release does not pop another window's cursor.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor()
{
    release();
}

void BusyCursor::release()
{
    if (m_on)
        QGuiApplication::restoreOverrideCursor();
    m_on = false;
}

std::optional<qint64> chosenSeller(const QComboBox *combo)
{
    // A missing list, no selection (-1) or the first entry all give nothing.
    if (!combo || combo->currentIndex() <= 0)
        return std::nullopt;
    // An entry carrying data gives that number directly; otherwise the shown name is looked up.
    const QVariant id = combo->currentData();
    if (id.isValid())
        return id.toLongLong();
    return busco_nomyape_id(combo->currentText());
}

bool runReport(const QString &file, const BoundStatement &statement, const QString &subtitle, QString *error)
{
    Q_UNUSED(statement);
    Q_UNUSED(subtitle);
    if (error)
        *error = QStringLiteral("No se encuentra el reporte ") + file;
    return false;
}

QString rangeText(const QString &fromWord, const QDate &from, const QString &toWord, const QDate &to)
{
    return fromWord + QLatin1Char(' ') + dateText(from) + QLatin1Char(' ') + toWord + QLatin1Char(' ') + dateText(to);
}

namespace {

QString cellText(const QVariant &v, Cell kind)
{
    // A NULL shows as empty text rather than 0 or a date.
    if (v.isNull())
        return QString();
    switch (kind) {
    case Cell::Number: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok ? numberText(d) : v.toString();
    }
    case Cell::Date:
    case Cell::DateTime: {
        const QDateTime moment = parseDbDateTime(v.toString());
        if (!moment.isValid())
            return v.toString();
        // A midnight time is dropped: a stored 00:00:00 shows the date only, while any other time
        // adds " HH:mm:ss". Unparsable text is shown as stored.
        if (kind == Cell::Date || moment.time() == QTime(0, 0))
            return dateText(moment.date());
        return dateText(moment.date()) + moment.time().toString(QStringLiteral(" HH:mm:ss"));
    }
    case Cell::Text:
        break;
    }
    return v.toString();
}

class CellDelegate : public QStyledItemDelegate {
public:
    CellDelegate(Cell kind, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_kind(kind)
    {
    }
    // The locale is ignored; all formatting goes through cellText.
    QString displayText(const QVariant &value, const QLocale &) const override { return cellText(value, m_kind); }
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (m_kind == Cell::Number)
            option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }

private:
    Cell m_kind;
};

}  // namespace

ResultGrid::ResultGrid(const char *name, const QList<GridColumn> &columns, QWidget *parent)
    : QTableView(parent)
    , m_columns(columns)
{
    setObjectName(QString::fromLatin1(name));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAlternatingRowColors(true);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // Before the first refresh the grid shows its headings and no row.
    auto *empty = new QStandardItemModel(0, m_columns.size(), this);
    for (int c = 0; c < m_columns.size(); ++c) {
        empty->setHeaderData(c, Qt::Horizontal, m_columns[c].heading);
        setColumnWidth(c, m_columns[c].width);
    }
    setModel(empty);
    for (int c = 0; c < m_columns.size(); ++c)
        setColumnWidth(c, m_columns[c].width);
}

ResultGrid::~ResultGrid() = default;

bool ResultGrid::refresh(const BoundStatement &statement, QString *error)
{
    QSqlQuery q(g_db());
    // A failed prepare still binds the values, but ok stays false so exec never runs.
    bool ok = q.prepare(statement.sql);
    for (const QVariant &v : statement.values)
        q.addBindValue(v);
    ok = ok && q.exec();
    if (!ok) {
        if (error)
            *error = databaseOpen() ? q.lastError().text() : QStringLiteral("No hay una base de datos abierta.");
        return false;
    }
    // Every row is read now, so that counts and sums see them all.
    auto *model = new QSqlQueryModel(this);
    model->setQuery(std::move(q));
    // Reading every row now lets rows() and columnValues count all rows, not just the first
    // fetched batch.
    while (model->canFetchMore())
        model->fetchMore();
    if (model->lastError().isValid()) {
        if (error)
            *error = model->lastError().text();
        // On failure the new model is dropped; m_model and the rows shown stay as they were.
        delete model;
        return false;
    }
    // Only the columns of the grid, in its order, under its headings.
    const QSqlRecord record = model->record();
    QList<int> positions;
    for (const GridColumn &c : m_columns)
        positions << record.indexOf(c.field);
    // The old model is deleted only after the view has switched to the new one.
    QSqlQueryModel *old = m_model;
    m_model = model;
    setModel(model);
    for (int c = 0; c < record.count(); ++c) {
        // Delegates are cleared on every column first, because field positions can differ from one
        // statement to the next.
        setItemDelegateForColumn(c, nullptr);
        setColumnHidden(c, !positions.contains(c));
    }
    for (int i = 0; i < m_columns.size(); ++i) {
        const int c = positions[i];
        if (c < 0)
            continue;
        model->setHeaderData(c, Qt::Horizontal, m_columns[i].heading);
        // Parented to the model, the delegate is deleted along with the model at the next
        // successful refresh.
        setItemDelegateForColumn(c, new CellDelegate(m_columns[i].kind, model));
        setColumnWidth(c, m_columns[i].width);
        // Moves each field to the grid's order. For example, a field at record position 4 listed
        // first in m_columns becomes the first visible column.
        horizontalHeader()->moveSection(horizontalHeader()->visualIndex(c), i);
    }
    delete old;
    return true;
}

int ResultGrid::rows() const
{
    // Zero before the first successful refresh.
    return m_model ? m_model->rowCount() : 0;
}

QVariant ResultGrid::value(int row, const QString &field) const
{
    if (!m_model)
        return QVariant();
    // A field the statement lacks gives an invalid QVariant.
    return m_model->record(row).value(field);
}

QString ResultGrid::text(int row, int column) const
{
    // column counts grid columns (m_columns), not model positions.
    if (!m_model || column < 0 || column >= m_columns.size())
        return QString();
    return cellText(value(row, m_columns[column].field), m_columns[column].kind);
}

QVariantList ResultGrid::columnValues(const QString &field) const
{
    QVariantList out;
    for (int r = 0; r < rows(); ++r)
        out << value(r, field);
    return out;
}

}  // namespace qvn::analysis
