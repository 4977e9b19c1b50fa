#pragma once
// The program's face: its icon (a till receipt on a teal tile, drawn for
// the program; the same picture is the desktop entry's icon) and the quiet
// background of the main window's workspace.
#include <QBrush>
#include <QIcon>

namespace qvn {

QIcon programIcon();
QBrush workspaceBackground();

}  // namespace qvn
