#pragma once
// The application's style with its slowest paints made quick, every
// pixel as the style itself paints it:
// - Tall vertical scroll bars are painted in bands. Qt's raster engine hands
//   a fill of about a hundred lines or more to several threads, and waking
//   them costs far more than the fill; the sale grid's scroll bar, repainted
//   at every line, spent most of a scan's paint there.
// - A scroll bar is kept as painted for each size, position and state it
//   had: the sale grid's reaches the same places at the same line counts in
//   every sale.
// - The frame and background of a text box, and a group box with its title,
//   are painted once per size, state, colours and text, then copied: a
//   total box repainted at every scan spent nearly all its paint on its
//   rounded frame.
// - A scroll bar the style paints whole, and a text box on a plain coloured
//   background (the box paints that colour in its rounded corners), are
//   painted alone: nothing behind them is repainted with them.
// All of this over the Fusion style only. Anything painted with a transform,
// an opacity or a composition the copies cannot stand for (printing, scaled
// grabs) goes to the style unchanged.
#include <QHash>
#include <QImage>
#include <QProxyStyle>
#include <QStyleOptionFrame>
#include <functional>

namespace qvn {

class QuickPaintStyle : public QProxyStyle {
public:
    // Pixel lines per band: the engine fills 96 lines or more on threads.
    static constexpr int kBandLines = 95;

    QuickPaintStyle();

    using QProxyStyle::polish;
    using QProxyStyle::unpolish;
    void polish(QWidget *widget) override;
    void unpolish(QWidget *widget) override;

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
        QRgb under;   // the colour painted first, or 0
        bool operator==(const FrameKey &) const = default;
    };

    // What a scroll bar's or a group box's look depends on (the text and
    // font only for a group box).
    struct ControlKey {
        int control, width, height;
        uint state, subControls, activeSubControls;
        int minimum, maximum, position, value, pageStep, singleStep, flags;
        qint64 palette;
        qreal ratio;
        QString text, font;
        bool operator==(const ControlKey &) const = default;
    };

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The copies and the opaque widgets stand for the Fusion style's
    // painting, which depends on the style option alone; any other style
    // paints as it does.
    bool paintsLikeFusion() const;
    // Marks a text box as painting all of its rectangle when it stands on a
    // plain coloured background, and unmarks it when it no longer does.
    void followBackground(QWidget *box) const;
    // A text box's frame and background with `under` painted first when it
    // is not 0.
    const QImage &framePanel(const QStyleOptionFrame *frame, QPainter *painter, const QWidget *widget,
                             QRgb under) const;

    // A copy painted once; `paint` paints it on an image of `size`.
    const QImage &cached(QHash<ControlKey, QImage> &cache, const ControlKey &key, QSize size, qreal ratio,
                         const std::function<void(QPainter &)> &paint) const;

    mutable QHash<FrameKey, QImage> m_frames;
    mutable QHash<ControlKey, QImage> m_controls;
    mutable qsizetype m_frameBytes = 0;
    mutable qsizetype m_controlBytes = 0;
};

size_t qHash(const QuickPaintStyle::FrameKey &key, size_t seed = 0);
size_t qHash(const QuickPaintStyle::ControlKey &key, size_t seed = 0);

// Makes QuickPaintStyle, over the platform's default style, the
// application's style.
void useQuickPaintStyle();

}  // namespace qvn
