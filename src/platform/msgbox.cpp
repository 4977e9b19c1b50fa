/*
 * Builds message boxes on QMessageBox and runs modal dialogs through runModal, which hands the
 * dialog to an installed hook when one is set and to exec() otherwise. msgBox maps the program's
 * button sets and icons to Qt's, picks a default and a close answer for each set, widens the box
 * for its title, and maps the clicked button back.
 */
#include "platform/msgbox.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <algorithm>

namespace qvn {

namespace {

// The title bar's own icon and its close button, beside the title.
constexpr int kTitleBarRoom = 96;

// A function-local static made on first call, shared by setModalHook, runModal and hasModalHook;
// an empty std::function means no hook.
ModalHook &modalHook()
{
    static ModalHook hook;
    return hook;
}

QMessageBox::StandardButton toStandard(MsgAnswer a)
{
    switch (a) {
    case MsgAnswer::Ok: return QMessageBox::Ok;
    case MsgAnswer::Cancel: return QMessageBox::Cancel;
    case MsgAnswer::Yes: return QMessageBox::Yes;
    case MsgAnswer::No: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon toQtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

void keepTitleWhole(QWidget &window)
{
    QLayout *layout = window.layout();
    if (!layout)
        return;
    QFont font = window.font();
    font.setBold(true);
    // The spacer's width is the title's advance in bold plus kTitleBarRoom; a 200-pixel title
    // gives 296 pixels, which its Minimum policy then keeps as the layout's least width.
    const int width = QFontMetrics(font).horizontalAdvance(window.windowTitle()) + kTitleBarRoom;
    auto *spacer = new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    // On a grid the spacer takes a new bottom row spanning every column (at least one), so no
    // existing cell moves.
    if (auto *grid = qobject_cast<QGridLayout *>(layout))
        grid->addItem(spacer, grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
    else
        layout->addItem(spacer);
}

void activateOwner(const QWidget &dialog)
{
    // The owner is the top-level window of the dialog's parent; nothing happens without a parent,
    // when that window is hidden, or while the dialog is still shown.
    QWidget *owner = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    if (owner && owner->isVisible() && !dialog.isVisible())
        owner->activateWindow();
}

MsgAnswer msgBox(const QString &text, MsgButtons buttons, MsgIcon icon, const QString &title,
                 std::optional<MsgAnswer> defaultAnswer)
{
    QMessageBox box(QApplication::activeWindow());
    box.setObjectName(QStringLiteral("msgbox"));
    box.setWindowTitle(title.isEmpty() ? QString::fromLatin1(kDefaultTitle) : title);
    box.setText(text);
    box.setIcon(toQtIcon(icon));

    // first is the default when the caller names none, and onClose answers Escape; e.g. YesNo
    // gives Yes and No. Any other result of runModal, such as a closed box or an unexpected hook
    // return, also becomes onClose.
    MsgAnswer first = MsgAnswer::Ok;
    MsgAnswer onClose = MsgAnswer::Ok;
    switch (buttons) {
    case MsgButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MsgButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        onClose = MsgAnswer::Cancel;
        break;
    case MsgButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        first = MsgAnswer::Yes;
        onClose = MsgAnswer::No;
        break;
    case MsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        first = MsgAnswer::Yes;
        onClose = MsgAnswer::Cancel;
        break;
    }
    keepTitleWhole(box);
    box.setDefaultButton(toStandard(defaultAnswer.value_or(first)));
    box.setEscapeButton(toStandard(onClose));

    switch (runModal(box)) {
    case QMessageBox::Ok: return MsgAnswer::Ok;
    case QMessageBox::Cancel: return MsgAnswer::Cancel;
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    default: return onClose;
    }
}

int runModal(QDialog &dialog)
{
    if (modalHook())
        return modalHook()(dialog);
    return dialog.exec();
}

void setModalHook(ModalHook hook)
{
    modalHook() = std::move(hook);
}

bool hasModalHook()
{
    return static_cast<bool>(modalHook());
}

}  // namespace qvn
