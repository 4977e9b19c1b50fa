/*
 * Wraps the base style so that, under Fusion and a painter that maps image pixels one to one,
 * group boxes, vertical scroll bars and text-box panels are painted once onto transparent images,
 * kept in two hashes, then copied in. polish marks fixed scroll bars, and text boxes on a plain
 * background, as opaque. The event filter rechecks text boxes, and unpolish takes back only its
 * own marks. Each cache is cleared whole before it would pass 16 MiB.
 */
#include "platform/quick_paint_style.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QPaintEngine>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QStyleOptionSlider>
#include <algorithm>
#include <cmath>

#include "platform/solid_background.h"

namespace qvn {

namespace {

// True when what is painted on an image and copied in lands on the same
// pixels as painting it directly.
bool copyable(const QPainter *painter)
{
    // A copy matches direct painting only on the raster engine with no scaling, rotation or shear,
    // a translation by whole pixels (an offset of 10.5 fails), full opacity and plain source-over
    // blending.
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
    // Device pixels are rounded up, so a 100 by 23 rect at ratio 1.5 gives a 150 by 35 image and
    // nothing is cut off.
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
    // The whole cache goes, not single entries: a 16 by 1000 scroll bar at ratio 1 takes 64000
    // bytes, so about 262 such copies fit before a clear.
    if (bytes + image.sizeInBytes() > kMostBytes) {
        cache.clear();
        bytes = 0;
    }
    bytes += image.sizeInBytes();
}

// Set on the widgets this style made opaque, so that it takes back only
// what it gave.
constexpr char kMadeOpaque[] = "qvnQuickOpaque";

void setMadeOpaque(QWidget *widget, bool opaque)
{
    const bool made = widget->property(kMadeOpaque).toBool();
    // A widget already opaque on its own is never marked, so unmarking never clears an attribute
    // this style did not set.
    if (opaque && !made && !widget->testAttribute(Qt::WA_OpaquePaintEvent)) {
        widget->setAttribute(Qt::WA_OpaquePaintEvent);
        widget->setProperty(kMadeOpaque, true);
    } else if (!opaque && made) {
        widget->setAttribute(Qt::WA_OpaquePaintEvent, false);
        widget->setProperty(kMadeOpaque, QVariant());
    }
}

// The colour a text box stands on, when what is behind it is one plain
// opaque colour; 0 otherwise.
QRgb plainColourBehind(const QWidget *box)
{
    const auto *background = qobject_cast<const QWidget *>(box->parent());
    // Only a child widget whose parent is a SolidBackground qualifies; a window or any other
    // parent gives 0.
    if (!box->isWindow() && background && dynamic_cast<const SolidBackground *>(background)) {
        const QBrush brush = background->palette().brush(background->backgroundRole());
        // A patterned, gradient or partly transparent brush gives 0; an opaque colour's rgba has
        // alpha 255, so it is never 0 itself.
        if (brush.style() == Qt::SolidPattern && brush.color().alpha() == 255)
            return brush.color().rgba();
    }
    return 0;
}

}  // namespace

QuickPaintStyle::QuickPaintStyle() = default;

bool QuickPaintStyle::paintsLikeFusion() const
{
    return baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
}

void QuickPaintStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    if (!paintsLikeFusion())
        return;
    if (auto *bar = qobject_cast<QScrollBar *>(widget)) {
        // The plain style fills every pixel of a scroll bar that stays shown.
        if (!styleHint(SH_ScrollBar_Transient, nullptr, bar))
            setMadeOpaque(bar, true);
    } else if (qobject_cast<QLineEdit *>(widget)) {
        // The filter lets followBackground run again when the box gets a new parent or a new
        // palette.
        widget->installEventFilter(this);
        followBackground(widget);
    }
}

void QuickPaintStyle::unpolish(QWidget *widget)
{
    if (qobject_cast<QLineEdit *>(widget))
        widget->removeEventFilter(this);
    if (qobject_cast<QLineEdit *>(widget) || qobject_cast<QScrollBar *>(widget))
        setMadeOpaque(widget, false);
    QProxyStyle::unpolish(widget);
}

bool QuickPaintStyle::eventFilter(QObject *watched, QEvent *event)
{
    // Parent and palette changes rerun the check; the event always goes on to the base filter and
    // is never swallowed here.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::PaletteChange) {
        if (auto *box = qobject_cast<QLineEdit *>(watched))
            followBackground(box);
    }
    return QProxyStyle::eventFilter(watched, event);
}

void QuickPaintStyle::followBackground(QWidget *box) const
{
    setMadeOpaque(box, plainColourBehind(box) != 0);
}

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
    // May empty the cache before this image goes in, so references returned by earlier calls must
    // not be kept.
    keepWithin(cache, m_controlBytes, image);
    return *cache.insert(key, image);
}

void QuickPaintStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                         QPainter *painter, const QWidget *widget) const
{
    const qreal ratio = pixelRatio(painter);
    const QRect rect = option->rect;
    // Group boxes are copied whole, title included, since their frame depends on the title.
    if (control == CC_GroupBox && !rect.isEmpty() && paintsLikeFusion() && copyable(painter)) {
        if (const auto *group = qstyleoption_cast<const QStyleOptionGroupBox *>(option)) {
            // Widths, features, alignment and text colour fill the scroll bar's range and step
            // slots; the title and font key make a renamed box or a new font a new copy.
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
    // Anything but a fixed vertical scroll bar taller than one band, at a whole pixel ratio, under
    // Fusion and with a copyable painter, goes to the base style unchanged.
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    // Bands meet on whole pixels only at a whole pixel ratio.
    if (control != CC_ScrollBar || !bar || bar->orientation != Qt::Vertical || rect.height() * ratio <= kBandLines
        || ratio != std::floor(ratio) || !paintsLikeFusion() || styleHint(SH_ScrollBar_Transient, option, widget)
        || !copyable(painter)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // Bands are counted in logical lines: at ratio 1 a band is 95 lines; at ratio 2 it is 47
    // lines, which is 94 device lines, still under 96.
    const int bandLines = std::max(1, static_cast<int>(kBandLines / ratio));
    // flags packs two bits: upside down adds 2 and right-to-left adds 1, so both together give 3.
    // The text and font stay empty for scroll bars.
    const ControlKey key{static_cast<int>(control), rect.width(), rect.height(), static_cast<uint>(option->state),
                         static_cast<uint>(bar->subControls), static_cast<uint>(bar->activeSubControls),
                         bar->minimum, bar->maximum, bar->sliderPosition, bar->sliderValue, bar->pageStep,
                         bar->singleStep, (bar->upsideDown ? 2 : 0) + (option->direction == Qt::RightToLeft ? 1 : 0),
                         option->palette.cacheKey(), ratio, QString(), QString()};
    // Each band is the whole scroll bar painted on an image as tall as the
    // band (the style paints every pixel of its rectangle), then copied in.
    const QImage &image = cached(m_controls, key, rect.size(), ratio, [&](QPainter &whole) {
        for (int top = 0; top < rect.height(); top += bandLines) {
            // The last band is what is left: a bar 200 lines tall gives bands at 0, 95 and 190,
            // the last one 10 lines tall.
            QImage band = transparentImage(QSize(rect.width(), std::min(bandLines, rect.height() - top)), ratio);
            {
                QPainter bandPainter(&band);
                bandPainter.setRenderHints(painter->renderHints());
                bandPainter.setFont(painter->font());
                // Shifts up by the band's top so that this band's slice of the bar lands on the
                // band image.
                bandPainter.translate(-rect.x(), -rect.y() - top);
                QProxyStyle::drawComplexControl(control, option, &bandPainter, widget);
            }
            whole.drawImage(QPoint(0, top), band);
        }
    });
    // The copy goes in by bands too: no fill as tall as the bar.
    for (int top = 0; top < rect.height(); top += bandLines) {
        const int lines = std::min(bandLines, rect.height() - top);
        // Source rows are in device pixels, so top and lines are scaled by the whole ratio, which
        // keeps them exact.
        painter->drawImage(QRect(rect.x(), rect.y() + top, rect.width(), lines), image,
                           QRect(0, static_cast<int>(top * ratio), image.width(), static_cast<int>(lines * ratio)));
    }
}

void QuickPaintStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                    const QWidget *widget) const
{
    const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
    // A text box made opaque paints the colour behind it first, as that
    // background would have.
    const QRgb under = element == PE_PanelLineEdit && widget && widget->property(kMadeOpaque).toBool()
                           && option->rect == widget->rect()
                       ? plainColourBehind(widget)
                       : 0;
    // (A group box's frame depends on its widget's title: the whole group
    // box is kept instead.)
    if (element != PE_PanelLineEdit || !frame || option->rect.isEmpty() || !paintsLikeFusion()
        || !copyable(painter)) {
        if (under)
            painter->fillRect(option->rect, QColor::fromRgba(under));
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    painter->drawImage(option->rect.topLeft(), framePanel(frame, painter, widget, under));
}

const QImage &QuickPaintStyle::framePanel(const QStyleOptionFrame *frame, QPainter *painter, const QWidget *widget,
                                          QRgb under) const
{
    const qreal ratio = pixelRatio(painter);
    const QRect &rect = frame->rect;
    // under is part of the key, so a box on a coloured background and the same box without one are
    // kept apart.
    const FrameKey key{PE_PanelLineEdit, rect.width(), rect.height(), static_cast<uint>(frame->state),
                       frame->palette.cacheKey(), frame->lineWidth, frame->midLineWidth,
                       static_cast<int>(frame->features), frame->direction, ratio, under};
    auto found = m_frames.constFind(key);
    if (found != m_frames.cend())
        return *found;
    QImage image = transparentImage(rect.size(), ratio);
    if (under) {
        // The colour, then the panel copied over it: what the background
        // and the box painted one after the other give.
        const QImage panel = framePanel(frame, painter, widget, 0);
        // The colour fills every pixel, then the panel is drawn over it, with its see-through
        // corners showing the colour.
        image.fill(QColor::fromRgba(under));
        QPainter imagePainter(&image);
        imagePainter.drawImage(QPoint(0, 0), panel);
    } else {
        QPainter imagePainter(&image);
        imagePainter.setRenderHints(painter->renderHints());
        imagePainter.translate(-rect.topLeft());
        // The base style paints the rounded frame and background straight onto the transparent
        // image.
        QProxyStyle::drawPrimitive(PE_PanelLineEdit, frame, &imagePainter, widget);
    }
    keepWithin(m_frames, m_frameBytes, image);
    return *m_frames.insert(key, image);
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
                      key.midLineWidth, key.features, key.direction, key.ratio, key.under);
}

void useQuickPaintStyle()
{
    // QApplication takes ownership of the style; QProxyStyle's default constructor builds on the
    // application's default style.
    QApplication::setStyle(new QuickPaintStyle);
}

}  // namespace qvn
