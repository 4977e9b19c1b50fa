/*
 * Builds the modal error dialog with an icon, a bold heading, a wrapping message label and one
 * accept button. mostrar creates a fresh dialog each time on the stack, fills in the message,
 * centres it on its screen and runs it modally.
 */
#include "widgets/error_box.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "data/session.h"
#include "platform/msgbox.h"

error_box::error_box(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("error_box"));
    // Fixed-size dialog with a title and a close button, and no minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setModal(true);

    auto *image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));

    t_desc1 = new QLabel(this);
    t_desc1->setObjectName(QStringLiteral("t_desc1"));
    QFont bold = t_desc1->font();
    bold.setBold(true);
    t_desc1->setFont(bold);

    l_err1 = new QLabel(QStringLiteral("- Descripcion de error 1"), this);
    l_err1->setObjectName(QStringLiteral("l_err1"));
    l_err1->setWordWrap(true);
    // The minimum width makes a long message wrap instead of growing into a narrow, very tall
    // label.
    l_err1->setMinimumWidth(420);
    // The message can be selected with the mouse and copied, but not edited.
    l_err1->setTextInteractionFlags(Qt::TextSelectableByMouse);

    b_aceptar = new QPushButton(this);
    b_aceptar->setObjectName(QStringLiteral("b_aceptar"));
    // With click focus only, Tab never reaches the button; Enter still presses it because it is
    // the default.
    b_aceptar->setFocusPolicy(Qt::ClickFocus);
    b_aceptar->setDefault(true);
    connect(b_aceptar, &QPushButton::clicked, this, &QDialog::accept);

    auto *text = new QVBoxLayout;
    text->addWidget(t_desc1);
    text->addWidget(l_err1, 1);
    auto *top = new QHBoxLayout;
    top->addWidget(image, 0, Qt::AlignTop);
    top->addLayout(text, 1);
    auto *layout = new QVBoxLayout(this);
    // SetFixedSize sizes the dialog to its contents and stops the user from resizing it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(top);
    layout->addWidget(b_aceptar, 0, Qt::AlignRight);

    // Captions follow the session's language: Spanish for 1, English otherwise.
    if (qvn::session().lang == 1) {
        setWindowTitle(QStringLiteral("A T E N C I O N"));
        t_desc1->setText(QStringLiteral("Se Produjo el Siguiente Error: "));
        b_aceptar->setText(QStringLiteral("Aceptar"));
    } else {
        setWindowTitle(QStringLiteral("A T T E N T I O N"));
        t_desc1->setText(QStringLiteral("The Following Error took place:"));
        b_aceptar->setText(QStringLiteral("Ok"));
    }
}

void error_box::mostrar(const QString &message)
{
    // Parented to whichever window is active, or to none when the application has no active
    // window.
    error_box box(QApplication::activeWindow());
    box.l_err1->setText(message);
    // adjustSize runs first so the rectangle used for centring already fits the new message.
    box.adjustSize();
    // screen() may be null, in which case the dialog stays where the window system puts it.
    if (QScreen *screen = box.screen())
        box.move(screen->availableGeometry().center() - box.rect().center());
    qvn::runModal(box);
}
