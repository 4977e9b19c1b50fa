#pragma once
// Enter on a focused push button presses it, as Space does, in every window
// of the program. No button becomes a window's default this way: Enter in a
// text box still does only what that window gives it.
class QEvent;
class QObject;

namespace qvn {

// Handles the key press when it is Enter on an enabled push button (keys go
// to the focused widget) that Qt itself would not press (neither default nor
// auto-default); returns whether it did.
bool pressFocusedButtonOnEnter(QObject *watched, QEvent *event);

}  // namespace qvn
