#include "reports/report.h"

#include <cmath>

#include "data/Funciones.h"
#include "platform/regional.h"
#include "platform/registry.h"
#include "reports/report_output.h"

namespace qvn::reports {

namespace {

Capture &installedCapture()
{
    static Capture c;
    return c;
}

QString moneyText(double value)
{
    // Rounded as the amount it shows (its general number text), then to cents.
    QString text = QString::number(roundHalfEven(asShown(value), 2), 'f', 2);
    if (text == QLatin1String("-0.00"))
        text = QStringLiteral("0.00");
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

QString dateTimeText(const QVariant &value, bool alwaysTime)
{
    const QString stored = value.toString().trimmed();
    QDateTime moment = parseDbDateTime(stored);
    if (!moment.isValid()) {
        const QDate day = QDate::fromString(stored.left(10), Qt::ISODate);
        if (!day.isValid())
            return stored;
        moment = QDateTime(day, QTime(0, 0));
    }
    const QString date = dateText(moment.date());
    if (!alwaysTime && moment.time() == QTime(0, 0))
        return date;
    return date + QLatin1Char(' ') + moment.time().toString(QStringLiteral("HH:mm:ss"));
}

bool anySummed(const Layout &layout)
{
    for (const Column &c : layout.columns)
        if (c.summed)
            return true;
    return false;
}

Document::Row sumRow(const Layout &layout, Document::RowKind kind, const QString &label,
                     const QList<ExactSum> &sums)
{
    Document::Row row;
    row.kind = kind;
    for (int i = 0; i < layout.columns.size(); ++i) {
        const Column &c = layout.columns[i];
        if (c.summed)
            row.cells << formatValue(sums[i].value(), c.format);
        else
            row.cells << (i == 0 ? label : QString());
    }
    return row;
}

}  // namespace

void ExactSum::add(double x)
{
    const double t = m_sum + x;
    if (std::abs(m_sum) >= std::abs(x))
        m_error += (m_sum - t) + x;
    else
        m_error += (x - t) + m_sum;
    m_sum = t;
}

QString formatValue(const QVariant &value, Format format)
{
    if (value.isNull() || !value.isValid())
        return QString();
    switch (format) {
    case Format::Text:
        return value.toString();
    case Format::Integer: {
        bool ok = false;
        const double v = value.toDouble(&ok);
        return ok ? numberText(roundHalfEven(v, 0)) : value.toString();
    }
    case Format::Number: {
        bool ok = false;
        const double v = value.toDouble(&ok);
        return ok ? numberText(v) : value.toString();
    }
    case Format::Money: {
        bool ok = false;
        const double v = value.toDouble(&ok);
        return ok ? moneyText(v) : value.toString();
    }
    case Format::Date:
        return dateTimeText(value, false).left(10);
    case Format::DateTime:
        return dateTimeText(value, false);
    }
    return value.toString();
}

Document compose(const QString &name, const Layout &layout, const Rows &rows, const QString &subtitle)
{
    Document doc;
    doc.name = name;
    doc.title = layout.title;
    doc.subtitle = subtitle;
    doc.printedAt = QDateTime::currentDateTime();
    doc.orientation = layout.orientation;
    doc.showName = layout.showName;
    doc.english = layout.english;
    doc.columns = layout.columns;
    doc.dataRows = int(rows.size());
    if (layout.header)
        doc.header = layout.header(rows);

    const bool sums = anySummed(layout);
    QList<ExactSum> groupSums(layout.columns.size());
    QList<ExactSum> totalSums(layout.columns.size());
    QString currentGroup;
    bool inGroup = false;
    auto closeGroup = [&] {
        if (inGroup && sums)
            doc.rows << sumRow(layout, Document::RowKind::Subtotal, layout.subtotalLabel, groupSums);
        groupSums.fill(ExactSum());
    };

    for (const QVariantList &r : rows) {
        if (layout.group) {
            const QVariant key = layout.group->field < r.size() ? r[layout.group->field] : QVariant();
            const QString text = formatValue(key, layout.group->format);
            if (!inGroup || text != currentGroup) {
                closeGroup();
                Document::Row heading;
                heading.kind = Document::RowKind::GroupHeading;
                heading.cells << layout.group->heading + text;
                doc.rows << heading;
                currentGroup = text;
                inGroup = true;
            }
        }
        Document::Row row;
        for (int i = 0; i < layout.columns.size(); ++i) {
            const Column &c = layout.columns[i];
            const QVariant v = c.field < r.size() ? r[c.field] : QVariant();
            row.cells << formatValue(v, c.format);
            if (c.summed) {
                const double d = v.toDouble();
                groupSums[i].add(d);
                totalSums[i].add(d);
            }
        }
        doc.rows << row;
    }
    closeGroup();
    if (layout.grandTotal && sums && !rows.isEmpty())
        doc.rows << sumRow(layout, Document::RowKind::Total, layout.totalLabel, totalSums);

    if (rows.isEmpty())
        doc.footer << Line{layout.english ? QStringLiteral("There are no rows for this report.")
                                          : QStringLiteral("No hay registros para este informe."),
                           false, Align::Left};
    if (layout.rowCount)
        doc.footer << Line{(layout.english ? QStringLiteral("Records: ") : QStringLiteral("Cantidad de registros: "))
                               + QString::number(rows.size()),
                           true, Align::Left};
    if (layout.footer)
        doc.footer += layout.footer(rows);
    return doc;
}

Destination destination()
{
    if (!printDestination().trimmed().isEmpty())
        return Destination::Pdf;
    if (setting(QStringLiteral("ReportDestination"), QString()).trimmed().compare(QLatin1String("Printer"),
                                                                                   Qt::CaseInsensitive)
        == 0)
        return Destination::Printer;
    return Destination::Preview;
}

void setCapture(Capture capture)
{
    installedCapture() = std::move(capture);
}

Outcome run(const QString &name, const Query &query, const QString &subtitle)
{
    Outcome out;
    const std::optional<Layout> layout = findLayout(name);
    if (!layout) {
        out.error = QStringLiteral("No se encuentra el informe '%1'.").arg(name);
        return out;
    }
    const QString sql = query.sql.trimmed().isEmpty() ? layout->source : query.sql;
    if (sql.trimmed().isEmpty()) {
        out.error = QStringLiteral("El informe '%1' no recibio los datos a imprimir.").arg(name);
        return out;
    }
    const auto result = qvn::Statement(sql, query.values).readAll(&out.error);
    if (!result)
        return out;

    const Document doc = compose(name, *layout, result->rows, subtitle);
    out.rows = doc.dataRows;
    if (installedCapture()) {
        installedCapture()(doc);
        out.ok = true;
        return out;
    }
    return send(Printable{doc, entriesOf(doc)}, destination());
}

}  // namespace qvn::reports
