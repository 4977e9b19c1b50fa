// Page breaks, the plain text and the drawing of a report document.
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <cmath>

#include "platform/regional.h"
#include "reports/report_output.h"

namespace qvn::reports {

namespace {

// Heights in points.
constexpr double kMargin = 36.0;
constexpr double kTitleHeight = 22.0;
constexpr double kInfoHeight = 14.0;
constexpr double kSubtitleHeight = 14.0;
constexpr double kGap = 6.0;
constexpr double kHeadingsHeight = 18.0;
constexpr double kPitch = 12.5;
constexpr double kBottom = 18.0;
constexpr double kBodyPoints = 8.5;
constexpr double kTitlePoints = 13.0;
constexpr double kCellPadding = 3.0;
// A text too long for its place is written smaller, down to this size, before
// anything of it is cut.
constexpr double kSmallestPoints = 5.5;

double bandHeight(const Document &d)
{
    return kTitleHeight + kInfoHeight + (d.subtitle.isEmpty() ? 0.0 : kSubtitleHeight) + kGap;
}

int linesPerPage(const Document &d)
{
    const QRectF area = pageLayoutFor(d).paintRect(QPageLayout::Point);
    const double free = area.height() - bandHeight(d) - kHeadingsHeight - kBottom;
    return std::max(1, int(std::floor(free / kPitch)));
}

QString printedAtText(const Document &d)
{
    return (d.english ? QStringLiteral("Date: ") : QStringLiteral("Fecha: ")) + dateText(d.printedAt.date()) + QLatin1Char(' ')
        + d.printedAt.time().toString(QStringLiteral("HH:mm"));
}

QString pageText(const Document &d, int page, int pages)
{
    return (d.english ? QStringLiteral("Page %1 of %2") : QStringLiteral("Pagina %1 de %2")).arg(page).arg(pages);
}

// Plain text --------------------------------------------------------------

QString fit(const QString &text, int width, Align align)
{
    if (text.size() >= width)
        return text;
    const int pad = width - int(text.size());
    switch (align) {
    case Align::Right: return QString(pad, QLatin1Char(' ')) + text;
    case Align::Center: return QString(pad / 2, QLatin1Char(' ')) + text + QString(pad - pad / 2, QLatin1Char(' '));
    case Align::Left: break;
    }
    return text + QString(pad, QLatin1Char(' '));
}

int textWidth(const Document &d)
{
    int w = 0;
    for (const Column &c : d.columns)
        w += c.width + 1;
    return std::max(w - 1, 40);
}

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
    switch (a) {
    case Align::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case Align::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    case Align::Left: break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

class PagePainter {
public:
    PagePainter(const Document &d, QPainter &p, QPagedPaintDevice &device)
        : m_doc(d), m_p(p), m_device(device)
    {
        m_u = device.logicalDpiY() / 72.0;
        m_area = device.pageLayout().paintRect(QPageLayout::Point);
        m_body = QGuiApplication::font();
        m_body.setPointSizeF(kBodyPoints);
        m_bold = m_body;
        m_bold.setBold(true);
        m_title = m_bold;
        m_title.setPointSizeF(kTitlePoints);
        int total = 0;
        for (const Column &c : d.columns)
            total += std::max(1, c.width);
        double x = 0;
        for (const Column &c : d.columns) {
            const double w = m_area.width() * std::max(1, c.width) / std::max(1, total);
            m_cols << QRectF(x, 0, w, 0);
            x += w;
        }
    }

    void drawPage(const Page &page, int number, int pages)
    {
        double y = 0;
        m_p.setPen(Qt::black);
        text(QRectF(0, y, width(), kTitleHeight), m_title, Qt::AlignHCenter | Qt::AlignVCenter, m_doc.title);
        y += kTitleHeight;
        text(QRectF(0, y, width(), kInfoHeight), m_body, Qt::AlignLeft | Qt::AlignVCenter, printedAtText(m_doc));
        if (m_doc.showName)
            text(QRectF(0, y, width(), kInfoHeight), m_body, Qt::AlignRight | Qt::AlignVCenter, m_doc.name);
        y += kInfoHeight;
        if (!m_doc.subtitle.isEmpty()) {
            text(QRectF(0, y, width(), kSubtitleHeight), m_body, Qt::AlignLeft | Qt::AlignVCenter, m_doc.subtitle);
            y += kSubtitleHeight;
        }
        y += kGap;
        bool headings = false;
        auto drawHeadings = [&] {
            rule(y, 1.0);
            for (int i = 0; i < m_doc.columns.size(); ++i)
                cell(i, y, kHeadingsHeight, m_bold, m_doc.columns[i].align, m_doc.columns[i].heading);
            y += kHeadingsHeight;
            rule(y, 0.6);
            headings = true;
        };

        for (const PageItem &item : page) {
            if (!headings && item.kind != PageItem::HeaderLine)
                drawHeadings();
            switch (item.kind) {
            case PageItem::HeaderLine:
            case PageItem::FooterLine: {
                const Line &line = item.kind == PageItem::HeaderLine ? m_doc.header[item.index]
                                                                     : m_doc.footer[item.index];
                text(QRectF(0, y, width(), kPitch), line.bold ? m_bold : m_body, qtAlign(line.align), line.text);
                break;
            }
            case PageItem::Row:
                drawRow(m_doc.rows[item.index], y);
                break;
            }
            y += kPitch;
        }
        if (!headings)
            drawHeadings();
        text(QRectF(0, m_area.height() - kBottom, width(), kBottom), m_body, Qt::AlignHCenter | Qt::AlignBottom,
             pageText(m_doc, number, pages));
    }

private:
    double width() const { return m_area.width(); }
    // From the left edge to the first summed column.
    double labelWidth() const
    {
        for (int i = 0; i < m_doc.columns.size(); ++i)
            if (m_doc.columns[i].summed)
                return m_cols[i].x();
        return width();
    }
    QRectF dev(const QRectF &points) const
    {
        return QRectF(points.x() * m_u, points.y() * m_u, points.width() * m_u, points.height() * m_u);
    }

    void text(const QRectF &box, const QFont &font, Qt::Alignment align, const QString &s)
    {
        const QRectF d = dev(box);
        QFont f = font;
        const double needed = QFontMetricsF(f, &m_device).horizontalAdvance(s);
        if (needed > d.width() && d.width() > 0)
            f.setPointSizeF(std::max(kSmallestPoints, f.pointSizeF() * d.width() / needed * 0.97));
        m_p.setFont(f);
        const QString shown = QFontMetricsF(f, &m_device).elidedText(s, Qt::ElideRight, d.width());
        m_p.drawText(d, int(align), shown);
    }

    void cell(int col, double y, double h, const QFont &font, Align align, const QString &s)
    {
        const QRectF c = m_cols[col];
        text(QRectF(c.x() + kCellPadding, y, c.width() - 2 * kCellPadding, h), font, qtAlign(align), s);
    }

    void rule(double y, double points, double from = 0, double to = -1)
    {
        QPen pen(Qt::black);
        pen.setWidthF(points * m_u);
        m_p.setPen(pen);
        m_p.drawLine(QPointF(from * m_u, y * m_u), QPointF((to < 0 ? width() : to) * m_u, y * m_u));
        m_p.setPen(Qt::black);
    }

    void drawRow(const Document::Row &row, double y)
    {
        switch (row.kind) {
        case Document::RowKind::GroupHeading:
            text(QRectF(0, y, width(), kPitch), m_bold, Qt::AlignLeft | Qt::AlignVCenter, row.cells.value(0));
            return;
        case Document::RowKind::Subtotal:
        case Document::RowKind::Total:
            for (int i = 0; i < m_doc.columns.size(); ++i) {
                if (m_doc.columns[i].summed) {
                    rule(y + 0.5, row.kind == Document::RowKind::Total ? 0.8 : 0.4, m_cols[i].x() + kCellPadding,
                         m_cols[i].right() - kCellPadding);
                    cell(i, y, kPitch, m_bold, m_doc.columns[i].align, row.cells.value(i));
                } else if (i == 0) {
                    // The label reads from the left edge, over the columns that are not summed.
                    text(QRectF(kCellPadding, y, labelWidth() - 2 * kCellPadding, kPitch), m_bold,
                         Qt::AlignLeft | Qt::AlignVCenter, row.cells.value(0));
                }
            }
            return;
        case Document::RowKind::Data:
            for (int i = 0; i < m_doc.columns.size(); ++i)
                cell(i, y, kPitch, m_body, m_doc.columns[i].align, row.cells.value(i));
            return;
        }
    }

    const Document &m_doc;
    QPainter &m_p;
    QPagedPaintDevice &m_device;
    double m_u = 1.0;
    QRectF m_area;
    QFont m_body, m_bold, m_title;
    QList<QRectF> m_cols;
};

}  // namespace

QPageLayout pageLayoutFor(const Document &document)
{
    return QPageLayout(QPageSize(QPageSize::A4), document.orientation,
                       QMarginsF(kMargin, kMargin, kMargin, kMargin), QPageLayout::Point);
}

QList<Page> paginate(const Document &document)
{
    Page all;
    for (int i = 0; i < document.header.size(); ++i)
        all << PageItem{PageItem::HeaderLine, i};
    for (int i = 0; i < document.rows.size(); ++i)
        all << PageItem{PageItem::Row, i};
    for (int i = 0; i < document.footer.size(); ++i)
        all << PageItem{PageItem::FooterLine, i};

    const int perPage = linesPerPage(document);
    QList<Page> pages;
    int start = 0;
    while (start < all.size()) {
        int end = std::min<int>(int(all.size()), start + perPage);
        // A group heading never ends a page: it moves to the next one.
        const PageItem &last = all[end - 1];
        if (end < all.size() && end - start > 1 && last.kind == PageItem::Row
            && document.rows[last.index].kind == Document::RowKind::GroupHeading)
            --end;
        pages << all.mid(start, end - start);
        start = end;
    }
    if (pages.isEmpty())
        pages << Page();
    return pages;
}

int pageCount(const Document &document)
{
    return int(paginate(document).size());
}

QString plainText(const Document &document)
{
    const QList<Page> pages = paginate(document);
    const int width = textWidth(document);
    QStringList out;
    for (int n = 0; n < pages.size(); ++n) {
        QStringList lines;
        lines << fit(document.title, width, Align::Center).trimmed();
        lines << printedAtText(document) + (document.showName ? QStringLiteral("  ") + document.name : QString());
        if (!document.subtitle.isEmpty())
            lines << document.subtitle;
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
        for (const PageItem &item : pages[n]) {
            if (!headingsDone && item.kind != PageItem::HeaderLine)
                headings();
            switch (item.kind) {
            case PageItem::HeaderLine: lines << lineText(document, document.header[item.index]); break;
            case PageItem::FooterLine: lines << lineText(document, document.footer[item.index]); break;
            case PageItem::Row: lines << rowText(document, document.rows[item.index]); break;
            }
        }
        if (!headingsDone)
            headings();
        lines << fit(pageText(document, n + 1, int(pages.size())), width, Align::Center).trimmed();
        out << lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }
    return out.join(QLatin1Char('\f'));
}

bool paintDocument(const Document &document, QPagedPaintDevice &device)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QList<Page> pages = paginate(document);
    PagePainter pp(document, painter, device);
    for (int n = 0; n < pages.size(); ++n) {
        if (n > 0 && !device.newPage()) {
            painter.end();
            return false;
        }
        pp.drawPage(pages[n], n + 1, int(pages.size()));
    }
    return painter.end();
}

}  // namespace qvn::reports
