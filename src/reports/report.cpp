#include "reports/report.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>
#include <memory>
#include <optional>

#include "data/Funciones.h"
#include "db/list_blocks.h"
#include "data/money.h"
#include "data/report_statements.h"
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

// An amount to the cent, half away from zero (Money's one rounding). An
// amount already in whole cents (the common case, up to binary noise far
// below a cent) is taken as it is, without reading its decimal text.
Money toTheCent(double value)
{
    if (std::fabs(value) < 1e9) {
        const double cents = std::nearbyint(value * 100.0);
        if (std::fabs(value * 100.0 - cents) < 1e-6)
            return Money::fromCents(qint64(cents));
    }
    return Money::fromAmount(value);
}

// The stored form "yyyy-MM-dd HH:mm:ss" (or the day alone) read by hand:
// "dd/MM/yyyy HH:mm:ss", the day alone at midnight unless `alwaysTime`.
// Nothing when the text is not in that form or is no real moment.
std::optional<QString> storedMomentText(QStringView s, bool alwaysTime)
{
    if (s.size() != 19 && s.size() != 10)
        return std::nullopt;
    auto digits = [s](int from, int n, int &out) {
        out = 0;
        for (int i = from; i < from + n; ++i) {
            const char16_t c = s[i].unicode();
            if (c < u'0' || c > u'9')
                return false;
            out = out * 10 + (c - u'0');
        }
        return true;
    };
    int y, mo, d, h = 0, mi = 0, se = 0;
    if (!digits(0, 4, y) || s[4] != u'-' || !digits(5, 2, mo) || s[7] != u'-' || !digits(8, 2, d)
        || !QDate::isValid(y, mo, d))
        return std::nullopt;
    if (s.size() == 19
        && (s[10] != u' ' || !digits(11, 2, h) || s[13] != u':' || !digits(14, 2, mi) || s[16] != u':'
            || !digits(17, 2, se) || !QTime::isValid(h, mi, se)))
        return std::nullopt;
    QString text;
    text.reserve(19);
    text += s.mid(8, 2);
    text += QLatin1Char('/');
    text += s.mid(5, 2);
    text += QLatin1Char('/');
    text += s.mid(0, 4);
    if (!alwaysTime && h == 0 && mi == 0 && se == 0)
        return text;
    text += QLatin1Char(' ');
    if (s.size() == 19)
        text += s.mid(11, 8);
    else
        text += QLatin1String("00:00:00");
    return text;
}

QString dateTimeText(const QVariant &value, bool alwaysTime)
{
    const QString stored = value.toString().trimmed();
    if (const std::optional<QString> quick = storedMomentText(stored, alwaysTime))
        return *quick;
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

// An amount's cents written in the column's format.
QString formatCents(qint64 cents, Format format)
{
    const Money amount = Money::fromCents(cents);
    return format == Format::Money ? amount.textTwoDecimals() : amount.text();
}

bool anySummed(const Layout &layout)
{
    for (const Column &c : layout.columns)
        if (c.summed)
            return true;
    return false;
}

Document::Row sumRow(const Layout &layout, Document::RowKind kind, const QString &label,
                     const QList<ColumnSum> &sums)
{
    Document::Row row;
    row.kind = kind;
    for (int i = 0; i < layout.columns.size(); ++i) {
        const Column &c = layout.columns[i];
        if (!c.summed)
            row.cells << (i == 0 ? label : QString());
        else if (isAmount(c.format))
            row.cells << formatCents(sums[i].cents, c.format);
        else
            row.cells << formatValue(sums[i].number.value(), c.format);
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
        if (ok && v == std::trunc(v) && std::fabs(v) < 1e15)
            return v == 0.0 ? QStringLiteral("0") : QString::number(qint64(v));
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
        return ok ? toTheCent(v).textTwoDecimals() : value.toString();
    }
    case Format::Amount: {
        bool ok = false;
        const double v = value.toDouble(&ok);
        return ok ? toTheCent(v).text() : value.toString();
    }
    case Format::Date:
        return dateTimeText(value, false).left(10);
    case Format::DateTime:
        return dateTimeText(value, false);
    }
    return value.toString();
}

Composer::Composer(const Layout &layout)
    : m_layout(layout)
    , m_sums(anySummed(layout))
    , m_groupSums(layout.columns.size())
    , m_totalSums(layout.columns.size())
{
}

void Composer::closeGroup(QList<Document::Row> &out)
{
    if (m_inGroup && m_sums)
        out << sumRow(m_layout, Document::RowKind::Subtotal, m_layout.subtotalLabel, m_groupSums);
    m_groupSums.fill(ColumnSum());
}

void Composer::add(const QVariantList &r, QList<Document::Row> &out)
{
    if (m_layout.group) {
        const QVariant key = m_layout.group->field < r.size() ? r[m_layout.group->field] : QVariant();
        const QString text = formatValue(key, m_layout.group->format);
        if (!m_inGroup || text != m_currentGroup) {
            closeGroup(out);
            Document::Row heading;
            heading.kind = Document::RowKind::GroupHeading;
            heading.cells << m_layout.group->heading + text;
            out << heading;
            m_currentGroup = text;
            m_inGroup = true;
        }
    }
    Document::Row row;
    for (int i = 0; i < m_layout.columns.size(); ++i) {
        const Column &c = m_layout.columns[i];
        const QVariant v = c.field < r.size() ? r[c.field] : QVariant();
        row.cells << formatValue(v, c.format);
        if (c.summed) {
            // An amount adds up as it is shown: its cents.
            if (isAmount(c.format)) {
                const qint64 cents = v.isNull() ? 0 : toTheCent(v.toDouble()).cents();
                m_groupSums[i].cents += cents;
                m_totalSums[i].cents += cents;
            } else {
                const double d = v.toDouble();
                m_groupSums[i].number.add(d);
                m_totalSums[i].number.add(d);
            }
        }
    }
    out << row;
    ++m_rows;
}

void Composer::finish(QList<Document::Row> &out, QList<Line> &closing)
{
    closeGroup(out);
    if (m_layout.grandTotal && m_sums && m_rows > 0)
        out << sumRow(m_layout, Document::RowKind::Total, m_layout.totalLabel, m_totalSums);
    if (m_rows == 0)
        closing << Line{m_layout.english ? QStringLiteral("There are no rows for this report.")
                                         : QStringLiteral("No hay registros para este informe."),
                        false, Align::Left};
    if (m_layout.rowCount)
        closing << Line{(m_layout.english ? QStringLiteral("Records: ") : QStringLiteral("Cantidad de registros: "))
                            + QString::number(m_rows),
                        true, Align::Left};
}

Document frame(const QString &name, const Layout &layout, const QString &subtitle)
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
    return doc;
}

Result<Document> compose(const QString &name, const Layout &layout, const Rows &rows, const QString &subtitle)
{
    Document doc = frame(name, layout, subtitle);
    doc.dataRows = int(rows.size());
    if (layout.header) {
        auto header = layout.header(rows);
        if (!header)
            return Result<Document>::failed(header.failure);
        doc.header = std::move(header.value);
    }
    Composer composer(layout);
    for (const QVariantList &r : rows)
        composer.add(r, doc.rows);
    composer.finish(doc.rows, doc.footer);
    if (layout.footer)
        doc.footer += layout.footer(rows);
    return doc;
}

namespace {

// The entries of a report read from the database as they are drawn: one
// row of the statement at a time, composed on the way, on one statement
// read from the first row to the last. Its place (the rows read, the last
// one's key, the composer's sums and the entries it still holds) is a mark
// another source starts from: a statement that declares its order is then
// read a few rows at a time by key from the row before (nothing left open
// between reads), any other from that row's position on.
struct QueryMark : EntryMark {
    qint64 position = 0;
    std::optional<RowKey> lastKey;
    int fields = -1;
    Composer composer;
    QList<Entry> pending;
    bool done = false;

    explicit QueryMark(const Composer &c)
        : composer(c)
    {
    }
};

class QueryEntries : public EntrySource {
public:
    static constexpr int kChunk = 64;   // rows read at a time by key: about a page

    QueryEntries(const Layout &layout, const Query &query, std::shared_ptr<int> rows)
        : m_composer(layout)
        , m_statement(query)
        , m_rows(std::move(rows))
    {
    }

    bool next(Entry &entry) override
    {
        while (m_pending.isEmpty()) {
            if (m_done)
                return false;
            read();
        }
        entry = m_pending.takeFirst();
        return true;
    }

    QString error() const override { return m_error; }

    std::shared_ptr<const EntryMark> mark() const override
    {
        auto m = std::make_shared<QueryMark>(m_composer);
        m->position = m_position;
        m->lastKey = lastKey();
        m->fields = m_fields;
        // A list of its own, just large enough: the one being read keeps
        // room for many entries, and a mark is kept for every page.
        m->pending.reserve(m_pending.size());
        for (const Entry &e : m_pending)
            m->pending << e;
        m->done = m_done;
        return m;
    }

    bool seek(const EntryMark &place) override
    {
        const auto *at = dynamic_cast<const QueryMark *>(&place);
        if (!at)
            return false;
        m_composer = at->composer;
        m_position = at->position;
        m_lastKey = at->lastKey;
        m_lastRow.clear();
        m_fields = at->fields;
        m_pending = at->pending;
        m_done = at->done;
        m_buffer.clear();
        m_next = 0;
        m_lastChunk = false;
        m_query.reset();
        m_reader.reset();
        if (m_fields >= 0)
            m_reader.emplace(m_statement, m_fields);
        // Read by key once the statement's fields are known; otherwise by position.
        m_byKey = m_reader && m_reader->keyed();
        return true;
    }

private:
    // The next row of the statement; false at its end or on failure.
    bool nextRow(QVariantList &row)
    {
        if (!m_error.isEmpty())
            return false;
        if (m_byKey) {
            if (m_next == m_buffer.size() && (m_lastChunk || !readChunk()))
                return false;
            if (m_next == m_buffer.size())
                return false;
            row = m_buffer[m_next++];
        } else {
            if (!m_query && !openFrom(m_position))
                return false;
            if (!m_query->next()) {
                if (m_query->lastError().isValid())
                    m_error = failureOf(*m_query);
                return false;
            }
            row.clear();
            row.reserve(m_fields);
            for (int i = 0; i < m_fields; ++i)
                row << m_query->value(i);
        }
        // Its key is taken only when it is asked for (a mark, a read by key).
        m_lastRow = row;
        ++m_position;
        return true;
    }

    // The key of the last row read; nothing before the first or when the
    // statement declares no order.
    std::optional<RowKey> lastKey() const
    {
        if (m_lastRow.isEmpty() || !m_reader || !m_reader->keyed())
            return m_lastKey;
        return m_reader->keyOf(m_lastRow);
    }

    // The next rows of a statement read by key.
    bool readChunk()
    {
        m_buffer.clear();
        m_next = 0;
        auto rows = m_reader->read(lastKey(), kChunk);
        if (!rows) {
            m_error = rows.failure;
            return false;
        }
        m_buffer = std::move(rows.value);
        m_lastChunk = m_buffer.size() < kChunk;
        return true;
    }

    // The statement run from row `first` on, read a row at a time.
    bool openFrom(qint64 first)
    {
        m_query = std::make_unique<QSqlQuery>(g_db());
        m_query->setForwardOnly(true);
        const QString sql = first == 0 ? m_statement.sql : rowsFromSql(m_statement.sql);
        if (!m_query->prepare(sql)) {
            m_error = failureOf(*m_query);
            return false;
        }
        for (const QVariant &v : m_statement.values)
            m_query->addBindValue(v);
        if (first > 0)
            m_query->addBindValue(first);
        if (!m_query->exec()) {
            m_error = failureOf(*m_query);
            return false;
        }
        m_fields = m_query->record().count();
        m_reader.emplace(m_statement, m_fields);
        return true;
    }

    void read()
    {
        QList<Document::Row> rows;
        QVariantList r;
        if (nextRow(r)) {
            m_composer.add(r, rows);
            queue(rows);
            return;
        }
        m_done = true;
        m_buffer.clear();
        m_query.reset();
        if (!m_error.isEmpty())
            return;
        QList<Line> closing;
        m_composer.finish(rows, closing);
        queue(rows);
        for (const Line &l : closing)
            m_pending << Entry{Entry::FooterLine, {}, l};
        *m_rows = m_composer.rows();
    }

    void queue(const QList<Document::Row> &rows)
    {
        for (const Document::Row &r : rows)
            m_pending << Entry{Entry::Row, r, {}};
    }

    Composer m_composer;
    Query m_statement;
    std::shared_ptr<int> m_rows;
    std::unique_ptr<QSqlQuery> m_query;   // a statement read by position
    bool m_byKey = false;                 // read by key, after a seek
    QList<QVariantList> m_buffer;         // rows read by key
    int m_next = 0;
    bool m_lastChunk = false;             // the rows read by key reach the end
    qint64 m_position = 0;                // rows read so far
    std::optional<RowKey> m_lastKey;      // at the place sought
    QVariantList m_lastRow;               // the last row read since
    int m_fields = -1;
    std::optional<ListReader> m_reader;   // once the fields are known
    QList<Entry> m_pending;
    bool m_done = false;
    QString m_error;
};

}  // namespace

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
    // The tests' capture, and layouts whose lines above or below the table
    // read every row (an invoice: one ticket), get the document whole.
    if (installedCapture() || layout->header || layout->footer) {
        const auto result = Statement(sql, query.values).readAll();
        if (!result) {
            out.error = result.failure;
            return out;
        }
        const Result<Document> composed = compose(name, *layout, result->rows, subtitle);
        if (!composed) {
            out.error = composed.failure;
            return out;
        }
        const Document &doc = *composed;
        out.rows = doc.dataRows;
        if (installedCapture()) {
            installedCapture()(doc);
            out.ok = true;
            return out;
        }
        return send(Printable{doc, entriesOf(doc)}, destination());
    }

    // Every other report is read as it is drawn, page by page.
    if (const qvn::Done ready = qvn::readyForStatements(); !ready) {
        out.error = ready.failure;
        return out;
    }
    {
        QSqlQuery check(g_db());
        if (!check.prepare(sql)) {
            out.error = failureOf(check);
            return out;
        }
    }
    auto rows = std::make_shared<int>(0);
    Query statement = query;   // with its order and its parts, read by key
    statement.sql = sql;
    Printable report{frame(name, *layout, subtitle),
                     [layout = *layout, statement, rows]() -> std::unique_ptr<EntrySource> {
                         return std::make_unique<QueryEntries>(layout, statement, rows);
                     }};
    out = send(report, destination());
    out.rows = *rows;
    return out;
}

}  // namespace qvn::reports
