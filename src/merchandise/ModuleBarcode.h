#pragma once
// Code 39 barcodes drawn as pictures, for the label window and anything else
// that prints labels. No widget: text in, image out.
//
// The picture is the start character, the text's characters, the stop
// character, then one white module and one module of margin; the text (in
// capitals, as typed) is written centred under the bars. Characters that
// Code 39 cannot encode ("*", "#", "ñ", ...) draw no bars and take no room,
// yet appear in the text under the bars. No check character is added.
#include <QFont>
#include <QImage>
#include <QString>

namespace qvn {

// The width of a narrow element in pixels for a picture of that height: the
// height divided by 40, rounded half to even, at least 1.
int barcodeModule(int height);

// True when Code 39 has a pattern for the character (digits, capitals A-Z,
// space, "-", ".", "$", "/", "+", "%").
bool isCode39Character(QChar c);

}  // namespace qvn

// Draws the barcode of `text` in a picture `height` pixels high, the text
// written in `font` (the picture is 96 dots per inch, so a font's point size
// means what it means on a usual screen). Black bars on white.
QImage DrawBarcode(const QString &text, int height, const QFont &font);
