#pragma once
// A container that paints its own background, the window colour, one
// rectangle of the repainted area at a time. A few small boxes repainted far
// apart make one ragged area; filled in one go, Qt's raster engine spreads
// such a fill over several threads and waits for them, which costs more than
// the fill. The window behind it is then not asked to paint at all.
#include <QWidget>

namespace qvn {

class SolidBackground : public QWidget {
public:
    explicit SolidBackground(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

}  // namespace qvn
