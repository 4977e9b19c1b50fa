#pragma once
// What the merchandise windows of the workspace share: they live once, as a
// maximised child of the main window's workspace, and coming back to one
// finds the focus in the box the user left (the scanner types there), while
// the workspace's own focus moves load nothing. Also the small makers of
// their named controls.
#include <QMdiSubWindow>
#include <QPointer>

class QEvent;
class QLabel;
class QLineEdit;
class QMdiArea;
class QPushButton;
class QAbstractItemModel;
class QTableView;

class WorkspaceForm : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit WorkspaceForm(QWidget *parent = nullptr);

protected:
    // Puts a new window into the workspace, maximised, with the focus in its
    // first box; brings an open one forward as it is.
    void showIn(QMdiArea *area);

    // The box the focus goes to when the window opens or the box last used
    // is gone or disabled.
    virtual QWidget *firstBox() const = 0;

    // Called by the window's event filter for every event it watches: notes
    // Tab and the box the user last went to.
    void noteEvent(QObject *watched, const QEvent *event);
    // Whether a focus event comes from the user (a click, a key, the
    // program's own moves) rather than from the workspace or another window.
    bool userMovedFocus(const QEvent *focusEvent, bool arrived = true);

    // Puts the focus back into the box the user last went to (the first
    // box when that one is gone or disabled), as after a modal window that
    // a button opened.
    void backToLastBox();

private:
    // Back to the control last used when the window is active again.
    void restoreFocus();

    QPointer<QWidget> m_lastFocus;
    bool m_placed = false;       // put into the workspace already
    bool m_tabbed = false;       // the last key was Tab
    bool m_activating = false;   // the workspace is activating the window
};

namespace qvn::form {

QLabel *label(QWidget *parent, const char *name, const QString &text = QString());
// A text box; `shown` false: a display box without frame, disabled.
QLineEdit *box(QWidget *parent, const char *name, bool shown = true);
// A button that Enter presses while it has the focus.
QPushButton *button(QWidget *parent, const char *name, const QString &text);
// A read-only list over the model: whole rows chosen, one at a time, no row
// numbers, the last column filling the width.
QTableView *listGrid(QWidget *parent, const char *name, QAbstractItemModel *model);

}  // namespace qvn::form
