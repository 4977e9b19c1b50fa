/*
 * The constructor marks the widget as opaque, and paintEvent fills each rectangle of the repaint
 * region on its own with the background-role brush.
 */
#include "platform/solid_background.h"

#include <QPaintEvent>
#include <QPainter>

namespace qvn {

SolidBackground::SolidBackground(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SolidBackground::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // Taking the brush from the widget's own background role means a palette change alters the
    // fill.
    const QBrush brush = palette().brush(backgroundRole());
    for (const QRect &rect : event->region())
        painter.fillRect(rect, brush);
}

}  // namespace qvn
