#pragma once
// What a window needs from the main window without knowing it: the
// workspace it shows itself in, the window that owns the free-standing
// ones, and the menu items it switches while it is open. The main window
// installs itself as the host; with no host (a window used by itself) a
// window lives on its own.
#include <QString>

class QMdiArea;
class QWidget;

namespace qvn {

// The main window's menu items that a window switches while it is open,
// named by a value (a misspelt one does not compile) rather than by text.
enum class MenuItem {
    ChangeUser,   // USUARIOS > Cambio de Usuario
};
inline constexpr MenuItem kMenuItems[] = {MenuItem::ChangeUser};

// The item's object name in the main window's menus ("chgusu").
QString menuItemName(MenuItem item);

class WindowHost {
public:
    virtual ~WindowHost() = default;

    // The workspace of the daily-work windows.
    virtual QMdiArea *mdiArea() const = 0;
    // The window that owns dialogs and free-standing windows.
    virtual QWidget *hostWindow() = 0;
    // Enables or disables one menu item.
    virtual void setItemEnabled(MenuItem item, bool enabled) = 0;
};

// The installed host, or nullptr.
WindowHost *windowHost();
void setWindowHost(WindowHost *host);

}  // namespace qvn
