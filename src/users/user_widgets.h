#pragma once
// Small building blocks shared by the user and configuration windows.
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace qvn::users {

// Gives the widget its control name and returns it.
template <typename T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A button that is never the window's default: Enter in a text box presses
// nothing; a click, Space, or Enter while the button has the focus presses it.
QPushButton *button(const char *name, QWidget *parent, const QString &text = {});

// Masked text shows one "*" per character.
void starPasswordCharacter(QLineEdit *box);

// The window's bold heading.
void makeHeading(QLabel *label);

// Tells that the default administrator cannot be removed.
void refuseAdministratorRemoval();

}  // namespace qvn::users
