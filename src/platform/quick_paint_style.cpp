#include "platform/quick_paint_style.h"

#include <QApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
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

// Room for `image` in a cache of copies: sizes, places and states come and
// go, so a full cache starts again.
template <typename Cache>
void keepWithin(Cache &cache, qsizetype &bytes, const QImage &image)
{
    constexpr qsizetype kMostBytes = 16 * 1024 * 1024;
    if (bytes + image.sizeInBytes() > kMostBytes) {
        cache.clear();
        bytes = 0;
    }
    bytes += image.sizeInBytes();
}

}  // namespace

QuickPaintStyle::QuickPaintStyle() = default;

const QImage &QuickPaintStyle::cached(QHash<ControlKey, QImage> &cache, const ControlKey &key, QSize size,
                                      qreal ratio, const std::function<void(QPainter &)> &paint) const
{
    auto found = cache.constFind(key);
    if (found != cache.cend())
        return *found;
    QImage image = transparentImage(size, ratio);
    {
        QPainter imagePainter(&image);
        paint(imagePainter);
    }
    keepWithin(cache, m_controlBytes, image);
    return *cache.insert(key, image);
}

void QuickPaintStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                         QPainter *painter, const QWidget *widget) const
{
    const qreal ratio = pixelRatio(painter);
    const QRect rect = option->rect;
    if (control == CC_GroupBox && !rect.isEmpty() && copyable(painter)) {
        if (const auto *group = qstyleoption_cast<const QStyleOptionGroupBox *>(option)) {
            const ControlKey key{static_cast<int>(control), rect.width(), rect.height(), static_cast<uint>(option->state),
                                 static_cast<uint>(group->subControls), static_cast<uint>(group->activeSubControls),
                                 group->lineWidth, group->midLineWidth, static_cast<int>(group->features),
                                 static_cast<int>(group->textAlignment), static_cast<int>(group->textColor.rgba()), 0,
                                 option->direction, option->palette.cacheKey(), ratio, group->text,
                                 painter->font().key()};
            const QImage &image = cached(m_controls, key, rect.size(), ratio, [&](QPainter &p) {
                p.setRenderHints(painter->renderHints());
                p.setFont(painter->font());
                p.setPen(painter->pen());
                p.translate(-rect.topLeft());
                QProxyStyle::drawComplexControl(control, option, &p, widget);
            });
            painter->drawImage(rect.topLeft(), image);
            return;
        }
    }
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    // Bands meet on whole pixels only at a whole pixel ratio.
    if (control != CC_ScrollBar || !bar || bar->orientation != Qt::Vertical || rect.height() * ratio <= kBandLines
        || ratio != std::floor(ratio) || !copyable(painter)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const int bandLines = std::max(1, static_cast<int>(kBandLines / ratio));
    const ControlKey key{static_cast<int>(control), rect.width(), rect.height(), static_cast<uint>(option->state),
                         static_cast<uint>(bar->subControls), static_cast<uint>(bar->activeSubControls),
                         bar->minimum, bar->maximum, bar->sliderPosition, bar->sliderValue, bar->pageStep,
                         bar->singleStep, (bar->upsideDown ? 2 : 0) + (option->direction == Qt::RightToLeft ? 1 : 0),
                         option->palette.cacheKey(), ratio, QString(), QString()};
    // Each band is the whole scroll bar painted on an image as tall as the
    // band (the style paints every pixel of its rectangle), then copied in.
    const QImage &image = cached(m_controls, key, rect.size(), ratio, [&](QPainter &whole) {
        for (int top = 0; top < rect.height(); top += bandLines) {
            QImage band = transparentImage(QSize(rect.width(), std::min(bandLines, rect.height() - top)), ratio);
            {
                QPainter bandPainter(&band);
                bandPainter.setRenderHints(painter->renderHints());
                bandPainter.setFont(painter->font());
                bandPainter.translate(-rect.x(), -rect.y() - top);
                QProxyStyle::drawComplexControl(control, option, &bandPainter, widget);
            }
            whole.drawImage(QPoint(0, top), band);
        }
    });
    // The copy goes in by bands too: no fill as tall as the bar.
    for (int top = 0; top < rect.height(); top += bandLines) {
        const int lines = std::min(bandLines, rect.height() - top);
        painter->drawImage(QRect(rect.x(), rect.y() + top, rect.width(), lines), image,
                           QRect(0, static_cast<int>(top * ratio), image.width(), static_cast<int>(lines * ratio)));
    }
}

void QuickPaintStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                    const QWidget *widget) const
{
    const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
    // (A group box's frame depends on its widget's title: the whole group
    // box is kept instead.)
    if (element != PE_PanelLineEdit || !frame || option->rect.isEmpty() || !copyable(painter)) {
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
        keepWithin(m_frames, m_frameBytes, image);
        found = m_frames.insert(key, image);
    }
    painter->drawImage(option->rect.topLeft(), *found);
}

size_t qHash(const QuickPaintStyle::ControlKey &key, size_t seed)
{
    return qHashMulti(seed, key.control, key.width, key.height, key.state, key.subControls, key.activeSubControls,
                      key.minimum, key.maximum, key.position, key.value, key.pageStep, key.singleStep, key.flags,
                      key.palette, key.ratio, key.text, key.font);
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
