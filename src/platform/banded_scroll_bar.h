#pragma once
// Tall vertical scroll bars painted in bands. Qt's raster engine hands a
// fill of about a hundred lines or more to several threads, and waking them
// costs far more than the fill itself; a scroll bar that is repainted at
// every sale line spent most of the scan's paint there. Painted in bands of
// fewer lines, each on an image of its own, it keeps every pixel the
// application's style gives it.
#include <QProxyStyle>

class QScrollBar;

namespace qvn {

class BandedScrollBarStyle : public QProxyStyle {
public:
    // Lines per band: below the engine's threshold for threaded fills.
    static constexpr int kBandLines = 90;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
};

// Makes `bar` paint through the shared banded style.
void paintInBands(QScrollBar *bar);

}  // namespace qvn
