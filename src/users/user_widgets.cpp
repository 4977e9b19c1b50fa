#include "users/user_widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/msgbox.h"
#include "widgets/enter_key.h"

namespace qvn::users {

namespace {

// Enter on the focused button presses it, as Space does; Enter in a text box
// still presses nothing, since no button of these windows is a default one.
class EnterPressesFocused : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return qvn::pressFocusedButtonOnEnter(watched, event) || QObject::eventFilter(watched, event);
    }
};

}  // namespace

QPushButton *button(const char *name, QWidget *parent, const QString &text)
{
    auto *b = named(new QPushButton(text, parent), name);
    b->setAutoDefault(false);
    b->installEventFilter(new EnterPressesFocused(b));
    return b;
}

void starPasswordCharacter(QLineEdit *box)
{
    box->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));   // '*'
}

void makeHeading(QLabel *label)
{
    QFont heading = label->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.3);
    label->setFont(heading);
}

void refuseAdministratorRemoval()
{
    qvn::msgBox(QStringLiteral("No se puede eliminar el usuario ADMIN. "), qvn::MsgButtons::Ok, qvn::MsgIcon::Critical,
                QStringLiteral("OPERACION INVALIDA"));
}

}  // namespace qvn::users
