#pragma once
// Message boxes and modal dialogs. Every modal window of the program runs
// through runModal(), so that tests can answer it with a hook instead of a
// person.
#include <QString>
#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace qvn {

enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No };

// The application's title, used where a message box names none.
inline const char *const kDefaultTitle = "Telmiraq";

// Shows a modal message box and returns the button chosen. Without an
// explicit default the first button of the set is the default. Closing the
// box answers Cancel or No where the set has them, else Ok.
MsgAnswer msgBox(const QString &text, MsgButtons buttons = MsgButtons::Ok,
                 MsgIcon icon = MsgIcon::None, const QString &title = QString(),
                 std::optional<MsgAnswer> defaultAnswer = std::nullopt);

// A window sized by its contents alone may be narrower than its title, which
// the title bar then cuts. Widens the window's layout so that the title (in
// the title bar's bold font, beside the bar's icon and buttons) shows whole.
// Call after the layout is complete.
void keepTitleWhole(QWidget &window);

// Gives the keyboard back to the window that opened a dialog that has just
// closed. Without it a window manager may leave no window active when a
// dialog closes right after a message box of its own (the seller's next key
// would go nowhere).
void activateOwner(const QWidget &dialog);

// Runs a dialog modally: exec() normally, or the installed hook (tests).
int runModal(QDialog &dialog);

using ModalHook = std::function<int(QDialog &)>;
void setModalHook(ModalHook hook);
bool hasModalHook();

}  // namespace qvn
