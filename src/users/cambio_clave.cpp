/*
 * A modal, frameless dialog in which the logged user replaces their password. The constructor
 * builds captions and three masked boxes on a gradient background and connects OK to bok_Click and
 * Cancel to reject. It then captions everything through idioma and shows the user's name from the
 * session. The event filter on the three boxes turns Enter into a move to the next field.
 * bok_Click checks the current password, then the new pair, then stores through qvn::cambioClave
 * before accepting. done hands the focus back to the owner window once the dialog closes.
 */
#include "users/cambio_clave.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPushButton>
#include <QStyle>

#include "widgets/shown.h"
#include "widgets/Funciones_usuarios.h"
#include "data/session.h"
#include "data/users_admin.h"
#include "platform/msgbox.h"
#include "users/user_widgets.h"

namespace {

// A masked box whose characters show as "*".
QLineEdit *passwordBox(const char *name, QWidget *parent)
{
    auto *b = qvn::users::named(new QLineEdit(parent), name);
    b->setEchoMode(QLineEdit::Password);
    qvn::users::starPasswordCharacter(b);
    return b;
}

// Unlike the helpers elsewhere, this label takes its object name as a QString.
QLabel *label(const QString &name, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    return l;
}

}  // namespace

cambio_clave::cambio_clave(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("cambio_clave"));
    setWindowTitle(QStringLiteral("Cambio de Clave"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);

    // The background picture: a soft gradient under white captions.
    setAutoFillBackground(true);
    // Runs vertically over 240 pixels. Below that, the default pad spread repeats the end colour.
    QLinearGradient gradient(0, 0, 0, 240);
    gradient.setColorAt(0, QColor(0x2b, 0x4f, 0x81));
    gradient.setColorAt(1, QColor(0x10, 0x22, 0x3d));
    QPalette background = palette();
    background.setBrush(QPalette::Window, gradient);
    // White text so the captions stand out on the dark gradient.
    background.setColor(QPalette::WindowText, Qt::white);
    setPalette(background);

    // Object names lusuario0 to lusuario2.
    for (int i = 0; i < 3; ++i)
        lusuario[i] = label(QStringLiteral("lusuario%1").arg(i), this);
    // lusuario[2] holds the user's name, so it is the one made bold.
    QFont bold = lusuario[2]->font();
    bold.setBold(true);
    lusuario[2]->setFont(bold);
    tpass = passwordBox("tpass", this);
    lpasword = label(QStringLiteral("lpasword"), this);
    tpass1 = passwordBox("tpass1", this);
    Label1 = label(QStringLiteral("Label1"), this);
    tpass2 = passwordBox("tpass2", this);
    // The icon comes from the style. Its text is left to idioma.
    bok = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QString(), this);
    bok->setObjectName(QStringLiteral("bok"));
    bok->setToolTip(QStringLiteral("Ingresar"));
    // Enter reaches bok only once it has the focus, because the filter consumes Enter in the
    // boxes. Btn never acts as a default button.
    bok->setAutoDefault(true);
    Btn = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QString(), this);
    Btn->setObjectName(QStringLiteral("Btn"));
    Btn->setToolTip(QStringLiteral("Salir"));
    Btn->setAutoDefault(false);
    connect(bok, &QPushButton::clicked, this, &cambio_clave::bok_Click);
    connect(Btn, &QPushButton::clicked, this, &QDialog::reject);   // Esc presses it too

    // The filter is installed only on these three boxes; eventFilter passes on anything it watches
    // beyond them.
    for (QLineEdit *box : {tpass, tpass1, tpass2}) {
        box->installEventFilter(this);
        box->setMinimumWidth(200);
    }

    auto *layout = new QGridLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(28, 24, 28, 24);
    layout->addWidget(lusuario[1], 0, 0);
    layout->addWidget(lusuario[2], 0, 1);
    layout->addWidget(lusuario[0], 1, 0);
    layout->addWidget(tpass, 1, 1);
    layout->addWidget(lpasword, 2, 0);
    layout->addWidget(tpass1, 2, 1);
    layout->addWidget(Label1, 3, 0);
    layout->addWidget(tpass2, 3, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bok);
    buttons->addWidget(Btn);
    layout->addLayout(buttons, 4, 0, 1, 2);
    // Tab follows the same path that Enter takes in eventFilter.
    setTabOrder(tpass, tpass1);
    setTabOrder(tpass1, tpass2);
    setTabOrder(tpass2, bok);
    setTabOrder(bok, Btn);

    idioma();
    // Set after idioma, which does not touch this label.
    lusuario[2]->setText(qvn::session().usu_nom);
    // The focus may not hold before the window is shown, so showEvent sets it again.
    tpass->setFocus();
}

void cambio_clave::idioma()
{
    // Only language 1 gives Spanish captions; any other value gives English.
    const bool spanish = qvn::session().lang == 1;
    lusuario[1]->setText(spanish ? QStringLiteral("Usuario: ") : QStringLiteral("UserName: "));
    lusuario[0]->setText(spanish ? QStringLiteral("Clave Anterior: ") : QStringLiteral("Old Password: "));
    lpasword->setText(spanish ? QStringLiteral("Clave Nueva: ") : QStringLiteral("New Password: "));
    Label1->setText(spanish ? QStringLiteral("Repetir Clave") : QStringLiteral("Retype Password: "));
    bok->setText(spanish ? QStringLiteral("Aceptar") : QStringLiteral("Ok"));
    Btn->setText(spanish ? QStringLiteral("Cancelar") : QStringLiteral("Cancel"));
}

void cambio_clave::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Puts the cursor in the first box each time the dialog appears.
    tpass->setFocus();
}

void cambio_clave::done(int result)
{
    // The base call hides the dialog and records the result before the owner is activated.
    QDialog::done(result);
    // A window without a frame hands the focus back itself: the window
    // manager does not, and the main window's keys would go nowhere.
    qvn::activateOwner(*this);
}

bool cambio_clave::eventFilter(QObject *watched, QEvent *event)
{
    // Enter moves down the boxes and stops on "Aceptar" without pressing it.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // A watched object other than the three boxes is handed to the base class unchanged.
            if (watched == tpass)
                tpass1->setFocus(Qt::TabFocusReason);
            else if (watched == tpass1)
                tpass2->setFocus(Qt::TabFocusReason);
            else if (watched == tpass2)
                bok->setFocus(Qt::TabFocusReason);
            else
                return QDialog::eventFilter(watched, event);
            // Consuming the key keeps it from reaching the box or any default button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void cambio_clave::bok_Click()
{
    // The language is read at the moment of the click, as idioma read it at construction.
    const bool spanish = qvn::session().lang == 1;
    const QString errorTitle = spanish ? QStringLiteral("Error en al cambiar Clave de Usuario")
                                       : QStringLiteral("Error on the new Password");
    // The login name of the session, not the full name shown in the label.
    const QString usuario = qvn::session().usuario;
    // Both the current and the new password compare exactly, letter case included.
    if (!password_de_un_Usuario(usuario, tpass->text())) {
        qvn::msgBox(spanish ? QStringLiteral("Contraseña Erronea. Vuelva a Escribirla")
                            : QStringLiteral("Error on Password. Try Again."),
                    qvn::MsgButtons::Ok, qvn::MsgIcon::Critical, errorTitle);
        // Only the current-password box is cleared. The new pair is kept.
        tpass->clear();
        tpass->setFocus();
        return;
    }
    // A mismatch and a short password get the same message. "abcd" (4 characters) is refused;
    // "abcde" (5) is accepted.
    if (tpass1->text() != tpass2->text() || tpass1->text().length() <= 4) {
        qvn::msgBox(spanish ? QStringLiteral("Contraseña Nueva Erronea. Debe ser mayor que 4 caracteres.")
                            : QStringLiteral("The selected password is wrong. It must be greater than 4 characters"),
                    qvn::MsgButtons::Ok, qvn::MsgIcon::Critical, errorTitle);
        tpass1->clear();
        tpass2->clear();
        tpass1->setFocus();
        return;
    }
    // On a storage failure the message is shown and the dialog stays open with its entries.
    if (!qvn::shown(qvn::cambioClave(usuario, tpass1->text())))
        return;
    qvn::msgBox(spanish ? QStringLiteral("Contraseña Cambiada Exitosamente.")
                        : QStringLiteral("Password Changed Successful."),
                qvn::MsgButtons::Ok, qvn::MsgIcon::Information,
                spanish ? QStringLiteral("Clave Cambiada") : QStringLiteral("Operation Complete"));
    // accept ends in done, which reactivates the owner window.
    accept();
}
