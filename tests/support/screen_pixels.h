#pragma once
// What a window shows after its own, partial repaints, and what it shows
// painted from scratch. A repaint of the window itself is no reference: it
// leaves the item views' contents as they were.
#include <QImage>

class QWidget;

namespace qvn::test {

// The window's pixels on screen once the pending events and paints are done.
QImage shownOnScreen(QWidget &window);
// Every widget of the window painted anew.
QImage paintedFromScratch(QWidget &window);

}  // namespace qvn::test
