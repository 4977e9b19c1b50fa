#include "users/user_widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qvn::users {

QPushButton *button(const char *name, QWidget *parent, const QString &text)
{
    auto *b = named(new QPushButton(text, parent), name);
    b->setAutoDefault(false);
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

}  // namespace qvn::users
