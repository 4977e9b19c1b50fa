#include "merchandise/Proveedores.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QTableView>
#include <QVBoxLayout>

#include "data/session.h"
#include "data/suppliers.h"
#include "platform/msgbox.h"
#include "widgets/shown.h"
#include "widgets/error_box.h"

namespace {

// Columns are read by position: the supplier query must return them in this order, with column 0
// the number and column 6 the active text.
constexpr int kColumns = 7;
// Headings in Spanish whatever the language, with widths in pixels.
const char *const kHeadings[kColumns] = {"Nro", "Proveedor Nombre", "Nombre Contacto", "Direccion",
                                         "Dias de Visita", "Telefono", "Activo"};
const int kWidths[kColumns] = {45, 170, 140, 170, 110, 105, 55};

// Language 1 gives the Spanish texts; any other value gives the English ones.
bool spanish()
{
    return qvn::session().lang == 1;
}

}  // namespace

Proveedores::Proveedores(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Proveedores"));
    setWindowTitle(QStringLiteral("Carga de Proveedores"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setModal(true);

    // Sets the object name and returns the widget as QWidget, so each creation below casts back to
    // the type it has just made.
    auto named = [](QWidget *w, const char *name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    Frame1 = static_cast<QGroupBox *>(named(new QGroupBox(this), "Frame1"));
    Adodc1 = new QSqlQueryModel(this);
    Adodc1->setObjectName(QStringLiteral("Adodc1"));
    Grilla = static_cast<QTableView *>(named(new QTableView(Frame1), "Grilla"));
    Grilla->setModel(Adodc1);
    Grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grilla->setSelectionMode(QAbstractItemView::SingleSelection);
    Grilla->setFocusPolicy(Qt::ClickFocus);
    Grilla->verticalHeader()->hide();
    Grilla->horizontalHeader()->setStretchLastSection(true);
    // The grid's fixed size, together with the fixed-size layout constraint below, fixes the whole
    // dialog to its contents.
    Grilla->setFixedSize(840, 220);
    auto *grid = new QVBoxLayout(Frame1);
    grid->addWidget(Grilla);

    Frame2 = static_cast<QGroupBox *>(named(new QGroupBox(this), "Frame2"));
    auto label = [this, named](const char *name) { return static_cast<QLabel *>(named(new QLabel(Frame2), name)); };
    auto box = [this, named](const char *name) { return static_cast<QLineEdit *>(named(new QLineEdit(Frame2), name)); };
    Label1 = label("Label1");
    t_nro = box("t_nro");
    // The number is display only. copioFila fills it from a picked row and b_guardar_Click reads
    // it back; the user never types it.
    t_nro->setEnabled(false);
    t_nro->setAlignment(Qt::AlignCenter);
    t_nro->setMaximumWidth(90);
    Label2 = label("Label2");
    t_nom = box("t_nom");
    Label3 = label("Label3");
    t_con = box("t_con");
    Label4 = label("Label4");
    t_dia = box("t_dia");
    Label7 = label("Label7");
    t_dir = box("t_dir");
    Label8 = label("Label8");
    t_tel = box("t_tel");
    Label5 = label("Label5");
    t_act = static_cast<QCheckBox *>(named(new QCheckBox(Frame2), "t_act"));
    b_guardar = static_cast<QPushButton *>(named(new QPushButton(Frame2), "b_guardar"));
    b_nuevo = static_cast<QPushButton *>(named(new QPushButton(Frame2), "b_nuevo"));
    // Form buttons are not auto-default, so pressing Enter in a box does not press Guardar or
    // Nuevo.
    for (QPushButton *b : {b_guardar, b_nuevo})
        b->setAutoDefault(false);

    auto *form = new QGridLayout(Frame2);
    form->addWidget(Label1, 0, 0);
    form->addWidget(t_nro, 0, 1, Qt::AlignLeft);
    form->addWidget(Label2, 1, 0);
    form->addWidget(t_nom, 1, 1);
    form->addWidget(Label3, 2, 0);
    form->addWidget(t_con, 2, 1);
    form->addWidget(Label7, 3, 0);
    form->addWidget(t_dir, 3, 1);
    form->addWidget(Label4, 1, 2);
    form->addWidget(t_dia, 1, 3);
    form->addWidget(Label8, 2, 2);
    form->addWidget(t_tel, 2, 3);
    form->addWidget(Label5, 3, 2);
    form->addWidget(t_act, 3, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(b_nuevo);
    buttons->addWidget(b_guardar);
    form->addLayout(buttons, 4, 0, 1, 4);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);

    auto *Frame3 = new QGroupBox(this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    boton_volver = static_cast<QPushButton *>(named(new QPushButton(Frame3), "boton_volver"));
    boton_volver->setAutoDefault(false);
    auto *exit = new QHBoxLayout(Frame3);
    exit->addStretch(1);
    exit->addWidget(boton_volver);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Frame1, 1);
    layout->addWidget(Frame2);
    layout->addWidget(Frame3);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Tab runs through the editable boxes in reading order, skipping the disabled number box, then
    // through the buttons.
    setTabOrder(t_nom, t_con);
    setTabOrder(t_con, t_dir);
    setTabOrder(t_dir, t_dia);
    setTabOrder(t_dia, t_tel);
    setTabOrder(t_tel, t_act);
    setTabOrder(t_act, b_guardar);
    setTabOrder(b_guardar, b_nuevo);
    setTabOrder(b_nuevo, boton_volver);

    connect(b_guardar, &QPushButton::clicked, this, [this] { b_guardar_Click(); });
    connect(b_nuevo, &QPushButton::clicked, this, [this] { Nuevo(); });
    connect(boton_volver, &QPushButton::clicked, this, &QDialog::reject);
    // A row the user picks is copied: by moving to another cell, or by
    // clicking a row while nothing picked is being changed (the first click
    // after a reload or after "Nuevo").
    connect(Grilla->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                // The copy is skipped while cargoGrilla replaces the model, because the reset
                // moves the current index without the user picking anything.
                if (!m_reloading && current.isValid())
                    copioFila(current.row());
            });
    // Clicking the cell that is already current emits no currentChanged, so after Nuevo this
    // handler is what copies that row. While modifico is set, a click on the same row keeps the
    // edits, but moving to another row still copies over them through currentChanged.
    connect(Grilla, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (!modifico && index.isValid())
            copioFila(index.row());
    });

    modifico = false;
    idioma();
    // A failed first load has already shown its message; the dialog still opens, with an empty
    // grid.
    cargoGrilla();
    t_nom->setFocus();
}

void Proveedores::idioma()
{
    const bool es = spanish();
    Frame1->setTitle(es ? QStringLiteral("Proveedores") : QStringLiteral("Suppliers"));
    Frame2->setTitle(es ? QStringLiteral("Datos del Proveedor") : QStringLiteral("Supplier 's Details"));
    Label1->setText(es ? QStringLiteral("Proveedor Nro: ") : QStringLiteral("Supplier Nro: "));
    Label2->setText(es ? QStringLiteral("Nombre Proveedor: ") : QStringLiteral("Supplier Name: "));
    Label3->setText(es ? QStringLiteral("Nombre Contacto: ") : QStringLiteral("Supplier Contact: "));
    Label4->setText(es ? QStringLiteral("Dias Visita: ") : QStringLiteral("Visit Days: "));
    Label7->setText(es ? QStringLiteral("Direccion: ") : QStringLiteral("Address: "));
    Label8->setText(es ? QStringLiteral("Telefono: ") : QStringLiteral("Telephone: "));
    Label5->setText(es ? QStringLiteral("Proveedor Activo: ") : QStringLiteral("Supplier Active: "));
    b_guardar->setText(es ? QStringLiteral("Guardar") : QStringLiteral("Save"));
    b_nuevo->setText(es ? QStringLiteral("Nuevo") : QStringLiteral("New"));
    boton_volver->setText(es ? QStringLiteral("Salir") : QStringLiteral("Exit"));
}

bool Proveedores::cargoGrilla()
{
    // The flag is raised before setQuery so the currentChanged handler ignores the reset, and
    // lowered only after the selection is cleared.
    m_reloading = true;
    QSqlQuery query = qvn::todosLosProveedores();
    const bool ok = query.isActive();
    if (ok) {
        Adodc1->setQuery(std::move(query));
        // Fetching every batch lets the grid and copioFila's range check see every supplier, not
        // just the first rows.
        while (Adodc1->canFetchMore())
            Adodc1->fetchMore();
        for (int c = 0; c < kColumns; ++c) {
            Adodc1->setHeaderData(c, Qt::Horizontal, QString::fromLatin1(kHeadings[c]));
            Grilla->setColumnWidth(c, kWidths[c]);
        }
    } else {
        // On failure the model keeps its previous rows, and the method returns false.
        error_box::mostrar(QStringLiteral("Error en la Funcion <PROVEEDORES.actualizo_Grilla>. Detalle: ")
                           + query.lastError().text() + QStringLiteral(" Comunique el mensaje al Administrador"));
    }
    // Nothing stands picked after a reload: the next click copies its row.
    Grilla->selectionModel()->clear();
    m_reloading = false;
    return ok;
}

void Proveedores::copioFila(int row)
{
    // Rows out of range, including -1, change nothing.
    if (row < 0 || row >= Adodc1->rowCount())
        return;
    auto cell = [this, row](int column) { return Adodc1->data(Adodc1->index(row, column)).toString(); };
    t_nro->setText(cell(0));
    t_nom->setText(cell(1));
    t_con->setText(cell(2));
    t_dir->setText(cell(3));
    t_dia->setText(cell(4));
    t_tel->setText(cell(5));
    // Only "Si", in any letter case, ticks the box; any other text, including empty, leaves it
    // clear.
    t_act->setChecked(cell(6).compare(QStringLiteral("Si"), Qt::CaseInsensitive) == 0);
    // From here on Guardar updates this supplier instead of adding one.
    modifico = true;
}

bool Proveedores::ValidoDatos()
{
    bool result = true;
    // Only the name is required, and a name made only of spaces counts as empty.
    if (t_nom->text().trimmed().isEmpty()) {
        error_box::mostrar(spanish()
                               ? QStringLiteral("Error, el campo: <Nombre de Proveedor> no puede estar vacio. "
                                                "Ingrese un Nombre de Proveedor para continuar")
                               : QStringLiteral("Error, the field: <Supplier Name> cannot be empty. Enter a "
                                                "Supplier Name in the empty field to Continue"));
        result = false;
    }
    // This is set even when validation fails, but SUB_GUARDO and SUB_MODIFICO read it only after
    // validation passes.
    activo = t_act->isChecked() ? QStringLiteral("Si") : QStringLiteral("No");
    return result;
}

void Proveedores::b_guardar_Click()
{
    if (!modifico) {
        SUB_GUARDO();
        return;
    }
    bool ok = false;
    // t_nro holds the number copied from column 0. For example, "12" parses to 12, while an empty
    // or non-numeric box stops here without saving.
    const qint64 numero = t_nro->text().toLongLong(&ok);
    if (!ok) {
        error_box::mostrar(QStringLiteral("Error en la Funcion <PROVEEDORES.SUB_MODIFICO>. Detalle: El numero de "
                                          "proveedor no es valido. Comunique el mensaje al Administrador"));
        return;
    }
    SUB_MODIFICO(numero);
}

void Proveedores::SUB_GUARDO()
{
    // A missing name shows its message and leaves the boxes as typed.
    if (!ValidoDatos())
        return;
    // A refused statement has shown its message; the typed data stays.
    if (!qvn::shown(InsertoProveedor({t_nom->text(), t_con->text(), t_dir->text(), t_dia->text(), t_tel->text(), activo})))
        return;
    // The confirmation comes before the reload, which then empties the boxes and clears modifico.
    qvn::msgBox(QStringLiteral("Los datos del Proveedor fueron ingresados Correctamente"), qvn::MsgButtons::Ok,
                qvn::MsgIcon::Information, QStringLiteral("Proveedor Ingresado"));
    actualizo_Grilla();
}

void Proveedores::SUB_MODIFICO(qint64 numero)
{
    if (!ValidoDatos())
        return;
    // The supplier is updated by its number, with the same six values an insert takes.
    if (!qvn::shown(ModificoProveedor(numero, {t_nom->text(), t_con->text(), t_dir->text(), t_dia->text(),
                                               t_tel->text(), activo})))
        return;
    if (spanish())
        qvn::msgBox(QStringLiteral("Los datos del Proveedor fueron Modificados Correctamente"), qvn::MsgButtons::Ok,
                    qvn::MsgIcon::Information, QStringLiteral("Proveedor Modificado"));
    else
        qvn::msgBox(QStringLiteral("The Supplier Details have been Updated Correctly"), qvn::MsgButtons::Ok,
                    qvn::MsgIcon::Information, QStringLiteral("Supplier has Updated"));
    actualizo_Grilla();
}

void Proveedores::actualizo_Grilla()
{
    // The reload's result is not checked, so even after a failed load the boxes are emptied and
    // the next save inserts.
    cargoGrilla();
    modifico = false;
    Nuevo();
}

void Proveedores::Nuevo()
{
    // t_nro is cleared too, so no number from an earlier pick stays in the box that an update
    // reads.
    for (QLineEdit *b : {t_nom, t_nro, t_dir, t_tel, t_con, t_dia})
        b->clear();
    t_act->setChecked(true);
    // Guardar now inserts; picking a row switches it back to updating.
    modifico = false;
    t_nom->setFocus();
}
