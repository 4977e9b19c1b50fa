/*
 * Builds the administrator-intervention dialog: an explanatory frame above LoginForm's boxes and
 * buttons. Accepting lets through only an active user whose profile reads as the number 1. It logs
 * the intervention under that user's id and opens the administrator profile's menus, leaving the
 * session's logged user untouched.
 */
#include "shell/LoginCambio.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "data/session.h"
#include "shell/Central.h"
#include "widgets/error_box.h"

LoginCambio::LoginCambio(QWidget *parent)
    : LoginForm(QStringLiteral("LoginCambio"), QStringLiteral("Usuarios Administradores"), parent)
{
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    Label1 = new QLabel(QStringLiteral("Habilitacion de Menues solo para Usuarios Administradores"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label2 = new QLabel(QStringLiteral("Ingrese un Usuario y Contraseña de Administrador, recuerde que todos los "
                                       "intentos seran almacenados"),
                        Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    auto *frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addWidget(Label1);
    frameLayout->addWidget(Label2);

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(Frame1);
    layout->addLayout(boxesLayout());
    layout->addLayout(buttonsLayout());
}

void LoginCambio::b_aceptar_Click()
{
    const qvn::SessionState &s = qvn::session();
    if (!s.CONECTED_BD)
        return;
    qvn::LoginUser user;
    if (!userAndPassword(&user))
        return;
    bool numeric = false;
    // The profile must parse as a number equal to 1. For example, " 1 " trims to 1 and "1.0" also
    // reads as 1, so both pass; "2" or "A" fail.
    const double profile = user.perfil.trimmed().toDouble(&numeric);
    if (qvn::activeFlag(user.activo) == qvn::ActiveFlag::Inactive || !numeric || profile != 1) {
        error_box::mostrar(s.lang == 1
                               ? QStringLiteral("Error, el usuario introducido no esta activado desde el "
                                                "Administrador o no posee permisos para ingresar.")
                               : QStringLiteral("Error, the selected user is inactive, configure the User in the "
                                                "User Administrator."));
        return;
    }
    // The log row carries the administrator's own id, not the logged seller's, and is written
    // before the menus open.
    qvn::logActivity(user.vendedorId, qvn::LOG_INTERVENCION_ADMIN);
    // The fixed profile "1" is applied rather than user.perfil, because the check above already
    // proved the two equal in value.
    if (Central *central = Central::instance())
        central->habilitotodoPERF(QStringLiteral("1"));
    accept();
}
