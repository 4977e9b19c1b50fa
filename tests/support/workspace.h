#pragma once
// A workspace like the main window's, for the daily-work windows in tests,
// and the keyboard as the user has it: keys go to the focused control.
#include <QString>

class QMdiArea;
class QWidget;

namespace qvn::test {

// Shows a new workspace (owned by the caller), active; nullptr when it
// could not be activated.
QMdiArea *showWorkspace();

// The object name of the control that has the focus ("" for none).
QString focused();

// Types the text into the focused control, then Enter when asked.
void typeHere(const QString &text, bool enter = false);
// Presses one key in the focused control.
void pressHere(int key);

}  // namespace qvn::test
