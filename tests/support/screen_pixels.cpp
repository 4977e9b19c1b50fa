#include "support/screen_pixels.h"

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace qvn::test {

QImage shownOnScreen(QWidget &window)
{
    // An item view finishes its layout on a timer of its own.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    return QGuiApplication::primaryScreen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage paintedFromScratch(QWidget &window)
{
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace qvn::test
