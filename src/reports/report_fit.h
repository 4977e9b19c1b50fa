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

namespace qvn::reports {

// The smallest size a text is written in, in points.
inline constexpr double kSmallestPoints = 6.0;
// The distance between two wrapped lines, in points.
inline constexpr double kWrappedLineStep = 7.5;

struct FittedText {
    double points = 0;     // the size to write it in
    QStringList lines;     // one line, or the wrapped lines
};

// Fits `text` written in `font` into `width` points: its own size when it
// fits, else smaller down to kSmallestPoints, else wrapped at that size
// (at word boundaries where it can, anywhere where a word is wider than the
// place). With `wrap` false the text is only made smaller, as far as it needs.
FittedText fitText(const QString &text, const QFont &font, double width, bool wrap = true);

// The height in points of a row holding `lines` lines: one line keeps
// `pitch`, wrapped lines take kWrappedLineStep each.
double rowHeightFor(int lines, double pitch);

}  // namespace qvn::reports
