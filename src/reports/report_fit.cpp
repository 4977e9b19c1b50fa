/*
 * Fits a text into a width in points by measuring it on a 1200-dpi monochrome image rather than on
 * the output device, so every destination measures alike. TextFitter caches the widths of
 * characters 32 to 127 when it is built. measure adds up those cached widths, and uses the full
 * font metrics when any other character appears. fit scales the size down in proportion to the
 * room, and only below kSmallestPoints does it lay the text out into lines at that size.
 */
#include "reports/report_fit.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>
#include <algorithm>

namespace qvn::reports {

namespace {

// What is left free of a place when a text is made smaller or wrapped, so
// that a device measuring a little wider than the reference still writes
// it inside.
constexpr double kSlack = 0.97;
// The reference the widths are measured on: 1200 dots per inch.
constexpr double kReferenceDpi = 1200.0;
// About 16.67 dots to a point: widths measured in dots are divided by it to give points, and line
// widths in points are multiplied by it.
constexpr double kDotsPerPoint = kReferenceDpi / 72.0;

const QPaintDevice &reference()
{
    static QImage image = [] {
        QImage i(1, 1, QImage::Format_Mono);
        // Dots per metre from dots per inch: 1200 / 0.0254 is about 47244.09, which rounds to
        // 47244.
        const int dpm = int(kReferenceDpi / 0.0254 + 0.5);
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return image;
}

QStringList wrapped(const QString &text, const QFont &font, double width)
{
    QTextLayout layout(text, font, &reference());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width * kDotsPerPoint);
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    // Lines that held only spaces are empty after trimming and are dropped; if none remain, the
    // text itself stands as the one line.
    lines.removeAll(QString());
    if (lines.isEmpty())
        lines << text;
    return lines;
}

}  // namespace

TextFitter::TextFitter(const QFont &font)
    : m_font(font)
{
    const QFontMetricsF m(font, &reference());
    for (int c = 32; c < 128; ++c)
        m_ascii[c] = m.horizontalAdvance(QChar(c)) / kDotsPerPoint;
}

double TextFitter::measure(const QString &text) const
{
    double sum = 0;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        // A character outside the cached range measures the whole text through the font, so
        // shaping and kerning count only then.
        if (u < 32 || u >= 128)
            return QFontMetricsF(m_font, &reference()).horizontalAdvance(text) / kDotsPerPoint;
        sum += m_ascii[u];
    }
    return sum;
}

FittedText TextFitter::fit(const QString &text, double width, bool wrap) const
{
    const double base = m_font.pointSizeF();
    const double needed = text.isEmpty() ? 0.0 : measure(text);
    if (needed <= width || width <= 0)
        return {base, {}};
    const double room = width * kSlack;
    // A 10-point text needing 120 points in a width of 100 gets 10 × 97 / 120 ≈ 8.08 points, which
    // is above the minimum, so it is not wrapped.
    const double smaller = base * room / needed;
    if (smaller >= kSmallestPoints || !wrap)
        return {smaller, {}};
    QFont small = m_font;
    small.setPointSizeF(kSmallestPoints);
    QStringList lines = wrapped(text, small, room);
    // One wrapped line means the text fits on one line at the minimum size, so the list is left
    // empty, which FittedText reads as one line.
    if (lines.size() == 1)
        lines.clear();
    return {kSmallestPoints, lines};
}

double rowHeightFor(int lines, double pitch)
{
    if (lines <= 1)
        return pitch;
    // Three lines with a pitch of 12 give max(12, 3 × 7.5 + 2) = 24.5 points.
    return std::max(pitch, lines * kWrappedLineStep + 2.0);
}

}  // namespace qvn::reports
