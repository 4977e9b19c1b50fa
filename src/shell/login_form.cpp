/*
 * Builds the parts both login windows share and leaves their arrangement to the subclass, which
 * takes boxesLayout and buttonsLayout and supplies b_aceptar_Click. One event filter on the three
 * boxes and the picture turns Enter in the user box into a move to the password box, Enter in the
 * password box into an accept while the session has the database, a release on the picture into
 * the joke message, and leaving the user box into a profile lookup that fills the read-only type
 * box. userAndPassword then hands the subclass's accept the user found.
 */
#include "shell/login_form.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "db/errors.h"
#include "data/session.h"
#include "platform/msgbox.h"
#include "widgets/error_box.h"

LoginForm::LoginForm(const QString &name, const QString &title, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(name);
    setWindowTitle(title);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setModal(true);

    auto label = [this](const char *objectName, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(objectName));
        return l;
    };
    auto box = [this](const char *objectName) {
        auto *b = new QLineEdit(this);
        b->setObjectName(QString::fromLatin1(objectName));
        b->setMinimumWidth(200);
        return b;
    };
    auto button = [this](const char *objectName, const QString &text, QStyle::StandardPixmap icon) {
        auto *b = new QPushButton(style()->standardIcon(icon), text, this);
        b->setObjectName(QString::fromLatin1(objectName));
        b->setAutoDefault(true);   // Enter on the focused button presses it
        return b;
    };

    Label3 = label("Label3", QStringLiteral("Usuario:"));
    Label4 = label("Label4", QStringLiteral("Contraseña:"));
    Label5 = label("Label5", QStringLiteral("Tipo Usuario:"));

    t_usu = box("t_usu");
    t_usu->setToolTip(QStringLiteral("Login Usuario autorizado"));
    t_pass = box("t_pass");
    t_pass->setEchoMode(QLineEdit::Password);
    t_pass->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));   // '*'
    t_pass->setToolTip(QStringLiteral("Ingreso de contraseña para usuario autorizado"));
    t_tipo = box("t_tipo");
    // The type box is filled only by the profile lookup when the user box is left; it stays in the
    // tab order, where Enter in it does nothing.
    t_tipo->setReadOnly(true);
    t_tipo->setToolTip(QStringLiteral("Ingreso de contraseña para usuario autorizado"));

    b_aceptar = button("b_aceptar", QStringLiteral("Aceptar"), QStyle::SP_DialogOkButton);
    salir = button("salir", QStringLiteral("Salir"), QStyle::SP_DialogCloseButton);
    connect(b_aceptar, &QPushButton::clicked, this, [this] { b_aceptar_Click(); });
    connect(salir, &QPushButton::clicked, this, &QDialog::reject);

    Image1 = picture("Image1", QStyle::SP_MessageBoxQuestion);
    Image1->setToolTip(QStringLiteral("Entrada Secreta, presione el boton izquierdo del mouse"));

    setTabOrder(t_usu, t_pass);
    setTabOrder(t_pass, t_tipo);
    setTabOrder(t_tipo, b_aceptar);
    setTabOrder(b_aceptar, salir);

    t_usu->installEventFilter(this);
    t_pass->installEventFilter(this);
    t_tipo->installEventFilter(this);

    // The layouts get no parent here: the subclass receives them through boxesLayout and
    // buttonsLayout and places them in its own layout.
    m_boxes = new QGridLayout;
    m_boxes->addWidget(Label3, 0, 0);
    m_boxes->addWidget(t_usu, 0, 1);
    m_boxes->addWidget(Label4, 1, 0);
    m_boxes->addWidget(t_pass, 1, 1);
    m_boxes->addWidget(Label5, 2, 0);
    m_boxes->addWidget(t_tipo, 2, 1);
    m_boxes->addWidget(Image1, 0, 2, 3, 1, Qt::AlignCenter);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(b_aceptar);
    buttons->addWidget(salir);
    m_buttons = buttons;
}

QLabel *LoginForm::picture(const char *name, int standardPixmap)
{
    auto *p = new QLabel(this);
    p->setObjectName(QString::fromLatin1(name));
    // The int is cast back to QStyle::StandardPixmap, so callers pass one of its values; the icon
    // is drawn at 40 by 40.
    p->setPixmap(style()->standardIcon(static_cast<QStyle::StandardPixmap>(standardPixmap)).pixmap(40, 40));
    p->installEventFilter(this);
    return p;
}

void LoginForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred after the base showEvent, each time the dialog is shown, on the screen it is on.
    if (QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

bool LoginForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == t_usu) {
                t_pass->setFocus(Qt::TabFocusReason);
                return true;
            }
            if (watched == t_pass) {
                // Enter in the password box accepts only while session().CONECTED_BD is set;
                // otherwise it is still swallowed, so it never reaches a default button.
                if (qvn::session().CONECTED_BD)
                    b_aceptar_Click();
                return true;
            }
            if (watched == t_tipo)
                return true;   // not the dialog's default button either
        }
    } else if (event->type() == QEvent::FocusOut && watched == t_usu) {
        // Only a move to another control of this window counts as leaving the
        // box, not the window losing its activation to a message box.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // isVisible keeps the lookup from running while the dialog is hidden or not yet shown.
        if (isVisible() && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            t_usu_LostFocus();
    } else if (event->type() == QEvent::MouseButtonRelease && watched == Image1) {
        Image1_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void LoginForm::t_usu_LostFocus()
{
    // The lookup needs the database; without it the type box is left as it is.
    if (!qvn::session().CONECTED_BD)
        return;
    // The result fails on a query error, holds an empty optional for an unknown user (type box
    // cleared) or the profile name (shown in the type box).
    const qvn::Result<std::optional<QString>> name = qvn::profileNameOf(t_usu->text());
    if (!name)
        error_box::mostrar(QStringLiteral(
            "Error, se produjo un error en <LOGIN.T_USU_LOSTFOCUS>. Comunique el mensaje al Administrador"));
    else if (*name)
        t_tipo->setText(**name);
    else
        t_tipo->clear();
}

void LoginForm::Image1_Click()
{
    qvn::msgBox(QStringLiteral("ESTE SISTEMA NO TIENE ENTRADAS SECRETAS, SOLO VENDEDORES CON BUENA MEMORIA."),
                qvn::MsgButtons::Ok, qvn::MsgIcon::Critical, QStringLiteral("ATENCION"));
}

void LoginForm::clearBoxes()
{
    t_usu->clear();
    t_pass->clear();
    t_tipo->clear();
    t_usu->setFocus(Qt::OtherFocusReason);
}

bool LoginForm::userAndPassword(qvn::LoginUser *user)
{
    const bool spanish = qvn::session().lang == 1;
    // findLoginUser fails on a query error; otherwise it holds no user for an unknown name, or the
    // user with passwordMatches telling whether the typed password fits.
    const qvn::Result<std::optional<qvn::LoginUser>> found = qvn::findLoginUser(t_usu->text(), t_pass->text());
    if (!found) {
        // The error names this form's object name and b_aceptar_Click, the accept this check runs
        // for, rather than userAndPassword.
        error_box::mostrar(qvn::moduleErrorText(objectName(), QStringLiteral("b_aceptar_Click"), found.failure));
        return false;
    }
    if (!*found) {
        qvn::msgBox(spanish ? QStringLiteral("ERROR, USUARIO INEXISTENTE")
                            : QStringLiteral("ERROR, USER DOSEN'T EXISTS"),
                    qvn::MsgButtons::Ok, qvn::MsgIcon::Critical,
                    spanish ? QStringLiteral("Error en el Login a Sistema") : QStringLiteral("Error On Access"));
        clearBoxes();
        return false;
    }
    *user = **found;
    if (!user->passwordMatches) {
        qvn::msgBox(spanish ? QStringLiteral("Usuario o pasword Incorrecto")
                            : QStringLiteral("Incorrect User or Password. Try Again"),
                    qvn::MsgButtons::Ok, qvn::MsgIcon::Critical,
                    spanish ? QStringLiteral("Error en el Login a Sistema")
                            : QStringLiteral("Error on System Loggin"));
        clearBoxes();
        return false;
    }
    return true;
}
