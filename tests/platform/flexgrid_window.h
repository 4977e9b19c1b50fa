#pragma once
// A window 500 pixels wide filled by a grid of three columns, as the grid
// tests show it.
#include <QTest>
#include <QWidget>

#include "platform/flexgrid.h"

namespace qvn::test {

// Sizes the window to the given height, fills it with a new grid, shows it
// and leaves the grid with its title row and one empty row; nullptr when the
// window was not shown.
inline qvn::FlexGrid *showGrid(QWidget &window, int height)
{
    window.resize(500, height);
    auto *grid = new qvn::FlexGrid(3, &window);
    grid->setGeometry(0, 0, 500, height);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return nullptr;
    grid->setRows(2);
    return grid;
}

}  // namespace qvn::test
