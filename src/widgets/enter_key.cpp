/*
 * An event-filter helper that turns Enter on a focused plain push button into a click.
 */
#include "widgets/enter_key.h"

#include <QKeyEvent>
#include <QPushButton>

namespace qvn {

bool pressFocusedButtonOnEnter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    // Any modifier other than the keypad flag (for example Shift+Enter) leaves the key to normal
    // handling.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    auto *button = qobject_cast<QPushButton *>(watched);
    if (!button || !button->isEnabled() || button->isDefault() || button->autoDefault())
        return false;
    // An auto-repeated press is still consumed but does not click, so holding Enter presses once.
    if (!key->isAutoRepeat())
        button->click();
    return true;
}

}  // namespace qvn
