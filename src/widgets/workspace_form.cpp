#include "widgets/workspace_form.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

WorkspaceForm::WorkspaceForm(QWidget *parent)
    : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    connect(this, &QMdiSubWindow::aboutToActivate, this, [this] {
        m_activating = true;
        QTimer::singleShot(0, this, [this] { restoreFocus(); });
    });
}

void WorkspaceForm::showIn(QMdiArea *area)
{
    if (!m_placed) {
        m_placed = true;
        if (area)
            area->addSubWindow(this);
        showMaximized();
        firstBox()->setFocus();
        return;
    }
    show();
    if (QMdiArea *own = mdiArea())
        own->setActiveSubWindow(this);
}

void WorkspaceForm::noteEvent(QObject *watched, const QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<const QKeyEvent *>(event)->key();
        m_tabbed = key == Qt::Key_Tab || key == Qt::Key_Backtab;
    } else if (event->type() == QEvent::FocusIn && watched->isWidgetType() && userMovedFocus(event)) {
        m_lastFocus = static_cast<QWidget *>(watched);
    }
}

bool WorkspaceForm::userMovedFocus(const QEvent *event, bool arrived)
{
    // The workspace moves the focus of a window that it activates or leaves
    // as if Tab had been pressed; only a real Tab counts as the user's move.
    // Another window (a message box, a dialog, the menu) taking the focus
    // is not the user leaving the box.
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    const bool tab = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
    const bool mine = !(arrived && m_activating) && (!tab || m_tabbed) && reason != Qt::ActiveWindowFocusReason
        && reason != Qt::PopupFocusReason;
    if (arrived)
        m_tabbed = false;
    return mine;
}

void WorkspaceForm::restoreFocus()
{
    m_activating = false;
    // The workspace gives an activated window's focus to a control of its
    // own choice; the scanner needs the box the user was in. A click that
    // activated the window chose its control itself.
    const bool current = isActiveWindow() && (!mdiArea() || mdiArea()->activeSubWindow() == this);
    if (!current || QApplication::mouseButtons() != Qt::NoButton)
        return;
    backToLastBox();
}

void WorkspaceForm::backToLastBox()
{
    QWidget *target = m_lastFocus && m_lastFocus->isEnabled() ? m_lastFocus.data() : firstBox();
    if (QApplication::focusWidget() != target)
        target->setFocus();
}

namespace qvn::form {

QLabel *label(QWidget *parent, const char *name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QLineEdit *box(QWidget *parent, const char *name, bool shown)
{
    auto *b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    if (!shown) {
        b->setFrame(false);
        b->setEnabled(false);
    }
    return b;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(true);   // Enter on a focused button presses it
    return b;
}

QTableView *listGrid(QWidget *parent, const char *name, QAbstractItemModel *model)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

}  // namespace qvn::form
