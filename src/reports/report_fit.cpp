#include "reports/report_fit.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QTextLayout>
#include <algorithm>
#include <array>

namespace qvn::reports {

namespace {

// What is left free of a place so that a device measuring a little wider
// than the reference still writes the text inside it.
constexpr double kSlack = 0.97;
// The reference the widths are measured on: 1200 dots per inch.
constexpr double kReferenceDpi = 1200.0;
constexpr double kDotsPerPoint = kReferenceDpi / 72.0;

const QPaintDevice &reference()
{
    static QImage image = [] {
        QImage i(1, 1, QImage::Format_Mono);
        const int dpm = int(kReferenceDpi / 0.0254 + 0.5);
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return image;
}

// The widths of the ASCII characters of one font, so that the common short
// text (a code, an amount, a date) is measured without shaping it.
struct AsciiWidths {
    std::array<double, 128> points{};
};

const AsciiWidths &asciiWidths(const QFont &font)
{
    static QHash<QString, AsciiWidths> cache;
    const QString key = font.key();
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    AsciiWidths w;
    const QFontMetricsF m(font, &reference());
    for (int c = 32; c < 128; ++c)
        w.points[c] = m.horizontalAdvance(QChar(c)) / kDotsPerPoint;
    return *cache.insert(key, w);
}

double measure(const QString &text, const QFont &font)
{
    const AsciiWidths &w = asciiWidths(font);
    double sum = 0;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u < 32 || u >= 128)
            return QFontMetricsF(font, &reference()).horizontalAdvance(text) / kDotsPerPoint;
        sum += w.points[u];
    }
    return sum;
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
    lines.removeAll(QString());
    if (lines.isEmpty())
        lines << text;
    return lines;
}

}  // namespace

FittedText fitText(const QString &text, const QFont &font, double width, bool wrap)
{
    const double base = font.pointSizeF();
    const double needed = text.isEmpty() ? 0.0 : measure(text, font);
    if (needed <= width || width <= 0)
        return {base, {text}};
    const double room = width * kSlack;
    const double smaller = base * room / needed;
    if (smaller >= kSmallestPoints || !wrap)
        return {smaller, {text}};
    QFont small = font;
    small.setPointSizeF(kSmallestPoints);
    return {kSmallestPoints, wrapped(text, small, room)};
}

double rowHeightFor(int lines, double pitch)
{
    if (lines <= 1)
        return pitch;
    return std::max(pitch, lines * kWrappedLineStep + 2.0);
}

}  // namespace qvn::reports
