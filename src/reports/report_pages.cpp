// Page breaks, the plain text and the drawing of a report.
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <cmath>

#include "platform/regional.h"
#include "reports/report_fit.h"
#include "reports/report_output.h"

namespace qvn::reports {

namespace {

// Heights in points.
constexpr double kMargin = 36.0;
// The band and strip heights below add up in bandHeight and Geometry::room, so changing one moves
// every entry on every page and can change the page breaks.
constexpr double kTitleHeight = 22.0;
constexpr double kInfoHeight = 14.0;
constexpr double kSubtitleHeight = 14.0;
constexpr double kGap = 6.0;
constexpr double kHeadingsHeight = 18.0;
// kPitch is the height of one text line in an entry: it goes with the line count to rowHeightFor
// and is the box height for single-line texts.
constexpr double kPitch = 12.5;
constexpr double kBottom = 18.0;
// kBodyPoints and kTitlePoints are font sizes in points, not heights; fitted texts may be drawn
// smaller than these.
constexpr double kBodyPoints = 8.5;
constexpr double kTitlePoints = 13.0;
// Padding kept clear on each side of a column's text, so a cell's text gets its column width less
// twice this.
constexpr double kCellPadding = 3.0;

// The band is the title, the date line and, only when there is a subtitle, its line, then a gap:
// with the constants, 22 + 14 + 6 = 42 points without a subtitle and 56 with one.
double bandHeight(const Document &d)
{
    return kTitleHeight + kInfoHeight + (d.subtitle.isEmpty() ? 0.0 : kSubtitleHeight) + kGap;
}

// The date line of the band, used by both the drawn and the plain text output, in English or
// Spanish by d.english, with the time as 24-hour hours and minutes.
QString printedAtText(const Document &d)
{
    return (d.english ? QStringLiteral("Date: ") : QStringLiteral("Fecha: ")) + dateText(d.printedAt.date()) + QLatin1Char(' ')
        + d.printedAt.time().toString(QStringLiteral("HH:mm"));
}

QString pageText(const Document &d, int page, int pages)
{
    return (d.english ? QStringLiteral("Page %1 of %2") : QStringLiteral("Pagina %1 de %2")).arg(page).arg(pages);
}

// Only rows of kind GroupHeading count; walk uses this to keep a heading from being the last entry
// of a page.
bool isGroupHeading(const Entry &e)
{
    return e.kind == Entry::Row && e.row.kind == Document::RowKind::GroupHeading;
}

// Where everything of a page goes, in points from the printable area's
// top left corner, and the fonts.
class Geometry {
public:
    // The printable rectangle is moved to 0,0 so that every rectangle here is relative to its top
    // left corner; columns share the width in proportion to their widths, each counted as at least
    // 1.
    explicit Geometry(const Document &d)
        : body(font(kBodyPoints, false))
        , bold(font(kBodyPoints, true))
        , title(font(kTitlePoints, true))
        , m_doc(d)
    {
        m_area = pageLayoutFor(d).paintRect(QPageLayout::Point);
        m_area.moveTo(0, 0);
        // Example: widths 10 and 30 on a 520-point wide area give a total of 40, so the columns
        // are 130 and 390 points wide, the second starting at x 130.
        int total = 0;
        for (const Column &c : d.columns)
            total += std::max(1, c.width);
        double x = 0;
        for (const Column &c : d.columns) {
            const double w = m_area.width() * std::max(1, c.width) / std::max(1, total);
            // Column rectangles carry only x and width; the painters supply y and height for each
            // row.
            cols << QRectF(x, 0, w, 0);
            x += w;
        }
    }

    double width() const { return m_area.width(); }
    double height() const { return m_area.height(); }
    // The room the entries of one page share.
    double room() const { return m_area.height() - bandHeight(m_doc) - kHeadingsHeight - kBottom; }

    // From the left edge to the first summed column.
    double labelWidth() const
    {
        for (int i = 0; i < m_doc.columns.size(); ++i)
            if (m_doc.columns[i].summed)
                return cols[i].x();
        // With no summed column, the label spans the whole width.
        return width();
    }
    // col must be an index of the document's columns.
    double cellWidth(int col) const { return cols[col].width() - 2 * kCellPadding; }

    // The texts of an entry, each with the font and the width it is written in.
    template<typename Visit>
    void texts(const Entry &e, Visit visit) const
    {
        // The index passed to visit is -1 for a full-width text, -2 for a total's label and
        // otherwise the column number; header and footer lines are one full-width text, bold if
        // the line says so.
        if (e.kind != Entry::Row) {
            visit(-1, e.line.bold ? bold : body, width(), e.line.text);
            return;
        }
        const Document::Row &row = e.row;
        switch (row.kind) {
        case Document::RowKind::GroupHeading:
            visit(-1, bold, width(), row.cells.value(0));
            return;
        // Totals write only their summed columns in cells; when the first column is not summed,
        // its text is the label, spread from the left edge to the first summed column.
        case Document::RowKind::Subtotal:
        case Document::RowKind::Total:
            for (int i = 0; i < m_doc.columns.size(); ++i) {
                if (m_doc.columns[i].summed)
                    visit(i, bold, cellWidth(i), row.cells.value(i));
                else if (i == 0)
                    visit(-2, bold, labelWidth() - 2 * kCellPadding, row.cells.value(0));
            }
            return;
        case Document::RowKind::Data:
            for (int i = 0; i < m_doc.columns.size(); ++i)
                visit(i, body, cellWidth(i), row.cells.value(i));
            return;
        }
    }

    // The tallest text decides: a data row whose widest cell wraps to 3 lines while the others fit
    // on one gets rowHeightFor(3, kPitch). The column index is not needed here.
    double entryHeight(const Entry &e) const
    {
        int lines = 1;
        texts(e, [&lines](int, const TextFitter &font, double w, const QString &s) {
            lines = std::max(lines, font.fit(s, w).lineCount());
        });
        return rowHeightFor(lines, kPitch);
    }

    // Public so that PagePainter draws with the same fitters; its font cache compares them by
    // address.
    const TextFitter body, bold, title;
    QList<QRectF> cols;

private:
    // The application's default font at the given size and weight.
    static QFont font(double points, bool isBold)
    {
        QFont f = QGuiApplication::font();
        f.setPointSizeF(points);
        f.setBold(isBold);
        return f;
    }

    // Held by reference: the Document must outlive the Geometry.
    const Document &m_doc;
    QRectF m_area;
};

// Goes through the entries once, calling page(n) when page n starts and
// entry(e, y) for each entry at its height on the page; `starts` are the
// page starts of a first pass (empty: this is the first pass, which finds
// them).
template<typename PageStart, typename EntryAt>
bool walk(const Geometry &g, EntrySource &source, QList<int> &starts, bool findStarts, PageStart page,
          EntryAt entryAt, EntryMarks *marks = nullptr)
{
    // The first pass starts the list with entry 0 as the first page's start; later passes only
    // read starts and must be given the list a first pass produced.
    if (findStarts)
        starts = {0};
    // The places before the entry about to be read and before the one read last.
    std::shared_ptr<const EntryMark> before = marks ? source.mark() : nullptr;
    std::shared_ptr<const EntryMark> previous;
    // marks[k] ends up as the place to read page k's first entry from, with marks[0] the source's
    // place before anything is read; it grows in step with starts.
    if (marks)
        *marks = {before};
    Entry e;
    int n = 0;
    int pageNo = 0;
    double used = 0;
    int onPage = 0;
    bool lastWasHeading = false;
    double lastHeight = 0;
    // Page 0 is announced before any entry, so an empty source still gives one page.
    page(0);
    while (source.next(e)) {
        const double h = g.entryHeight(e);
        if (findStarts) {
            // A break is taken only when the page already holds an entry, so an entry taller than
            // the room gets a page of its own instead of looping; the 1e-6 keeps rounding in the
            // sums from pushing an exact fit onto the next page.
            if (onPage > 0 && used + h > g.room() + 1e-6) {
                // A group heading never ends a page: it moves to the next one.
                if (lastWasHeading && onPage > 1) {
                    // The heading, entry n-1, opens the new page with its height already used.
                    // With onPage at 1 the heading is alone on its page and stays there. Example:
                    // room 100, used 78, a heading of 12 makes 90, and a row of 15 would exceed
                    // 100, so the new page starts at the heading, used 12, and the row brings it
                    // to 27.
                    starts << n - 1;
                    if (marks)
                        *marks << previous;
                    used = lastHeight;
                    onPage = 1;
                } else {
                    // Otherwise entry n opens the page, and the place before it is the mark.
                    starts << n;
                    if (marks)
                        *marks << before;
                    used = 0;
                    onPage = 0;
                }
            }
            used += h;
            ++onPage;
            lastWasHeading = isGroupHeading(e);
            lastHeight = h;
        } else {
            // Later passes turn the page exactly at the recorded starts, with offsets from 0 on
            // each page, so their pages match the first pass.
            if (pageNo + 1 < starts.size() && n == starts[pageNo + 1]) {
                page(++pageNo);
                used = 0;
            }
            entryAt(e, used, h);
            used += h;
        }
        ++n;
        // After each next(), previous becomes the place before the entry just read, which a moved
        // heading's page needs, and before the place of the entry to come.
        if (marks) {
            previous = std::move(before);
            before = source.mark();
        }
    }
    // Success means the source reached its end with no error, whether or not any entry was read.
    return source.error().isEmpty();
}

// Plain text --------------------------------------------------------------

QString fit(const QString &text, int width, Align align)
{
    // Text as long as the width or longer comes back unchanged, so a cell can run past its column.
    if (text.size() >= width)
        return text;
    const int pad = width - int(text.size());
    switch (align) {
    case Align::Right: return QString(pad, QLatin1Char(' ')) + text;
    // Centred text puts the odd space on the right: pad 5 gives 2 spaces before and 3 after.
    case Align::Center: return QString(pad / 2, QLatin1Char(' ')) + text + QString(pad - pad / 2, QLatin1Char(' '));
    case Align::Left: break;
    }
    return text + QString(pad, QLatin1Char(' '));
}

// One space between columns and at least 40 characters: widths 10 and 12 give 10 + 1 + 12 + 1 - 1
// = 22, so 40.
int textWidth(const Document &d)
{
    int w = 0;
    for (const Column &c : d.columns)
        w += c.width + 1;
    return std::max(w - 1, 40);
}

// Group headings are their first cell alone; other rows pad each cell to its column's width and
// alignment, join the cells with single spaces and drop trailing spaces.
QString rowText(const Document &d, const Document::Row &row)
{
    if (row.kind == Document::RowKind::GroupHeading)
        return row.cells.value(0);
    QStringList cells;
    for (int i = 0; i < d.columns.size(); ++i)
        cells << fit(row.cells.value(i), d.columns[i].width, d.columns[i].align);
    QString text = cells.join(QLatin1Char(' '));
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

// Left lines are kept as they are; right and centred ones are placed within the report's text
// width.
QString lineText(const Document &d, const Line &line)
{
    if (line.align == Align::Left)
        return line.text;
    QString t = fit(line.text, textWidth(d), line.align);
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}

// Drawing -----------------------------------------------------------------

Qt::Alignment qtAlign(Align a)
{
    // Vertical centring matches the boxes used for rows, which are one pitch or one row high.
    switch (a) {
    case Align::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case Align::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    case Align::Left: break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// Draws one page through beginPage, then drawEntry for each entry in order, then endPage.
// Positions are in points, scaled by m_u to device dots. m_top, m_last and m_headings carry the
// page's state between these calls.
class PagePainter {
public:
    PagePainter(const Document &d, const Geometry &g, QPainter &p, double dotsPerPoint)
        : m_doc(d), m_g(g), m_p(p), m_u(dotsPerPoint)
    {
    }

    // The title band of page `number`; the entries follow from the returned height.
    double beginPage()
    {
        double y = 0;
        m_p.setPen(Qt::black);
        band(QRectF(0, y, width(), kTitleHeight), m_g.title, Qt::AlignHCenter | Qt::AlignVCenter, m_doc.title);
        y += kTitleHeight;
        // The date goes on the left and, when showName is set, the name on the right of the same
        // line.
        band(QRectF(0, y, width(), kInfoHeight), m_g.body, Qt::AlignLeft | Qt::AlignVCenter, printedAtText(m_doc));
        if (m_doc.showName)
            band(QRectF(0, y, width(), kInfoHeight), m_g.body, Qt::AlignRight | Qt::AlignVCenter, m_doc.name);
        y += kInfoHeight;
        if (!m_doc.subtitle.isEmpty()) {
            band(QRectF(0, y, width(), kSubtitleHeight), m_g.body, Qt::AlignLeft | Qt::AlignVCenter, m_doc.subtitle);
            y += kSubtitleHeight;
        }
        y += kGap;
        // m_top is where entry offset 0 lies; drawHeadings moves it down by the headings' height.
        m_top = y;
        m_last = 0;
        m_headings = false;
        return y;
    }

    void drawEntry(const Entry &e, double offset, double height)
    {
        // Headings are drawn before the first entry that is not a header line, so header lines sit
        // above the table.
        if (!m_headings && e.kind != Entry::HeaderLine)
            drawHeadings();
        const double y = m_top + offset;
        // m_last is the bottom of the last entry drawn, where the headings go when they follow
        // header lines.
        m_last = y + height;
        if (e.kind != Entry::Row) {
            text(QRectF(0, y, width(), height), e.line.bold ? m_g.bold : m_g.body, qtAlign(e.line.align), e.line.text,
                 kPitch);
            return;
        }
        drawRow(e.row, y, height);
    }

    void endPage(int number, int pages)
    {
        // A page of header lines only still gets its headings before the page number.
        if (!m_headings)
            drawHeadings();
        band(QRectF(0, m_g.height() - kBottom, width(), kBottom), m_g.body, Qt::AlignHCenter | Qt::AlignBottom,
             pageText(m_doc, number, pages));
    }

private:
    double width() const { return m_g.width(); }
    // Points to device dots: with dotsPerPoint 600 / 72, about 8.33, a box 100 points wide becomes
    // about 833 dots.
    QRectF dev(const QRectF &points) const
    {
        return QRectF(points.x() * m_u, points.y() * m_u, points.width() * m_u, points.height() * m_u);
    }

    void drawHeadings()
    {
        // Headings go below the lines above the table already drawn on this page.
        double y = m_headingsAt();
        // A 1-point rule above the headings and a 0.6-point one below them.
        rule(y, 1.0);
        for (int i = 0; i < m_doc.columns.size(); ++i) {
            const QRectF c = m_g.cols[i];
            text(QRectF(c.x() + kCellPadding, y, c.width() - 2 * kCellPadding, kHeadingsHeight), m_g.bold,
                 qtAlign(m_doc.columns[i].align), m_doc.columns[i].heading);
        }
        y += kHeadingsHeight;
        rule(y, 0.6);
        // Entry offsets are counted from m_top, so moving it keeps later entries below the
        // headings.
        m_top += kHeadingsHeight;
        m_headings = true;
    }
    // The headings go after the header lines already drawn, or at the end of the band when there
    // are none.
    double m_headingsAt() const { return m_last > m_top ? m_last : m_top; }

    // A text of the band at the top or bottom of the page: made as small as it
    // needs to be.
    void band(const QRectF &box, const TextFitter &font, Qt::Alignment align, const QString &s)
    {
        useFont(font, font.fit(s, box.width(), false).points);
        m_p.drawText(dev(box), int(align | Qt::TextDontClip), s);
    }

    // The painter's font set only when it changes.
    void useFont(const TextFitter &font, double points)
    {
        // Cached by address and size, so a different fitter with the same font still sets the
        // painter's font again.
        if (&font == m_font && points == m_points)
            return;
        m_font = &font;
        m_points = points;
        // A copy of the font is made only when the fitted size differs from the fitter's own.
        if (points == font.font().pointSizeF()) {
            m_p.setFont(font.font());
        } else {
            QFont f = font.font();
            f.setPointSizeF(points);
            m_p.setFont(f);
        }
    }

    // A text in its box: smaller when it needs to be, wrapped below the
    // readable size (the lines from the top of the box).
    void text(const QRectF &box, const TextFitter &font, Qt::Alignment align, const QString &s, double lineHeight = 0)
    {
        // Empty text draws nothing and leaves the painter's font as it was.
        if (s.isEmpty())
            return;
        const FittedText f = font.fit(s, box.width());
        useFont(font, f.points);
        // Without wrapped lines the text is one line at the fitted size, in a box one lineHeight
        // high when one is given, so it centres in the first line of a taller row.
        if (f.lines.isEmpty()) {
            m_p.drawText(dev(QRectF(box.x(), box.y(), box.width(), lineHeight > 0 ? lineHeight : box.height())),
                         int(align | Qt::TextDontClip), s);
            return;
        }
        // Wrapped lines keep the horizontal alignment, but each is centred in its own
        // kWrappedLineStep strip, starting 1 point below the top of the box.
        const Qt::Alignment across = (align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
        for (int i = 0; i < f.lines.size(); ++i)
            m_p.drawText(dev(QRectF(box.x(), box.y() + 1.0 + i * kWrappedLineStep, box.width(), kWrappedLineStep)),
                         int(across | Qt::TextDontClip), f.lines[i]);
    }

    void cell(int col, double y, double h, const TextFitter &font, Align align, const QString &s)
    {
        const QRectF c = m_g.cols[col];
        text(QRectF(c.x() + kCellPadding, y, c.width() - 2 * kCellPadding, h), font, qtAlign(align), s, kPitch);
    }

    // from and to are in points, and a negative to means the full width; the pen goes back to
    // plain black afterwards so the rule's width does not carry over.
    void rule(double y, double points, double from = 0, double to = -1)
    {
        QPen pen(Qt::black);
        pen.setWidthF(points * m_u);
        m_p.setPen(pen);
        m_p.drawLine(QPointF(from * m_u, y * m_u), QPointF((to < 0 ? width() : to) * m_u, y * m_u));
        m_p.setPen(Qt::black);
    }

    void drawRow(const Document::Row &row, double y, double h)
    {
        switch (row.kind) {
        case Document::RowKind::GroupHeading:
            text(QRectF(0, y, width(), h), m_g.bold, Qt::AlignLeft | Qt::AlignVCenter, row.cells.value(0), kPitch);
            return;
        case Document::RowKind::Subtotal:
        case Document::RowKind::Total:
            for (int i = 0; i < m_doc.columns.size(); ++i) {
                if (m_doc.columns[i].summed) {
                    // Each summed cell gets a short rule at its top, inside its padding: 0.8
                    // points for the total and 0.4 for subtotals.
                    rule(y + 0.5, row.kind == Document::RowKind::Total ? 0.8 : 0.4, m_g.cols[i].x() + kCellPadding,
                         m_g.cols[i].right() - kCellPadding);
                    cell(i, y, h, m_g.bold, m_doc.columns[i].align, row.cells.value(i));
                } else if (i == 0) {
                    // The label reads from the left edge, over the columns that are not summed.
                    text(QRectF(kCellPadding, y, m_g.labelWidth() - 2 * kCellPadding, h), m_g.bold,
                         Qt::AlignLeft | Qt::AlignVCenter, row.cells.value(0), kPitch);
                }
            }
            return;
        case Document::RowKind::Data:
            for (int i = 0; i < m_doc.columns.size(); ++i)
                cell(i, y, h, m_g.body, m_doc.columns[i].align, row.cells.value(i));
            return;
        }
    }

    // References only: the document, geometry and painter must outlive the PagePainter.
    const Document &m_doc;
    const Geometry &m_g;
    QPainter &m_p;
    double m_u = 1.0;
    double m_top = 0;
    double m_last = 0;
    bool m_headings = false;
    // The font last set on the painter, for useFont's cache.
    const TextFitter *m_font = nullptr;
    double m_points = 0;
};

// A composed document's place: the number of its next entry.
struct DocumentMark : EntryMark {
    explicit DocumentMark(int n)
        : next(n)
    {
    }
    int next;
};

// Reads a copy of the document as one sequence of header lines, then rows, then footer lines,
// indexed by m_next: with 2 header lines and 5 rows, entry 3 is the second row and entry 7 the
// first footer line.
class DocumentEntries : public EntrySource {
public:
    explicit DocumentEntries(Document d)
        : m_doc(std::move(d))
    {
    }
    bool next(Entry &e) override
    {
        // m_next keeps growing past the end, and every later index stays past the end, so a
        // finished source stays finished.
        int i = m_next++;
        if (i < m_doc.header.size()) {
            e.kind = Entry::HeaderLine;
            e.line = m_doc.header[i];
            return true;
        }
        i -= int(m_doc.header.size());
        if (i < m_doc.rows.size()) {
            e.kind = Entry::Row;
            e.row = m_doc.rows[i];
            return true;
        }
        i -= int(m_doc.rows.size());
        if (i < m_doc.footer.size()) {
            e.kind = Entry::FooterLine;
            e.line = m_doc.footer[i];
            return true;
        }
        return false;
    }

    std::shared_ptr<const EntryMark> mark() const override { return std::make_shared<DocumentMark>(m_next); }
    // Only marks made by a DocumentEntries are accepted; any other kind is refused and the place
    // is left as it was.
    bool seek(const EntryMark &place) override
    {
        const auto *at = dynamic_cast<const DocumentMark *>(&place);
        if (!at)
            return false;
        m_next = at->next;
        return true;
    }

private:
    const Document m_doc;
    int m_next = 0;
};

}  // namespace

// A4 in the document's orientation, with 36-point (half-inch) margins on every side; Geometry and
// the preview both take the page from here.
QPageLayout pageLayoutFor(const Document &document)
{
    return QPageLayout(QPageSize(QPageSize::A4), document.orientation,
                       QMarginsF(kMargin, kMargin, kMargin, kMargin), QPageLayout::Point);
}

// Each call of the returned function makes a new source from the captured copy, reading from its
// first entry.
EntrySources entriesOf(const Document &document)
{
    return [document]() -> std::unique_ptr<EntrySource> { return std::make_unique<DocumentEntries>(document); };
}

// A first pass over a new source that only measures: page starts go to starts, places to marks and
// a read error to error, and each out-parameter may be null.
bool layOut(const Document &document, const EntrySources &entries, QList<int> *starts, QString *error,
            EntryMarks *marks)
{
    const Geometry g(document);
    const std::unique_ptr<EntrySource> source = entries();
    QList<int> found;
    const bool ok = walk(g, *source, found, true, [](int) {}, [](const Entry &, double, double) {}, marks);
    if (!ok && error)
        *error = source->error();
    if (starts)
        *starts = found;
    return ok;
}

// A source placed at the first entry of page: by seek when marks has a place for it, otherwise by
// reading and dropping starts[page] entries from a new source; page 0 or a null source comes back
// as made.
std::unique_ptr<EntrySource> sourceAtPage(const EntrySources &entries, const QList<int> &starts,
                                          const EntryMarks &marks, int page)
{
    std::unique_ptr<EntrySource> source = entries();
    if (!source || page <= 0)
        return source;
    if (page < marks.size() && marks[page] && source->seek(*marks[page]))
        return source;
    // No place kept for the page: on from the first entry.
    source = entries();
    Entry skipped;
    // starts.value gives 0 for a page past the end, so nothing is skipped then.
    for (int i = 0; i < starts.value(page) && source->next(skipped); ++i) {
    }
    return source;
}

// Paints only the chosen pages, by 1-based number, one device page each. The source is kept when
// the next chosen page follows the one just painted, since it then stands at that page's start;
// after a gap it is placed again by sourceAtPage.
bool paintPages(const Document &document, const EntrySources &entries, QPagedPaintDevice &device,
                const std::function<bool(int page)> &chosen, QString *error)
{
    QList<int> starts;
    EntryMarks marks;
    if (!layOut(document, entries, &starts, error, &marks))
        return false;
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::TextAntialiasing);
    // A point is 1/72 inch, so this is the device's dots per point.
    const double dotsPerPoint = device.logicalDpiY() / 72.0;
    std::unique_ptr<EntrySource> source;
    int standsAt = -1;   // the page the source stands at
    bool ok = true;
    bool first = true;
    for (int page = 0; page < starts.size() && ok; ++page) {
        if (!chosen(page + 1))
            continue;
        // A new device page before each painted page but the first, so skipped pages leave no
        // blank sheets.
        if (!first)
            ok = device.newPage();
        first = false;
        if (!source || standsAt != page)
            source = sourceAtPage(entries, starts, marks, page);
        paintPage(document, starts, page, *source, painter, dotsPerPoint);
        standsAt = page + 1;
        if (!source->error().isEmpty()) {
            if (error)
                *error = source->error();
            ok = false;
        }
    }
    return painter.end() && ok;
}

// Read errors are not reported here; a failed read counts the pages found up to it.
int pageCount(const Document &document)
{
    QList<int> starts;
    layOut(document, entriesOf(document), &starts);
    return int(starts.size());
}

// Uses the same page breaks as the drawing, from layOut's starts. Each page is its lines joined by
// newlines with one at the end, and the pages are separated by form feeds.
QString plainText(const Document &document)
{
    QList<int> starts;
    const EntrySources entries = entriesOf(document);
    layOut(document, entries, &starts);
    const int pages = int(starts.size());
    const int width = textWidth(document);
    QStringList out;
    QStringList lines;
    bool headingsDone = false;
    auto headings = [&] {
        lines << QString(width, QLatin1Char('='));
        Document::Row row;
        for (const Column &c : document.columns)
            row.cells << c.heading;
        lines << rowText(document, row);
        lines << QString(width, QLatin1Char('-'));
        headingsDone = true;
    };
    // n is the 1-based number of the page being closed.
    auto endPage = [&](int n) {
        if (!headingsDone)
            headings();
        lines << fit(pageText(document, n, pages), width, Align::Center).trimmed();
        out << lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    };
    auto startPage = [&](int n) {
        // When page n (0-based) starts, the page before it, number n in 1-based terms, is closed.
        if (n > 0)
            endPage(n);
        lines.clear();
        headingsDone = false;
        lines << fit(document.title, width, Align::Center).trimmed();
        lines << printedAtText(document) + (document.showName ? QStringLiteral("  ") + document.name : QString());
        if (!document.subtitle.isEmpty())
            lines << document.subtitle;
    };
    const Geometry g(document);
    const std::unique_ptr<EntrySource> source = entries();
    // Only the order of entries matters here; the offsets and heights are ignored.
    walk(g, *source, starts, false, startPage, [&](const Entry &e, double, double) {
        if (!headingsDone && e.kind != Entry::HeaderLine)
            headings();
        switch (e.kind) {
        case Entry::HeaderLine:
        case Entry::FooterLine: lines << lineText(document, e.line); break;
        case Entry::Row: lines << rowText(document, e.row); break;
        }
    });
    // The last page is closed here, since no page start follows it.
    endPage(pages);
    return out.join(QLatin1Char('\f'));
}

// Draws every page in one pass over a single source, after layOut has fixed the breaks; each new
// page closes the one before it and asks the device for a new sheet.
bool paintReport(const Document &document, const EntrySources &entries, QPagedPaintDevice &device, QString *error)
{
    QList<int> starts;
    if (!layOut(document, entries, &starts, error))
        return false;
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::TextAntialiasing);
    const Geometry g(document);
    PagePainter pp(document, g, painter, device.logicalDpiY() / 72.0);
    const int pages = int(starts.size());
    bool ok = true;
    const std::unique_ptr<EntrySource> source = entries();
    const bool read = walk(
        g, *source, starts, false,
        [&](int n) {
            if (n > 0) {
                pp.endPage(n, pages);
                // Once newPage fails, ok stays false and no more sheets are asked for; drawing
                // goes on, but the result reports failure.
                ok = ok && device.newPage();
            }
            pp.beginPage();
        },
        [&](const Entry &e, double y, double h) { pp.drawEntry(e, y, h); });
    // The last page gets its footer only when every newPage succeeded.
    if (ok)
        pp.endPage(pages, pages);
    if (!read && error)
        *error = source->error();
    return painter.end() && ok && read;
}

// Draws page (0-based) from source, which must stand at the page's first entry, and leaves it at
// the next page's start.
void paintPage(const Document &document, const QList<int> &starts, int page, EntrySource &source,
               QPainter &painter, double dotsPerPoint)
{
    const Geometry g(document);
    PagePainter pp(document, g, painter, dotsPerPoint);
    const int pages = int(starts.size());
    // The last page has no following start; -1 never equals i, so it reads until the source ends.
    const int entries = page + 1 < pages ? starts[page + 1] - starts[page] : -1;
    pp.beginPage();
    double used = 0;
    Entry e;
    for (int i = 0; i != entries && source.next(e); ++i) {
        const double h = g.entryHeight(e);
        pp.drawEntry(e, used, h);
        used += h;
    }
    pp.endPage(page + 1, pages);
}

// A document drawn straight from its own entries, with no error text.
bool paintDocument(const Document &document, QPagedPaintDevice &device)
{
    return paintReport(document, entriesOf(document), device);
}

}  // namespace qvn::reports
