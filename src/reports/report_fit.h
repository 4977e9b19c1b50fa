#pragma once
// Inside the report layer: how a text takes its place on the page. A text
// that is too wide is written smaller, down to a readable minimum; one still
// too wide at that size is wrapped onto several lines within its row, which
// grows to hold them. Nothing is ever cut.
//
// Widths are measured once, on a fixed fine reference (not on the device),
// so the page breaks are the same on the preview, the paper, the PDF file and
// the plain text.
#include <QFont>
#include <QStringList>
#include <array>

namespace qvn::reports {

// The smallest size a text is written in, in points.
inline constexpr double kSmallestPoints = 6.0;
// The distance between two wrapped lines, in points.
inline constexpr double kWrappedLineStep = 7.5;

struct FittedText {
    double points = 0;     // the size to write it in
    QStringList lines;     // the wrapped lines; empty: the text on one line
    int lineCount() const { return lines.isEmpty() ? 1 : int(lines.size()); }
};

// Fits texts written in one font into their places.
class TextFitter {
public:
    explicit TextFitter(const QFont &font);
    const QFont &font() const { return m_font; }

    // Fits `text` into `width` points: its own size when it fits, else
    // smaller down to kSmallestPoints, else wrapped at that size (at word
    // boundaries where it can, anywhere where a word is wider than the
    // place). With `wrap` false the text is only made smaller, as far as it
    // needs.
    FittedText fit(const QString &text, double width, bool wrap = true) const;

private:
    double measure(const QString &text) const;

    QFont m_font;
    // The widths of the ASCII characters, so that the common short text (a
    // code, an amount, a date) is measured without shaping it.
    std::array<double, 128> m_ascii{};
};

// The height in points of a row holding `lines` lines: one line keeps
// `pitch`, wrapped lines take kWrappedLineStep each.
double rowHeightFor(int lines, double pitch);

}  // namespace qvn::reports
