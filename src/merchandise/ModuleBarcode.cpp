/*
 * Builds Code 39 pictures from a fixed pattern table. DrawBarcode turns the text into a list of
 * patterns framed by the start/stop pattern and sizes the image from barcodeModule and the pattern
 * count. It then paints each element as white and black boxes from left to right and writes the
 * text beneath. isCode39Character and DrawBarcode share patternOf, whose empty result marks a
 * character it cannot encode.
 */
#include "merchandise/ModuleBarcode.h"

#include <QFontMetrics>
#include <QPainter>
#include <QVector>
#include <algorithm>
#include <cmath>

namespace {

// Each pattern is read left to right: "1" a narrow bar, "2" a wide bar, " " a
// wide space; between two bar digits there is a narrow space.
struct Pattern {
    char character;
    const char *elements;
};

constexpr Pattern kPatterns[] = {
    {'0', "11 221"},   {'1', "21 112"},   {'2', "12 112"},   {'3', "22 111"},   {'4', "11 212"},
    {'5', "21 211"},   {'6', "12 211"},   {'7', "11 122"},   {'8', "21 121"},   {'9', "12 121"},
    {'A', "211 12"},   {'B', "121 12"},   {'C', "221 11"},   {'D', "112 12"},   {'E', "212 11"},
    {'F', "122 11"},   {'G', "111 22"},   {'H', "211 21"},   {'I', "121 21"},   {'J', "112 21"},
    {'K', "2111 2"},   {'L', "1211 2"},   {'M', "2211 1"},   {'N', "1121 2"},   {'O', "2121 1"},
    {'P', "1221 1"},   {'Q', "1112 2"},   {'R', "2112 1"},   {'S', "1212 1"},   {'T', "1122 1"},
    {'U', "2 1112"},   {'V', "1 2112"},   {'W', "2 2111"},   {'X', "1 1212"},   {'Y', "2 1211"},
    {'Z', "1 2211"},   {'-', "1 1122"},   {'.', "2 1121"},   {' ', "1 2121"},   {'$', "1 1 1 11"},
    {'/', "1 1 11 1"}, {'+', "1 11 1 1"}, {'%', "11 1 1 1"},
};

constexpr const char *kStartStop = "1 1221";

// This is a linear search over the 43 entries. For a character without a pattern it returns an
// empty string, not null, so callers can always dereference the result.
const char *patternOf(QChar c)
{
    for (const Pattern &p : kPatterns)
        if (QChar(QLatin1Char(p.character)) == c)
            return p.elements;
    return "";
}

// Roughly 96 dots per inch, expressed in dots per metre, the unit QImage stores.
constexpr int kDotsPerMeter96Dpi = 3780;

}  // namespace

namespace qvn {

int barcodeModule(int height)
{
    return std::max(1, static_cast<int>(std::nearbyint(height / 40.0)));
}

bool isCode39Character(QChar c)
{
    return *patternOf(c) != '\0';
}

}  // namespace qvn

QImage DrawBarcode(const QString &text, int height, const QFont &font)
{
    // Lower-case letters are encoded and printed as capitals; this uppercased text is also what
    // appears under the bars.
    const QString upper = text.toUpper();
    QVector<const char *> sequence{kStartStop};
    for (const QChar c : upper)
        sequence << patternOf(c);
    sequence << kStartStop;

    // Each drawn character is 13 modules: a one-module gap before each bar,
    // narrow elements one module, wide ones two.
    const int module = qvn::barcodeModule(height);
    // Every pattern adds 13 modules and an empty one adds none. For example, "AB" at height 80
    // gives module 2 and four patterns (start, A, B, stop), so 52 + 2 = 54 modules make a picture
    // 108 pixels wide.
    int modules = 2;   // the closing white module and the margin
    for (const char *pattern : sequence)
        modules += *pattern ? 13 : 0;

    QImage picture(modules * module, height, QImage::Format_RGB32);
    // The resolution is set before the font metrics are built on the picture, since they use it to
    // turn point sizes into pixels.
    picture.setDotsPerMeterX(kDotsPerMeter96Dpi);
    picture.setDotsPerMeterY(kDotsPerMeter96Dpi);
    picture.fill(Qt::white);

    QPainter painter(&picture);
    painter.setFont(font);
    const QFontMetrics metrics(font, &picture);
    const int textHeight = metrics.height();
    // Bars stop 1.5 text lines above the bottom, leaving room for the text. A font line taller
    // than two thirds of the picture leaves no bars at all.
    const int barHeight = std::max(0, static_cast<int>(height - 1.5 * textHeight));

    int x = 0;
    // Each call paints one box the full bar height and advances x. White boxes repaint the white
    // fill only to keep x moving.
    auto box = [&](int width, const QColor &colour) {
        painter.fillRect(x, 0, width, barHeight, colour);
        x += width;
    };
    for (const char *pattern : sequence) {
        for (const char *e = pattern; *e; ++e) {
            switch (*e) {
            case '1': box(module, Qt::white); box(module, Qt::black); break;
            case '2': box(module, Qt::white); box(2 * module, Qt::black); break;
            case ' ': box(module, Qt::white); break;
            default: break;
            }
        }
    }
    // This is the closing white module; the last module of the width stays white from the fill as
    // margin.
    box(module, Qt::white);

    if (!upper.isEmpty()) {
        painter.setPen(Qt::black);
        const int left = (picture.width() - metrics.horizontalAdvance(upper)) / 2;
        // The text's top sits 1.25 lines above the bottom, a quarter line below the end of the
        // bars. drawText takes a baseline, which is why the ascent is added.
        const int top = static_cast<int>(height - 1.25 * textHeight);
        painter.drawText(QPoint(left, top + metrics.ascent()), upper);
    }
    painter.end();
    return picture;
}
