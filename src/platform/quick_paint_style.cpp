#include "platform/quick_paint_style.h"

#include <QApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QStyleOptionSlider>
#include <algorithm>
#include <cmath>

namespace qvn {

namespace {

// True when what is painted on an image and copied in lands on the same
// pixels as painting it directly.
bool copyable(const QPainter *painter)
{
    const QTransform &t = painter->transform();
    return painter->paintEngine() && painter->paintEngine()->type() == QPaintEngine::Raster
        && t.type() <= QTransform::TxTranslate && t.dx() == std::round(t.dx()) && t.dy() == std::round(t.dy())
        && painter->opacity() == 1.0 && painter->compositionMode() == QPainter::CompositionMode_SourceOver;
}

qreal pixelRatio(const QPainter *painter)
{
    return painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
}

QImage transparentImage(QSize size, qreal ratio)
{
    QImage image(QSize(static_cast<int>(std::ceil(size.width() * ratio)), static_cast<int>(std::ceil(size.height() * ratio))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

}  // namespace

QuickPaintStyle::QuickPaintStyle() = default;

void QuickPaintStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                         QPainter *painter, const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    // Bands meet on whole pixels only at a whole pixel ratio.
    const qreal ratio = pixelRatio(painter);
    if (control != CC_ScrollBar || !bar || bar->orientation != Qt::Vertical
        || option->rect.height() * ratio <= kBandLines || ratio != std::floor(ratio) || !copyable(painter)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // Each band is the whole scroll bar painted on an image as tall as the
    // band (the style paints every pixel of its rectangle), then copied in.
    const QRect rect = option->rect;
    const int bandLines = std::max(1, static_cast<int>(kBandLines / ratio));
    for (int top = 0; top < rect.height(); top += bandLines) {
        QImage band = transparentImage(QSize(rect.width(), std::min(bandLines, rect.height() - top)), ratio);
        {
            QPainter bandPainter(&band);
            bandPainter.setRenderHints(painter->renderHints());
            bandPainter.setFont(painter->font());
            bandPainter.translate(-rect.x(), -rect.y() - top);
            QProxyStyle::drawComplexControl(control, option, &bandPainter, widget);
        }
        painter->drawImage(QPoint(rect.x(), rect.y() + top), band);
    }
}

void QuickPaintStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                    const QWidget *widget) const
{
    const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
    if ((element != PE_PanelLineEdit && element != PE_FrameGroupBox) || !frame || option->rect.isEmpty()
        || !copyable(painter)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const qreal ratio = pixelRatio(painter);
    const FrameKey key{element, option->rect.width(), option->rect.height(), static_cast<uint>(option->state),
                       option->palette.cacheKey(), frame->lineWidth, frame->midLineWidth,
                       static_cast<int>(frame->features), option->direction, ratio};
    auto found = m_frames.constFind(key);
    if (found == m_frames.cend()) {
        QImage image = transparentImage(option->rect.size(), ratio);
        {
            QPainter imagePainter(&image);
            imagePainter.setRenderHints(painter->renderHints());
            imagePainter.translate(-option->rect.topLeft());
            QProxyStyle::drawPrimitive(element, option, &imagePainter, widget);
        }
        if (m_frames.size() >= 256)   // sizes and states come and go: start again
            m_frames.clear();
        found = m_frames.insert(key, image);
    }
    painter->drawImage(option->rect.topLeft(), *found);
}

size_t qHash(const QuickPaintStyle::FrameKey &key, size_t seed)
{
    return qHashMulti(seed, key.element, key.width, key.height, key.state, key.palette, key.lineWidth,
                      key.midLineWidth, key.features, key.direction, key.ratio);
}

void useQuickPaintStyle()
{
    QApplication::setStyle(new QuickPaintStyle);
}

}  // namespace qvn
