#include "platform/banded_scroll_bar.h"

#include <QApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <algorithm>
#include <cmath>

namespace qvn {

void BandedScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                              QPainter *painter, const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    const bool banded = control == CC_ScrollBar && bar && bar->orientation == Qt::Vertical
        && option->rect.height() > kBandLines && painter->paintEngine()
        && painter->paintEngine()->type() == QPaintEngine::Raster;
    if (!banded) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // Each band is the whole scroll bar painted on an image as tall as the
    // band (the style paints every pixel of its rectangle, so the image's
    // empty start does not show), then copied into place.
    const QRect rect = option->rect;
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    for (int top = 0; top < rect.height(); top += kBandLines) {
        const int lines = std::min(kBandLines, rect.height() - top);
        QImage band(QSize(static_cast<int>(std::ceil(rect.width() * ratio)), static_cast<int>(std::ceil(lines * ratio))),
                    QImage::Format_ARGB32_Premultiplied);
        band.setDevicePixelRatio(ratio);
        band.fill(Qt::transparent);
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

void paintInBands(QScrollBar *bar)
{
    // One style for every such bar, owned by the application.
    static QPointer<BandedScrollBarStyle> style;
    if (!style) {
        style = new BandedScrollBarStyle;
        style->setParent(qApp);
    }
    bar->setStyle(style);
}

}  // namespace qvn
