/*
 * Builds a frameless, modal login dialog. It checks a user name and password through findLoginUser
 * and, when they pass, fills the session's user fields and opens that user's profile in the main
 * window. An event filter on both boxes handles Enter: in the name box it moves to the password
 * box, and in the password box it submits. Each refusal clears both boxes, while a query failure
 * leaves them as typed.
 */
#include "shell/Facceso.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "db/errors.h"
#include "data/login_data.h"
#include "data/session.h"
#include "platform/msgbox.h"
#include "shell/Central.h"
#include "widgets/error_box.h"

Facceso::Facceso(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Facceso"));
    setWindowTitle(QStringLiteral("Login a Sistema"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setModal(true);
    setAutoFillBackground(true);
    // autoFillBackground must be on for the palette's Window colour to be painted behind the child
    // widgets; without it the dark fill would not show.
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(0x1f, 0x3a, 0x5f));
    background.setColor(QPalette::WindowText, Qt::white);
    setPalette(background);

    lusuario = new QLabel(QStringLiteral("Usuario:"), this);
    lusuario->setObjectName(QStringLiteral("lusuario"));
    tusuario = new QLineEdit(this);
    tusuario->setObjectName(QStringLiteral("tusuario"));
    Label1 = new QLabel(QStringLiteral("Clave:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    tpasword = new QLineEdit(this);
    tpasword->setObjectName(QStringLiteral("tpasword"));
    tpasword->setEchoMode(QLineEdit::Password);
    tpasword->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));   // '*'

    bok = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("Aceptar"), this);
    bok->setObjectName(QStringLiteral("bok"));
    bok->setToolTip(QStringLiteral("Ingresa Usuario a Sistema"));
    Btn = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancelar"), this);
    Btn->setObjectName(QStringLiteral("Btn"));
    Btn->setToolTip(QStringLiteral("Salir"));
    connect(bok, &QPushButton::clicked, this, [this] { bok_Click(); });
    connect(Btn, &QPushButton::clicked, this, &QDialog::reject);   // Esc closes too

    // The filters let Enter be handled here before the line edits see it.
    tusuario->installEventFilter(this);
    tpasword->installEventFilter(this);

    auto *layout = new QGridLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(lusuario, 0, 0);
    layout->addWidget(tusuario, 0, 1);
    layout->addWidget(Label1, 1, 0);
    layout->addWidget(tpasword, 1, 1);
    layout->addWidget(bok, 2, 0);
    layout->addWidget(Btn, 2, 1, Qt::AlignRight);
}

void Facceso::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The dialog is centred on the screen's available area each time it is shown. With no screen,
    // the position is left as it is.
    if (QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

bool Facceso::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == tusuario)
                tpasword->setFocus(Qt::TabFocusReason);
            else if (watched == tpasword)
                bok_Click();
            // Returning true swallows Enter for both boxes, so it never reaches a default button
            // or the line edit. Other keys go on to the base filter.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Both boxes are reset and focus goes back to the name box, so the next try starts from the
// beginning.
void Facceso::refused(const QString &text)
{
    qvn::msgBox(text, qvn::MsgButtons::Ok, qvn::MsgIcon::Critical, QStringLiteral("Error en el Login a Sistema"));
    tusuario->clear();
    tpasword->clear();
    tusuario->setFocus(Qt::OtherFocusReason);
}

void Facceso::bok_Click()
{
    // The result has two layers. A failed query has no value, and a query that found no user holds
    // an empty optional.
    const qvn::Result<std::optional<qvn::LoginUser>> found = qvn::findLoginUser(tusuario->text(), tpasword->text());
    if (!found) {
        error_box::mostrar(
            qvn::moduleErrorText(QStringLiteral("Facceso"), QStringLiteral("bok_Click"), found.failure));
        // On a query failure the typed name and password are kept, so the user can retry without
        // retyping.
        return;
    }
    if (!*found) {
        refused(QStringLiteral("ERROR USUARIO INEXISTENTE"));
        return;
    }
    const qvn::LoginUser &user = **found;
    if (!user.passwordMatches) {
        refused(QStringLiteral("Usuario o pasword Incorrecto"));
        return;
    }
    // This check runs after the password check, so an inactive user who types a wrong password is
    // told the password is wrong.
    if (qvn::activeFlag(user.activo) == qvn::ActiveFlag::Inactive) {
        error_box::mostrar(QStringLiteral("Error, el usuario introducido no esta activado desde el Administrador."));
        return;
    }
    qvn::SessionState &s = qvn::session();
    // The numeric seller id is stored as text; for example, 7 becomes "7".
    s.usuario_id = QString::number(user.vendedorId);
    s.usuario = user.usuario;
    s.perfil = user.perfil;
    s.usu_nom = user.nomyape;
    // With no running main window the session is still filled and the dialog still accepts, but no
    // menus are opened and no title is set.
    if (Central *central = Central::instance()) {
        central->habilitotodo(s.perfil);
        central->setWindowTitle(QStringLiteral("Sistema Integral Brunavel  - Usuario: ") + s.usu_nom);
    }
    accept();
}
