/*
 * Builds the login dialog on LoginForm's shared boxes and buttons, adding a heading row and a
 * footer, then captions it for the session's language. Accepting checks the name and password
 * through LoginForm and refuses inactive users. It then fills the session's user fields with the
 * login date and time, opens the profile's menus, titles the main window with the chosen prefix
 * and logs the login.
 */
#include "shell/Login.h"

#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "data/session.h"
#include "platform/regional.h"
#include "shell/Central.h"
#include "widgets/error_box.h"

Login::Login(QWidget *parent)
    : LoginForm(QStringLiteral("Login"), QStringLiteral("Loggin a Sistema. QVN Quorvane"), parent)
{
    auto label = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    Label1 = label("Label1", QStringLiteral("Acceso a Sistema "));
    QFont heading = Label1->font();
    heading.setBold(true);
    heading.setPointSize(heading.pointSize() + 4);
    Label1->setFont(heading);
    Label8 = label("Label8", QStringLiteral("Ultima Actualizacion: 20/06/2007"));
    Label6 = label("Label6", QStringLiteral(" Ver 5.1.2"));
    Label7 = label("Label7", QStringLiteral("QVN. Quorvane"));
    Image2 = picture("Image2", QStyle::SP_ComputerIcon);
    Image3 = picture("Image3", QStyle::SP_DriveHDIcon);
    Image4 = picture("Image4", QStyle::SP_FileDialogInfoView);

    auto *top = new QHBoxLayout;
    top->addWidget(Image2);
    top->addWidget(Label1, 1);
    top->addWidget(Image3);
    auto *footer = new QHBoxLayout;
    footer->addWidget(Image4);
    footer->addWidget(Label7);
    footer->addWidget(Label6);
    footer->addStretch(1);
    footer->addWidget(Label8);
    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(top);
    // boxesLayout and buttonsLayout supply LoginForm's name and password boxes and its accept and
    // exit buttons. They sit between the heading row and the footer.
    layout->addLayout(boxesLayout());
    layout->addLayout(buttonsLayout());
    layout->addLayout(footer);

    // Loading: captions for the language, no accept without a database, empty boxes.
    idioma();
    // With no database connection the accept button stays disabled; b_aceptar_Click also returns
    // early in that case.
    if (!qvn::session().CONECTED_BD)
        b_aceptar->setEnabled(false);
    t_usu->clear();
    t_pass->clear();
}

// This is a free function, so the prefix can be had without a dialog. For example, lang 2 gives
// the English prefix and lang 0 gives an empty string.
QString loginTitlePrefix(int lang)
{
    if (lang == 1)
        return QStringLiteral("QVN - QUORVANE  - VERSION ESPAÑOL - USUARIO: ");
    if (lang == 2)
        return QStringLiteral("QVN - QUORVANE  - ENGLISH VERSION - USERNAME: ");
    return QString();
}

void Login::idioma()
{
    // For a language other than 1 or 2, no caption changes and titulo stays empty, so the main
    // window's title becomes the user's full name alone.
    const int lang = qvn::session().lang;
    if (lang == 1) {
        Label1->setText(QStringLiteral("Acceso a Sistema"));
        Label3->setText(QStringLiteral("Usuario: "));
        Label4->setText(QStringLiteral("Contraseña: "));
        Label5->setText(QStringLiteral("Tipo Usuario: "));
        Label8->setText(QStringLiteral("Ultima Actualizacion 01/08/2006"));
        b_aceptar->setText(QStringLiteral("Aceptar"));
        salir->setText(QStringLiteral("Salir"));
        titulo = loginTitlePrefix(1);
    } else if (lang == 2) {
        Label1->setText(QStringLiteral("System Access"));
        Label3->setText(QStringLiteral("Username: "));
        Label4->setText(QStringLiteral("Password: "));
        Label5->setText(QStringLiteral("User Type: "));
        Label8->setText(QStringLiteral("Last System Update 01/08/2006"));
        b_aceptar->setText(QStringLiteral("Continue"));
        salir->setText(QStringLiteral("Exit"));
        titulo = loginTitlePrefix(2);
    }
}

void Login::b_aceptar_Click()
{
    qvn::SessionState &s = qvn::session();
    if (!s.CONECTED_BD)
        return;
    qvn::LoginUser user;
    // When userAndPassword fails, the dialog stays open and nothing in the session has changed.
    if (!userAndPassword(&user))
        return;
    if (qvn::activeFlag(user.activo) == qvn::ActiveFlag::Inactive) {
        // Any language other than 1 gets the English message.
        error_box::mostrar(s.lang == 1
                               ? QStringLiteral("Error, el usuario introducido no esta activado desde el Administrador.")
                               : QStringLiteral("Error, the selected user is inactive, configure the User in the "
                                                "User Administrator."));
        return;
    }

    // A single clock read gives both the date and the time, so they belong to the same instant.
    // The same values go into the session and into the log row.
    const QDateTime now = QDateTime::currentDateTime();
    s.usuario_id = QString::number(user.vendedorId);
    s.usuario = user.usuario;
    s.perfil = user.perfil;
    s.usu_nom = user.nomyape;
    s.usu_fe = now.date();
    s.usu_hs = qvn::timeText(now.time());

    // With no running main window the session is still filled, but no menus open and no title is
    // set.
    if (Central *central = Central::instance()) {
        central->habilitotodo(s.perfil);
        central->setWindowTitle(titulo + s.usu_nom);
    }
    // The login is logged after the menus are opened, and it is logged even when there is no main
    // window.
    qvn::logActivity(user.vendedorId, qvn::LOG_LOGIN, {}, s.usu_fe, s.usu_hs);
    accept();
}
