/*
 * Runs the advanced configuration dialog: categories added through a text box and deleted through
 * a list, each category's discount edited in a grid, and three database-wide maintenance
 * operations. RubrosGridModel holds a copy of the categories read by qvn::leoRubros; an edited
 * discount goes from its setData to Configurator::guardoDescuento, which checks it, stores it and
 * updates the copy. Any message about the edit is posted back to informoDescuento, which runs once
 * the editor has closed. Adding or deleting a category reloads the grid, deleting also refills the
 * list, and each maintenance button asks first and passes the logged-in user's number.
 */
#include "users/Configurator.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "widgets/Funciones_usuarios.h"
#include "data/deleted_names.h"
#include "db/errors.h"
#include "data/maintenance.h"
#include "data/session.h"
#include "platform/msgbox.h"
#include "widgets/choices.h"
#include "users/user_widgets.h"
#include "widgets/error_box.h"
#include "widgets/shown.h"

// The categories as the grid shows them; only the discount can be edited,
// and an edit is handed to the window after the editor has closed.
class RubrosGridModel : public QAbstractTableModel {
public:
    // Parented to the window, which therefore owns it; m_window receives every edit of a discount.
    explicit RubrosGridModel(Configurator *window)
        : QAbstractTableModel(window)
        , m_window(window)
    {
    }

    // The whole copy is replaced between beginResetModel and endResetModel, so attached views read
    // every row again.
    void reload()
    {
        beginResetModel();
        m_rows = qvn::shown(qvn::leoRubros());
        endResetModel();
    }

    // No range check of its own; guardoDescuento checks the row against rowCount before calling.
    const qvn::Rubro &row(int r) const { return m_rows.at(r); }
    // Changes only the copy, called after the store has accepted the value, and signals the one
    // discount cell so views repaint it.
    void setDescuento(int r, int value)
    {
        m_rows[r].descuento = value;
        emit dataChanged(index(r, 2), index(r, 2));
    }

    // A flat table: a valid parent has no rows or columns beneath it.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 3; }

    // Column 0 is the id, 1 the description, 2 the discount; roles other than display and edit
    // give an empty QVariant.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        const qvn::Rubro &r = m_rows.at(index.row());
        switch (index.column()) {
        case 0: return r.id;
        case 1: return r.descripcion;
        default:
            // The editor is a plain text box: what is typed is checked afterwards.
            return role == Qt::EditRole ? QVariant(r.descuento.toString()) : r.descuento;
        }
    }

    // section indexes the three captions directly, so it must stay from 0 to 2, which columnCount
    // keeps for attached views.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        static const char *const headers[3] = {"Rubro_id", "Rubro que pertenece", "Descuento"};
        return QString::fromLatin1(headers[section]);
    }

    // Only the discount column adds ItemIsEditable; the base flags keep every cell enabled and
    // selectable.
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        if (index.column() == 2)
            f |= Qt::ItemIsEditable;
        return f;
    }

    // Returning true tells the view the value was stored; false leaves the cell showing its old
    // value.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!index.isValid() || index.column() != 2 || role != Qt::EditRole)
            return false;
        // Stored at once, so that closing the window right after typing
        // loses nothing; a message waits until the editor has closed.
        QString message;
        const Configurator::Descuento outcome = m_window->guardoDescuento(index.row(), value.toString(), &message);
        if (outcome == Configurator::Descuento::Stored)
            return true;
        // Queued, so the message box opens only after the delegate has finished committing and the
        // editor is gone; outcome and message are copied into the call.
        QMetaObject::invokeMethod(
            m_window, [w = m_window, outcome, message] { w->informoDescuento(outcome, message); },
            Qt::QueuedConnection);
        return false;
    }

private:
    Configurator *m_window;
    // Filled only by reload; setDescuento changes single discounts in place.
    QList<qvn::Rubro> m_rows;
};

namespace {

using qvn::users::button;
using qvn::users::named;

// Title of every question asked through confirmo.
const QString kAtencion = QStringLiteral("A T E N C I O N");
// Title of every message shown through informo.
const QString kConfigTitle = QStringLiteral("Configuracion del Sistema");

}  // namespace

Configurator::Configurator(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Configurator"));
    // Fixed size, with a title bar and a close button only.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    Label1 = named(new QLabel(this), "Label1");
    qvn::users::makeHeading(Label1);
    Label7 = named(new QLabel(this), "Label7");
    Label7->setWordWrap(true);

    Frame2 = named(new QGroupBox(this), "Frame2");
    Label2 = named(new QLabel(Frame2), "Label2");
    trubro = named(new QLineEdit(Frame2), "trubro");
    // Created without a caption; idioma sets every caption after the layout is built.
    agregar_rubro = button("agregar_rubro", Frame2);
    Label5 = named(new QLabel(Frame2), "Label5");
    cRubro = named(new QComboBox(Frame2), "cRubro");
    cRubro->setMinimumWidth(200);
    b_elimar_rub = button("b_elimar_rub", Frame2);
    Label3 = named(new QLabel(Frame2), "Label3");
    Label4 = named(new QLabel(Frame2), "Label4");
    auto *categories = new QGridLayout(Frame2);
    categories->addWidget(Label2, 0, 0);
    categories->addWidget(trubro, 0, 1);
    categories->addWidget(agregar_rubro, 0, 2);
    categories->addWidget(Label5, 1, 0);
    categories->addWidget(cRubro, 1, 1);
    categories->addWidget(b_elimar_rub, 1, 2);
    categories->addWidget(Label3, 2, 0);
    categories->addWidget(Label4, 2, 1, 1, 2);

    Frame1 = named(new QGroupBox(this), "Frame1");
    eliminar_prod = button("eliminar_prod", Frame1);
    eliminar_prod->setToolTip(QStringLiteral("ATENCION: Elimina todos los productos de la Base de Datos"));
    Vaciar_Mercaderia = button("Vaciar_Mercaderia", Frame1);
    Vaciar_Mercaderia->setToolTip(QStringLiteral("Eliminar todo el stock actual para dejarlo todo en cero 0"));
    Vaciar_BD = button("Vaciar_BD", Frame1);
    Vaciar_BD->setToolTip(
        QStringLiteral("ATENCION: Vacia todos los componentes de la Base de Datos.  NO BORRA LOS PRODUCTOS"));
    auto *maintenance = new QVBoxLayout(Frame1);
    for (QPushButton *b : {eliminar_prod, Vaciar_Mercaderia, Vaciar_BD})
        maintenance->addWidget(b);

    Label6 = named(new QLabel(this), "Label6");
    DataGrid1 = named(new QTableView(this), "DataGrid1");
    m_model = new RubrosGridModel(this);
    DataGrid1->setModel(m_model);
    DataGrid1->verticalHeader()->hide();
    DataGrid1->horizontalHeader()->setHighlightSections(false);   // bold captions would not fit their columns
    // Each column fits its contents, except the description, which takes the remaining width.
    DataGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    DataGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // Single cells are selected, since a single discount cell is edited at a time.
    DataGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DataGrid1->setMinimumSize(380, 260);
    // AnyKeyPressed lets typing on a selected discount cell open its editor directly; cells of
    // other columns open none, because flags leaves them read-only.
    DataGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                               | QAbstractItemView::AnyKeyPressed);

    b_salir = button("b_salir", this);
    connect(agregar_rubro, &QPushButton::clicked, this, &Configurator::agregar_rubro_Click);
    connect(b_elimar_rub, &QPushButton::clicked, this, &Configurator::b_elimar_rub_Click);
    connect(eliminar_prod, &QPushButton::clicked, this, &Configurator::eliminar_prod_Click);
    connect(Vaciar_Mercaderia, &QPushButton::clicked, this, &Configurator::Vaciar_Mercaderia_Click);
    connect(Vaciar_BD, &QPushButton::clicked, this, &Configurator::Vaciar_BD_Click);
    connect(b_salir, &QPushButton::clicked, this, &QDialog::reject);

    auto *left = new QVBoxLayout;
    left->addWidget(Frame2);
    left->addWidget(Frame1);
    left->addStretch(1);
    auto *right = new QVBoxLayout;
    right->addWidget(Label6);
    right->addWidget(DataGrid1, 1);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(b_salir);
    auto *layout = new QVBoxLayout(this);
    // The dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(Label1);
    layout->addWidget(Label7);
    layout->addLayout(columns);
    layout->addLayout(bottom);

    // Loading: the categories list and grid, the captions.
    cargoRubros();
    actualizo_Grilla();
    idioma();
}

Configurator::~Configurator() = default;

void Configurator::actualizo_Grilla()
{
    // The model reset comes first, then the columns are fitted to the new contents.
    m_model->reload();
    DataGrid1->resizeColumnsToContents();
}

void Configurator::cargoRubros()
{
    // Cleared first, so the list holds only what CargoRubrosConfig returns now.
    cRubro->clear();
    fillChoices(cRubro, CargoRubrosConfig());
}

void Configurator::idioma()
{
    const bool spanish = qvn::session().lang == 1;
    // pick returns the Spanish text when the session language is 1 and the English one otherwise.
    auto pick = [spanish](const char *es, const char *en) { return QString::fromUtf8(spanish ? es : en); };
    setWindowTitle(pick("Configuracion del Sistema.", "Avanced System Configuration"));
    Label1->setText(pick("CONFIGURACION AVANZADA", "AVANCED CONFIGURATION"));
    Label7->setText(pick("ATENCION: Podra ocacionar daños irreversibles en la Base de Datos. Tenga precaucion con "
                         "la configuracion y preste atencion a los mensajes",
                         "ATTENTION: you can lost all the information in the DataBase. Precaution with the "
                         "Configuration and pay attention to all messages"));
    Frame2->setTitle(pick("MODIFICACIONES EN BASE DE DATOS", "MODIFICATIONS IN THE DATABASE"));
    Label2->setText(pick("Agregar Rubro", "Add Heading"));
    agregar_rubro->setText(pick("Agregar", "Add"));
    Label5->setText(pick("Rubros", "Headings"));
    b_elimar_rub->setText(pick("Eliminar", "Delete"));
    Label3->setText(pick("Tipos de Usuario: ", "User Types: "));
    Label4->setText(pick("1- Administrador        2- Usuario", "1- Administrator        2- Basic User"));
    Frame1->setTitle(pick("ANTENCION, PUEDE OCACIONAR PERDIDAS IRRECUPERABLES", "ANTENCION, CAN NON-RECOVERABLE DATA LOST"));
    eliminar_prod->setText(pick("Eliminar TODOS los productos de la BD", "Eliminate ALL Products of the DataBase"));
    Vaciar_Mercaderia->setText(
        pick("Vaciar Mercaderia. Dejar el Stock en 0", "Clear all Merchandise. Leave the Stock in 0"));
    Vaciar_BD->setText(pick("ELIMINAR TODOS LOS REGISTROS DE LA BD.", "ELIMINATE ALL DATABASE REGISTRY"));
    Label6->setText(pick("DESCUENTOS POR RUBRO", "DISCOUNT PER HEADING"));
    b_salir->setText(pick("Salir", "Exit"));
}

bool Configurator::confirmo(const QString &question)
{
    // True only for a Yes answer.
    return qvn::msgBox(question, qvn::MsgButtons::YesNo, qvn::MsgIcon::Critical, kAtencion) == qvn::MsgAnswer::Yes;
}

void Configurator::informo(const QString &text)
{
    qvn::msgBox(text, qvn::MsgButtons::Ok, qvn::MsgIcon::Information, kConfigTitle);
}

void Configurator::agregar_rubro_Click()
{
    // Trimming decides only the refusal; the untrimmed name is what is stored and added. Example:
    // three spaces are refused, while " Frutas" is stored with its leading space.
    const QString name = trubro->text();
    if (name.trimmed().isEmpty()) {
        qvn::msgBox(QStringLiteral("Inserte un Rubro Valido"), qvn::MsgButtons::Ok, qvn::MsgIcon::Critical,
                    QStringLiteral("Atencion"));
        return;
    }
    // A false result returns without touching the list or the grid.
    if (!qvn::shown(qvn::agregoRubro(name)))
        return;
    // Appended to the list directly, without refilling it from the database.
    cRubro->addItem(name);
    qvn::msgBox(QStringLiteral("Rubro: ") + name + QStringLiteral(" ha sido agregado correctamente."),
                qvn::MsgButtons::Ok, qvn::MsgIcon::Information, QStringLiteral("Datos Guardados"));
    actualizo_Grilla();
}

void Configurator::b_elimar_rub_Click()
{
    // Refused when nothing is chosen or the placeholder entry Seleccione is.
    if (cRubro->currentText() == QLatin1String("Seleccione") || cRubro->currentIndex() < 0) {
        error_box::mostrar(QStringLiteral("Error, primero seleccione un rubro a eliminar y reintente la operacion"));
        return;
    }
    // The question says what the deletion does and when it is refused: a
    // category that products use stays (no product is ever moved); its
    // sold totals stay in the closes and reports, under the name every
    // report gives a deleted category.
    if (!confirmo(QStringLiteral("¿Atencion esta seguro de Eliminar el rubro seleccionado? Solo se elimina si no "
                                 "tiene productos asociados. Los totales vendidos de ese rubro se conservan y se "
                                 "listan como \"%1\".")
                      .arg(qvn::noCategoryName())))
        return;
    // HasProducts and Failed return with list and grid as they were; NotFound and Deleted reload
    // both, so a stale entry leaves the list.
    switch (qvn::shown(qvn::eliminoRubro(cRubro->currentText()))) {
    case qvn::RubroDelete::HasProducts:
        error_box::mostrar(QStringLiteral("No se puede eliminar el rubro seleccionado ya que tiene productos "
                                          "asociados. Cambie el rubro del producto e intente eliminarlo nuevamente."));
        return;
    case qvn::RubroDelete::NotFound:
        error_box::mostrar(QStringLiteral("El rubro seleccionado ya no existe en la Base de Datos."));
        break;
    case qvn::RubroDelete::Failed:
        return;
    case qvn::RubroDelete::Deleted:
        qvn::msgBox(QStringLiteral("El rubro seleccionado ha sido eliminado."), qvn::MsgButtons::Ok,
                    qvn::MsgIcon::Information, QStringLiteral("DATO ELIMINADO"));
        break;
    }
    actualizo_Grilla();
    cargoRubros();
}

Configurator::Descuento Configurator::guardoDescuento(int row, const QString &typed, QString *message)
{
    // A row outside the grid gives Failed with no message, so informoDescuento shows nothing.
    if (row < 0 || row >= m_model->rowCount())
        return Descuento::Failed;
    // An empty result is a refusal; message gets the Spanish explanation.
    const std::optional<int> value = qvn::descuentoValido(typed);
    if (!value) {
        *message = QStringLiteral("El descuento debe ser un numero entero entre 0 y 100.");
        return Descuento::Refused;
    }
    // Stored by the category's id taken from the model's copy; the copy changes only once the
    // store succeeds, so the grid shows a new discount only after it is stored.
    if (const qvn::Done stored = qvn::guardoDescuentoRubro(m_model->row(row).id, *value); !stored) {
        *message = stored.failure;
        return Descuento::Failed;
    }
    m_model->setDescuento(row, *value);
    return Descuento::Stored;
}

// Refused gets a Critical box; Failed goes to qvn::reportError when it has a message, and an empty
// message is dropped.
void Configurator::informoDescuento(Descuento outcome, const QString &message)
{
    if (outcome == Descuento::Refused)
        qvn::msgBox(message, qvn::MsgButtons::Ok, qvn::MsgIcon::Critical, QStringLiteral("Atencion"));
    else if (!message.isEmpty())
        qvn::reportError(message);
}

namespace {
// The session keeps the user's number as text; text that is not an integer gives 0.
qint64 loggedUser()
{
    return qvn::session().usuario_id.toLongLong();
}
}  // namespace

// Each maintenance click takes the same steps: a Yes to confirmo, the operation with the logged-in
// user's number, and the Information box only when the result is true.
void Configurator::eliminar_prod_Click()
{
    if (!confirmo(QStringLiteral("¿Atencion esta seguro de Eliminar todos los Productos de la Base de Datos?")))
        return;
    if (qvn::shown(qvn::EliminoProductos(loggedUser())))
        informo(QStringLiteral("Se han eliminado todos los productos de la Base de Datos"));
}

// Same steps as eliminar_prod_Click, with qvn::PongoStockEnCero.
void Configurator::Vaciar_Mercaderia_Click()
{
    if (!confirmo(QStringLiteral("¿Atencion esta seguro de Vaciar la Mercaderia Actual y dejar todos los Lotes en "
                                 "Cero (0)?")))
        return;
    if (qvn::shown(qvn::PongoStockEnCero(loggedUser())))
        informo(QStringLiteral("Se han Vaciado todos los lotes de mercaderia en cero"));
}

// Same steps again; the category list and grid are not reloaded after this or the two operations
// above.
void Configurator::Vaciar_BD_Click()
{
    if (!confirmo(QStringLiteral("¿Atencion esta seguro de Vaciar la Base de Datos y Borrar TODA la informacion?")))
        return;
    if (qvn::shown(qvn::VacioBaseDatos(loggedUser())))
        informo(QStringLiteral("Se han eliminado toda la Base de Datos"));
}
