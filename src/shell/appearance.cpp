#include "shell/appearance.h"

#include <QLinearGradient>

// The pictures are resources of the static library: register them before use.
static void initPictures()
{
    Q_INIT_RESOURCE(resources);
}

namespace qvn {

QIcon programIcon()
{
    initPictures();
    // Drawn sizes, and the drawing itself where the system renders SVG.
    QIcon icon;
    for (int size : {16, 32, 48, 64, 256})
        icon.addFile(QStringLiteral(":/qvn/icons/quorvane-%1.png").arg(size), QSize(size, size));
    icon.addFile(QStringLiteral(":/qvn/icons/quorvane.svg"));
    return icon;
}

QBrush workspaceBackground()
{
    // A soft blue-grey, a little lighter at the top, as wide and tall as
    // the workspace.
    QLinearGradient gradient(0, 0, 0, 1);
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setColorAt(0, QColor(0xe4, 0xea, 0xee));
    gradient.setColorAt(1, QColor(0xc3, 0xcf, 0xd6));
    return QBrush(gradient);
}

}  // namespace qvn
