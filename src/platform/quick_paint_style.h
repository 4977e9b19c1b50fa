#pragma once
// The application's style with two of its slowest paints made quick, every
// pixel as the style itself paints it:
// - Tall vertical scroll bars are painted in bands. Qt's raster engine hands
//   a fill of about a hundred lines or more to several threads, and waking
//   them costs far more than the fill; the sale grid's scroll bar, repainted
//   at every line, spent most of a scan's paint there.
// - The frame and background of a text box, and a group box's frame, are
//   painted once per size, state and palette, then copied: a total box
//   repainted at every scan spent nearly all its paint on its rounded frame.
// Anything painted with a transform, an opacity or a composition the copies
// cannot stand for (printing, scaled grabs) goes to the style unchanged.
#include <QHash>
#include <QImage>
#include <QProxyStyle>

namespace qvn {

class QuickPaintStyle : public QProxyStyle {
public:
    // Pixel lines per band: the engine fills 96 lines or more on threads.
    static constexpr int kBandLines = 95;

    QuickPaintStyle();

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;

    // What a frame's look depends on: its kind, size, state, colours, widths
    // and direction, and the screen's pixel ratio.
    struct FrameKey {
        int element, width, height;
        uint state;
        qint64 palette;
        int lineWidth, midLineWidth, features, direction;
        qreal ratio;
        bool operator==(const FrameKey &) const = default;
    };

private:
    mutable QHash<FrameKey, QImage> m_frames;
};

size_t qHash(const QuickPaintStyle::FrameKey &key, size_t seed = 0);

// Makes QuickPaintStyle, over the platform's default style, the
// application's style.
void useQuickPaintStyle();

}  // namespace qvn
