#include "platform/quick_paint_style.h"

#include <QApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmapCache>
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
    // What the frame's look depends on: its size, state, colours and width.
    const qreal ratio = pixelRatio(painter);
    const QString key = QStringLiteral("qvn-frame%9-%1x%2-%3-%4-%5-%6-%7-%8")
                            .arg(option->rect.width())
                            .arg(option->rect.height())
                            .arg(static_cast<uint>(option->state))
                            .arg(option->palette.cacheKey())
                            .arg(frame->lineWidth)
                            .arg(frame->midLineWidth)
                            .arg(static_cast<int>(frame->features) * 2 + (option->direction == Qt::RightToLeft ? 1 : 0))
                            .arg(ratio)
                            .arg(static_cast<int>(element));
    QPixmap panel;
    if (!QPixmapCache::find(key, &panel)) {
        QImage image = transparentImage(option->rect.size(), ratio);
        {
            QPainter imagePainter(&image);
            imagePainter.setRenderHints(painter->renderHints());
            imagePainter.translate(-option->rect.topLeft());
            QProxyStyle::drawPrimitive(element, option, &imagePainter, widget);
        }
        panel = QPixmap::fromImage(image);
        QPixmapCache::insert(key, panel);
    }
    painter->drawPixmap(option->rect.topLeft(), panel);
}

void useQuickPaintStyle()
{
    QApplication::setStyle(new QuickPaintStyle);
}

}  // namespace qvn
