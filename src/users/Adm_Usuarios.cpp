/*
 * Runs the user administration dialog: a form of eight boxes above a grid of the users read
 * through qvn::usuariosGrillaSql. Choosing a grid row copies that row into the shared record from
 * g_usuario_adm, and MuestroDatosUsuario shows the record in the boxes. Saving goes the other way:
 * LeoDatosUsuario copies the boxes into the same record before qvn::guardoUsuario stores it.
 * Deleting works from the number box, which a chosen row fills, and asks qvn::usuarioConVentas
 * before qvn::eliminoUsuario. Once a save succeeds or a delete gets past its first checks, the
 * form is cleared.
 */
#include "users/Adm_Usuarios.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>

#include "widgets/shown.h"
#include "widgets/Adm_Usuarios_Mod.h"
#include "data/Funciones.h"
#include "data/session.h"
#include "platform/msgbox.h"
#include "widgets/choices.h"
#include "widgets/error_box.h"
#include "users/user_widgets.h"

namespace {

// What the password box holds when the password is not the login name: a
// fixed mask, never anything derived from the password.
const QString kMaskedPassword = QStringLiteral("********");

// Shown both when the login name typed is admin and when guardoUsuario answers
// DefaultAdministrator, so either refusal reads the same.
const QString kAdminRefused = QStringLiteral(
    "Error, no puede ser borrado ni modificado el usuario Administrador por default, cambie la clave de "
    "administrador.");

// A caption in both languages, kept as UTF-8 bytes and turned into QString with fromUtf8; the
// constructor uses the Spanish one and idioma picks by session language.
struct Caption {
    const char *spanish;
    const char *english;
};

// Labels of the eight boxes, in the order of m_labels.
const Caption kLabels[8] = {
    {"Nro Usuario: ", "User Nro: "},       {"Nombre de Usuario: ", "UserName: "},
    {"Apellido y Nombre: ", "First and Second Name: "}, {"Tipo de Usuario: ", "User Type: "},
    {"Direccion: ", "Address: "},          {"Telefono: ", "Telephone: "},
    {"Usuario Activo: ", "User Active: "}, {"Clave: ", "Password: "},
};

// Creates a line edit owned by parent and returns what qvn::users::named returns for it, which
// names it for lookup.
QLineEdit *box(const char *name, QWidget *parent)
{
    return qvn::users::named(new QLineEdit(parent), name);
}

// Reads one model cell as text; a SQL NULL becomes an empty string, so callers test isEmpty to
// tell a missing value from a present one.
QString cell(const QSqlQueryModel *model, int row, int column)
{
    const QVariant v = model->data(model->index(row, column));
    return v.isNull() ? QString() : v.toString();
}

}  // namespace

// A function-local static: built on the first call and shared by every dialog of this class until
// the program ends.
qvn::UsuarioAdm &Adm_Usuarios::g_usuario_adm()
{
    static qvn::UsuarioAdm record;
    return record;
}

Adm_Usuarios::Adm_Usuarios(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Adm_Usuarios"));
    setWindowTitle(QStringLiteral("Administracion de Usuarios"));
    // Fixed size, with a title bar and a close button only.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    t_nro_usu = box("t_nro_usu", Frame2);
    // Disabled: its text comes only from the shared record through MuestroDatosUsuario, and
    // b_eliminar_Click reads it to know which user to delete.
    t_nro_usu->setEnabled(false);
    t_nro_usu->setAlignment(Qt::AlignCenter);
    t_nom_usu = box("t_nom_usu", Frame2);
    t_nombres = box("t_nombres", Frame2);
    c_tipo = new QComboBox(Frame2);
    c_tipo->setObjectName(QStringLiteral("c_tipo"));
    t_dir = box("t_dir", Frame2);
    t_tel = box("t_tel", Frame2);
    chk_uso = new QCheckBox(Frame2);
    chk_uso->setObjectName(QStringLiteral("chk_uso"));
    t_clave = box("t_clave", Frame2);
    // Disabled as well; its text is set by muestroClave and by the save.
    t_clave->setEnabled(false);
    qvn::users::starPasswordCharacter(t_clave);
    Label9 = new QLabel(QStringLiteral("Para seleccionar un usuario en los reportes donde se pueda elegir deberá el "
                                       "usuario figurar como activo."),
                        Frame2);
    Label9->setObjectName(QStringLiteral("Label9"));
    Label9->setWordWrap(true);
    b_nuevo = qvn::users::button("b_nuevo", Frame2, QStringLiteral("Nuevo"));
    b_guardar = qvn::users::button("b_guardar", Frame2, QStringLiteral("Guardar"));
    b_eliminar = qvn::users::button("b_eliminar", Frame2, QStringLiteral("Eliminar"));
    b_password = qvn::users::button("b_password", Frame2, QStringLiteral("Generar Clave"));

    // Same order as kLabels, so label i is the buddy of box i and both share grid row i.
    QWidget *boxes[8] = {t_nro_usu, t_nom_usu, t_nombres, c_tipo, t_dir, t_tel, chk_uso, t_clave};
    auto *form = new QGridLayout(Frame2);
    for (int i = 0; i < 8; ++i) {
        m_labels[i] = new QLabel(QString::fromUtf8(kLabels[i].spanish), Frame2);
        // Gives Label1 to Label8; Label9 is the note created above.
        m_labels[i]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        m_labels[i]->setBuddy(boxes[i]);
        form->addWidget(m_labels[i], i, 0, Qt::AlignRight);
        form->addWidget(boxes[i], i, 1);
    }
    form->setColumnMinimumWidth(1, 260);
    // The note sits in column 2 beside rows 6 and 7, the active flag and the password.
    form->addWidget(Label9, 6, 2, 2, 1);
    auto *actions = new QHBoxLayout;
    for (QPushButton *b : {b_nuevo, b_guardar, b_eliminar, b_password})
        actions->addWidget(b);
    // Row 8, below the eight boxes, spanning all three columns; column 2 then takes the spare
    // width.
    form->addLayout(actions, 8, 0, 1, 3);
    form->setColumnStretch(2, 1);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Grilla = new QTableView(Frame1);
    Grilla->setObjectName(QStringLiteral("Grilla"));
    Grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grilla->setSelectionMode(QAbstractItemView::SingleSelection);
    Grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grilla->verticalHeader()->hide();
    Grilla->horizontalHeader()->setHighlightSections(false);   // bold captions would not fit their columns
    Grilla->setMinimumSize(720, 220);
    // Owned by the dialog; actualizo_Grilla gives it a new query on every reload.
    m_model = new QSqlQueryModel(this);
    Grilla->setModel(m_model);
    // Moving to another row or another cell of the row reads the row again;
    // a reload resets the current cell to none and the boxes keep what they show.
    connect(Grilla->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { Grilla_RowColChange(current.row()); });
    auto *gridLayout = new QVBoxLayout(Frame1);
    gridLayout->addWidget(Grilla);

    lvButtons_H1 = qvn::users::button("lvButtons_H1", this, QStringLiteral("Refrescar"));
    b_salir = qvn::users::button("b_salir", this, QStringLiteral("Salir"));
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(lvButtons_H1);
    bottom->addWidget(b_salir);

    auto *layout = new QVBoxLayout(this);
    // The dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(Frame2);
    layout->addWidget(Frame1);
    layout->addLayout(bottom);

    // Tab order runs through the editable boxes top to bottom; the disabled number and password
    // boxes take no focus.
    setTabOrder(t_nom_usu, t_nombres);
    setTabOrder(t_nombres, c_tipo);
    setTabOrder(c_tipo, t_dir);
    setTabOrder(t_dir, t_tel);
    setTabOrder(t_tel, chk_uso);

    connect(b_nuevo, &QPushButton::clicked, this, &Adm_Usuarios::b_nuevo_Click);
    connect(b_guardar, &QPushButton::clicked, this, &Adm_Usuarios::b_guardar_Click);
    connect(b_eliminar, &QPushButton::clicked, this, &Adm_Usuarios::b_eliminar_Click);
    connect(b_password, &QPushButton::clicked, this, &Adm_Usuarios::b_password_Click);
    connect(lvButtons_H1, &QPushButton::clicked, this, &Adm_Usuarios::actualizo_Grilla);
    connect(b_salir, &QPushButton::clicked, this, &QDialog::reject);

    // Loading: the profiles, the captions, active ticked, no profile chosen.
    fillChoices(c_tipo, CargoTipoUsuario());
    // Index -1 leaves the profile box empty until a row is chosen or Nuevo is pressed.
    c_tipo->setCurrentIndex(-1);
    // The grid is filled before idioma, so its captions come from actualizo_Grilla and not from
    // the language.
    actualizo_Grilla();
    idioma();
    chk_uso->setChecked(true);
    t_nom_usu->setFocus();
}

void Adm_Usuarios::actualizo_Grilla()
{
    m_model->setQuery(qvn::usuariosGrillaSql(), qvn::g_db());
    // QSqlQueryModel fetches rows in batches; the loop fetches them all, so the grid holds every
    // user at once.
    while (m_model->canFetchMore())
        m_model->fetchMore();
    // Captions by column: 0 number, 1 login name, 2 password, 3 profile, 4 full name, 5 address, 6
    // telephone, 7 active; Grilla_RowColChange reads the same positions.
    const char *headers[8] = {"ID", "Usuario", "Contraseña", "Perfil", "Nomre y Apellido", "Direccion", "Telefono",
                              "Activo"};
    for (int i = 0; i < 8; ++i)
        m_model->setHeaderData(i, Qt::Horizontal, QString::fromUtf8(headers[i]));
    // The password column is loaded into the model but never shown in the grid.
    Grilla->setColumnHidden(2, true);
    // The full name takes the room left over.
    QHeaderView *header = Grilla->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Guards a result with fewer than five columns, where section 4 would not exist.
    if (header->count() > 4)
        header->setSectionResizeMode(4, QHeaderView::Stretch);
}

void Adm_Usuarios::Grilla_RowColChange(int row)
{
    // Row -1 arrives when a reload clears the current index.
    if (row < 0)
        return;
    qvn::UsuarioAdm &u = g_usuario_adm();
    const QString id = cell(m_model, row, 0);
    // A NULL number or profile keeps the record's previous value instead of becoming 0.
    if (!id.isEmpty())
        u.vendedor_id = id.toLongLong();
    u.usuario = cell(m_model, row, 1);
    const QString perfil = cell(m_model, row, 3);
    if (!perfil.isEmpty())
        u.perfil = static_cast<qint16>(perfil.toInt());
    u.nomyape = cell(m_model, row, 4);
    u.direccion = cell(m_model, row, 5);
    u.telefono = cell(m_model, row, 6);
    u.activo = cell(m_model, row, 7);
    // The boxes are filled from the record just written, not from the model.
    MuestroDatosUsuario();
}

void Adm_Usuarios::MuestroDatosUsuario()
{
    const qvn::UsuarioAdm &u = g_usuario_adm();
    t_nro_usu->setText(QString::number(u.vendedor_id));
    t_nombres->setText(u.nomyape);
    t_nom_usu->setText(u.usuario);
    muestroClave(qvn::claveEsElUsuario(u.usuario, u.vendedor_id), u.usuario);
    // The box is ticked only when qvn::activeFlag reads the stored text as Active.
    chk_uso->setChecked(qvn::activeFlag(u.activo) == qvn::ActiveFlag::Active);
    // Profile 1 selects the first entry and 2 the second, the inverse of LeoDatosUsuario's index +
    // 1; any other value leaves the profile box as it was.
    if (u.perfil == 1)
        c_tipo->setCurrentIndex(0);
    else if (u.perfil == 2)
        c_tipo->setCurrentIndex(1);
    t_tel->setText(u.telefono);
    t_dir->setText(u.direccion);
}

// Example: user ana whose password is still ana shows ana in clear; with another password the echo
// mode hides the text and eight stars are set, so their count says nothing of the real password;
// no user leaves the box empty.
void Adm_Usuarios::muestroClave(bool esElUsuario, const QString &usuario)
{
    if (esElUsuario) {
        t_clave->setEchoMode(QLineEdit::Normal);
        t_clave->setText(usuario);
    } else {
        t_clave->setEchoMode(QLineEdit::Password);
        t_clave->setText(usuario.isEmpty() ? QString() : kMaskedPassword);
    }
}

// Clears every text box, ticks active and chooses the second profile, which LeoDatosUsuario stores
// as profile 2. The shared record is left untouched.
void Adm_Usuarios::LimpioCampos()
{
    for (QLineEdit *b : {t_nro_usu, t_nombres, t_nom_usu, t_dir, t_tel, t_clave})
        b->clear();
    chk_uso->setChecked(true);
    c_tipo->setCurrentIndex(1);
}

// The number and password boxes are not read: vendedor_id stays whatever the record held before.
void Adm_Usuarios::LeoDatosUsuario()
{
    qvn::UsuarioAdm &u = g_usuario_adm();
    u.usuario = t_nom_usu->text();
    u.nomyape = t_nombres->text();
    // Index 0 gives profile 1 and index 1 profile 2; index -1 would give 0, but b_guardar_Click
    // refuses an empty profile before calling here.
    u.perfil = static_cast<qint16>(c_tipo->currentIndex() + 1);
    u.tipo = c_tipo->currentText();
    // Stored as the text Si or No.
    u.activo = chk_uso->isChecked() ? QStringLiteral("Si") : QStringLiteral("No");
    u.telefono = t_tel->text();
    u.direccion = t_dir->text();
}

// Only the form is cleared; the shared record still holds the last user.
void Adm_Usuarios::b_nuevo_Click()
{
    LimpioCampos();
    t_nom_usu->setFocus();
}

// Recomputes the password box from the shared record, not from what is typed in the boxes.
void Adm_Usuarios::b_password_Click()
{
    const qvn::UsuarioAdm &u = g_usuario_adm();
    muestroClave(qvn::claveEsElUsuario(u.usuario), u.usuario);
}

void Adm_Usuarios::b_guardar_Click()
{
    // Messages are Spanish when the session language is 1, English otherwise.
    const bool spanish = qvn::session().lang == 1;
    // Refused before anything is stored or changed; an unchosen profile counts as empty, since
    // currentText is empty at index -1.
    if (t_nom_usu->text().isEmpty() || t_nombres->text().isEmpty() || c_tipo->currentText().isEmpty()) {
        error_box::mostrar(spanish
                               ? QStringLiteral("Error, los campos: <Nombre de Usuario>,<Apellido y Nombre> y <Tipo "
                                                "de Usuario> no pueden estar vacios. Introduzca los datos")
                               : QStringLiteral("Error, any field is empty: <UserName>,<First and Third Name> y <User "
                                                "Type> this fields cannot be empty."));
        return;
    }
    // Compared exactly; guardoUsuario's DefaultAdministrator answer below refuses the default
    // administrator again with the same message.
    if (t_nom_usu->text() == QLatin1String("admin")) {
        error_box::mostrar(kAdminRefused);
        return;
    }
    // The password box shows the login name from here on, as muestroClave shows it for a user
    // whose password is the login name.
    t_clave->setText(t_nom_usu->text());
    LeoDatosUsuario();
    qint64 id = 0;
    // id receives the stored user's number; it is read only after the checks for
    // DefaultAdministrator and Failed.
    const qvn::UserSave saved = qvn::shown(qvn::guardoUsuario(g_usuario_adm(), &id));
    if (saved == qvn::UserSave::DefaultAdministrator) {
        error_box::mostrar(kAdminRefused);
        return;
    }
    // Reloaded even when the save failed, so the grid follows the database while the form keeps
    // the typed data for another try.
    actualizo_Grilla();
    if (saved == qvn::UserSave::Failed)
        return;
    // The record now carries the saved user's number for later readers of g_usuario_adm.
    g_usuario_adm().vendedor_id = id;
    if (spanish)
        qvn::msgBox(QStringLiteral("OPERACION REALIZADA"), qvn::MsgButtons::Ok, qvn::MsgIcon::Information,
                    QStringLiteral("MODULO ADMINISTRACION"));
    else
        qvn::msgBox(QStringLiteral("New User have been Created"), qvn::MsgButtons::Ok, qvn::MsgIcon::Information,
                    QStringLiteral("OPERATION COMPLETE"));
    actualizo_Grilla();
    // Cleared after the message, so the form is empty while the grid shows the new state.
    LimpioCampos();
}

void Adm_Usuarios::b_eliminar_Click()
{
    const QString invalid = QStringLiteral("OPERACION INVALIDA");
    const QString nro = t_nro_usu->text();
    // User number 1 is refused here, before any query is made.
    if (nro == QLatin1String("1")) {
        qvn::users::refuseAdministratorRemoval();
        return;
    }
    // Empty when no row has been chosen or after the form was cleared.
    if (nro.isEmpty()) {
        qvn::msgBox(QStringLiteral("Seleccione un usuario de la grilla para Eliminar "), qvn::MsgButtons::Ok,
                    qvn::MsgIcon::Critical, invalid);
        return;
    }
    // Text that is not an integer becomes 0.
    const qint64 id = nro.toLongLong();
    auto failed = [](const QString &description) {
        qvn::msgBox(QStringLiteral("Se produjo el siguiente error al intentar eliminar un usuario: ") + description,
                    qvn::MsgButtons::Ok, qvn::MsgIcon::Critical, QStringLiteral("ATENCION"));
    };
    auto hasSales = [] {
        qvn::msgBox(QStringLiteral("No puede eliminar el usuario ya que posee entradas en otras tablas. Realice una "
                                   "Eliminacion de Datos desde Configuracion Avanzada para eliminar todos los datos "
                                   "de la Base de Datos"),
                    qvn::MsgButtons::Ok, qvn::MsgIcon::Critical, QStringLiteral("Atencion"));
    };
    // A user with sales is refused before the question is asked; eliminoUsuario can still answer
    // HasSales, which gets the same message.
    const qvn::Result<bool> sales = qvn::usuarioConVentas(id);
    if (!sales) {
        failed(sales.failure);
    } else if (*sales) {
        hasSales();
    } else {
        // Any answer other than Yes clears the form and stops without reloading the grid.
        if (qvn::msgBox(QStringLiteral("Esta seguro que desea ELIMINAR el USUARIO ") + t_nom_usu->text()
                            + QStringLiteral("? "),
                        qvn::MsgButtons::YesNo, qvn::MsgIcon::Information, QStringLiteral("Atencion"))
            != qvn::MsgAnswer::Yes) {
            LimpioCampos();
            return;
        }
        const qvn::Result<qvn::UserDelete> deleted = qvn::eliminoUsuario(id);
        // Each outcome has its own message and the grid is reloaded after all four; only Failed
        // uses deleted.failure.
        switch (deleted.value) {
        case qvn::UserDelete::Deleted:
            qvn::msgBox(QStringLiteral("La Eliminacion del usuario: ") + t_nom_usu->text()
                            + QStringLiteral(" ha sido exitosa. "),
                        qvn::MsgButtons::Ok, qvn::MsgIcon::Information, QStringLiteral("USUARIO ELIMINADO"));
            break;
        case qvn::UserDelete::HasSales: hasSales(); break;
        case qvn::UserDelete::DefaultAdministrator:
            qvn::users::refuseAdministratorRemoval();
            break;
        case qvn::UserDelete::Failed: failed(deleted.failure); break;
        }
        actualizo_Grilla();
    }
    // Reached after the sales check whatever its answer, so the form is cleared even when the
    // deletion was refused.
    LimpioCampos();
}

// Spanish when the session language is 1; the eight captions come from kLabels, the rest are
// chosen here.
void Adm_Usuarios::idioma()
{
    const bool spanish = qvn::session().lang == 1;
    for (int i = 0; i < 8; ++i)
        m_labels[i]->setText(QString::fromUtf8(spanish ? kLabels[i].spanish : kLabels[i].english));
    b_nuevo->setText(spanish ? QStringLiteral("Nuevo") : QStringLiteral("New"));
    b_guardar->setText(spanish ? QStringLiteral("Guardar") : QStringLiteral("Save"));
    b_password->setText(spanish ? QStringLiteral("Generar Clave") : QStringLiteral("Gen Password"));
    lvButtons_H1->setText(spanish ? QStringLiteral("Refrescar") : QStringLiteral("Refresh"));
    b_salir->setText(spanish ? QStringLiteral("Salir") : QStringLiteral("Exit"));
    Frame2->setTitle(spanish ? QStringLiteral("Datos del Usuario") : QStringLiteral("User Data"));
    Frame1->setTitle(spanish ? QStringLiteral("Usuarios Actuales") : QStringLiteral("Users in Database"));
}
