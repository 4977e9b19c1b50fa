/*
 * Builds a modal user form with personal boxes, login boxes, a profile choice and a list of
 * existing users, and keeps the list and the boxes in step with the legacy user store. Enter walks
 * the boxes in order to the profile, and choosing a profile moves the focus to Aceptar. Aceptar
 * checks every box and the profile, saves through guardoUsuarioLegacy and on success reloads the
 * list and empties the form; Modifica fills the boxes from the selected user, and Elimina asks and
 * then deletes the selected user.
 */
#include "users/Add_Usuarios.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "widgets/shown.h"
#include "widgets/Funciones_usuarios.h"
#include "data/legacy_users.h"
#include "platform/msgbox.h"
#include "widgets/choices.h"
#include "users/user_widgets.h"

namespace {

using qvn::users::named;

// kSeleccion is the combo's first item and means no profile chosen; the save refuses it.
const QString kSeleccion = QStringLiteral("Seleccion");
// The saved profile number is the position here plus one: Administrador 1, Super Usuario 2,
// Usuario 3.
const QStringList kPerfiles = {QStringLiteral("Administrador"), QStringLiteral("Super Usuario"),
                               QStringLiteral("Usuario")};

}  // namespace

Add_Usuarios::Add_Usuarios(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Add_Usuarios"));
    setWindowTitle(QStringLiteral("Agregar Usuarios"));
    setModal(true);

    auto *personal = new QGroupBox(QStringLiteral("Datos Personales"), this);
    tnombre = named(new QLineEdit(personal), "tnombre");
    tapellido = named(new QLineEdit(personal), "tapellido");
    tdireccion = named(new QLineEdit(personal), "tdireccion");
    ttelefono = named(new QLineEdit(personal), "ttelefono");
    auto *personalForm = new QFormLayout(personal);
    personalForm->addRow(QStringLiteral("Nombre :"), tnombre);
    personalForm->addRow(QStringLiteral("Apellido :"), tapellido);
    personalForm->addRow(QStringLiteral("Direccion :"), tdireccion);
    personalForm->addRow(QStringLiteral("Telefono:"), ttelefono);

    auto *login = new QGroupBox(QStringLiteral("Usuario"), this);
    tusuario = named(new QLineEdit(login), "tusuario");
    tpass = named(new QLineEdit(login), "tpass");
    tpass->setEchoMode(QLineEdit::Password);
    qvn::users::starPasswordCharacter(tpass);
    cperfil = named(new QComboBox(login), "cperfil");
    auto *loginForm = new QFormLayout(login);
    loginForm->addRow(QStringLiteral("Nombre de Usuario:"), tusuario);
    loginForm->addRow(QStringLiteral("Contraseña:"), tpass);
    loginForm->addRow(QStringLiteral("Perfil:"), cperfil);

    auto *list = new QGroupBox(QStringLiteral("Listado de Usuarios"), this);
    listado = named(new QListWidget(list), "listado");
    auto *listLayout = new QVBoxLayout(list);
    listLayout->addWidget(listado);

    bok = named(new QPushButton(QStringLiteral("Aceptar"), this), "bok");
    Modifica = named(new QPushButton(QStringLiteral("Modifica"), this), "Modifica");
    elimina = named(new QPushButton(QStringLiteral("Elimina"), this), "elimina");
    Btn = named(new QPushButton(QStringLiteral("Cancelar"), this), "Btn");
    // No button is auto-default, so Enter in a box is not taken as a button press; the event
    // filter moves the focus instead.
    for (QPushButton *b : {bok, Modifica, elimina, Btn})
        b->setAutoDefault(false);
    connect(bok, &QPushButton::clicked, this, &Add_Usuarios::bok_Click);
    connect(Modifica, &QPushButton::clicked, this, &Add_Usuarios::Modifica_Click);
    connect(elimina, &QPushButton::clicked, this, &Add_Usuarios::elimina_Click);
    connect(Btn, &QPushButton::clicked, this, &QDialog::reject);
    connect(cperfil, &QComboBox::activated, this, [this] { bok->setFocus(); });

    auto *grid = new QGridLayout(this);
    grid->addWidget(personal, 0, 0);
    grid->addWidget(login, 1, 0);
    grid->addWidget(list, 0, 1, 2, 1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {bok, Modifica, elimina, Btn})
        buttons->addWidget(b);
    grid->addLayout(buttons, 2, 0, 1, 2);

    for (QLineEdit *box : {tnombre, tapellido, tdireccion, ttelefono, tusuario, tpass})
        box->installEventFilter(this);

    // The combo starts on kSeleccion because it is added before the profiles.
    cargoListado();
    cperfil->addItem(kSeleccion);
    cperfil->addItems(kPerfiles);
}

bool Add_Usuarios::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // cperfil ends the chain: Enter in tpass moves to the combo, and the combo itself has
            // no filter installed, so Enter there is left to the dialog.
            const QList<QWidget *> chain = {tnombre, tapellido, tdireccion, ttelefono, tusuario, tpass, cperfil};
            const int at = chain.indexOf(qobject_cast<QWidget *>(watched));
            // A widget not in the chain gives -1 and the last one has no next, so both fall
            // through to the base filter.
            if (at >= 0 && at + 1 < chain.size()) {
                chain.at(at + 1)->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Add_Usuarios::cargoListado()
{
    listado->clear();
    fillChoices(listado, Todos_usuarios());
}

void Add_Usuarios::LimpioCampos()
{
    for (QLineEdit *box : {tnombre, tapellido, tdireccion, ttelefono, tusuario, tpass})
        box->clear();
    cperfil->setCurrentIndex(0);
}

void Add_Usuarios::bok_Click()
{
    // Missing data is the placeholder profile or any empty box; once one is found, the || stops
    // reading the remaining boxes.
    bool missing = cperfil->currentText() == kSeleccion;
    for (QLineEdit *box : {tnombre, tapellido, tdireccion, ttelefono, tusuario, tpass})
        missing = missing || box->text().isEmpty();
    if (missing) {
        qvn::msgBox(QStringLiteral("Error, Falta Introducir Datos"), qvn::MsgButtons::Ok, qvn::MsgIcon::Critical,
                    QStringLiteral("Error al Insertar Usuario"));
        return;
    }
    const qvn::LegacyUserInput user{tnombre->text(), tapellido->text(), tdireccion->text(), ttelefono->text(),
                                    tusuario->text(), tpass->text(), int(kPerfiles.indexOf(cperfil->currentText())) + 1};
    // Only Saved reloads the list and clears the form; after Exists or Failed the typed data stays
    // for another try.
    switch (qvn::shown(qvn::guardoUsuarioLegacy(user))) {
    case qvn::LegacySave::Exists:
        qvn::msgBox(QStringLiteral("Error, el usuario ya existe"), qvn::MsgButtons::Ok, qvn::MsgIcon::Critical,
                    QStringLiteral("Error al Insertar Usuario"));
        return;
    case qvn::LegacySave::Failed: return;
    case qvn::LegacySave::Saved: break;
    }
    cargoListado();
    LimpioCampos();
}

void Add_Usuarios::Modifica_Click()
{
    if (!listado->currentItem())
        return;
    qvn::LegacyUser user;
    if (!Meto_Usuario(listado->currentItem()->text(), &user))
        return;
    tusuario->setText(user.usuario);
    tpass->clear();   // the password is never shown
    // A user with no profile text shows the placeholder, which a save would refuse.
    cperfil->setCurrentText(user.perfilTexto.isEmpty() ? kSeleccion : user.perfilTexto);
    // The personal boxes show the personal data kept for the user.
    const qvn::Result<qvn::LegacyPersonal> read = qvn::leoDatosPersonales(user.usuario);
    // The personal boxes are filled only when the read succeeds; the login boxes above are already
    // set either way.
    if (!qvn::shown(qvn::Done{read.failure}))
        return;
    const qvn::LegacyPersonal &personal = read.value;
    tnombre->setText(personal.nombre);
    tapellido->setText(personal.apellido);
    tdireccion->setText(personal.direccion);
    ttelefono->setText(personal.telefono);
}

void Add_Usuarios::elimina_Click()
{
    if (!listado->currentItem())
        return;
    if (qvn::msgBox(QStringLiteral("¿Desea Eliminar el Usuario seleccionado?"), qvn::MsgButtons::YesNo,
                    qvn::MsgIcon::Question, QStringLiteral("Atencion"))
        != qvn::MsgAnswer::Yes)
        return;
    switch (qvn::shown(qvn::eliminoUsuarioLegacy(listado->currentItem()->text()))) {
    case qvn::LegacyDelete::Deleted: cargoListado(); break;
    // Refusing the default administrator's removal leaves the list as it is.
    case qvn::LegacyDelete::DefaultAdministrator:
        qvn::users::refuseAdministratorRemoval();
        break;
    case qvn::LegacyDelete::Failed: break;
    }
}
