#pragma once
// An option button's choice follows its checked state, however it is set: a
// click, the arrow keys or Space, a screen reader, or the program itself
// (a click alone would miss every way but the mouse's).
#include <QAbstractButton>

namespace qvn {

// Runs `choice` each time `option` becomes checked, while `context` lives.
template <typename Choice>
void onChosen(QAbstractButton *option, const QObject *context, Choice choice)
{
    QObject::connect(option, &QAbstractButton::toggled, context, [choice](bool checked) {
        if (checked)
            choice();
    });
}

}  // namespace qvn
