/*
 * Runs the single product window, where the administrator types or scans a code and eventFilter's
 * key and focus handling drives the rest. Enter in the code box, or leaving it, runs
 * CargoProducto, which fills the boxes from the database. Enter then walks through description,
 * price, cost and category to Agregar. bagregar_Click checks each box and the category, then asks
 * existeCodigo whether to rewrite the product after a question or to insert a new one;
 * beliminar_Click deletes by code. After each store or delete, ActualizoGrilla empties the boxes
 * and lists the grid again with its count.
 */
#include "merchandise/Agregar_Productos.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "widgets/shown.h"
#include "widgets/Funciones_usuarios.h"
#include "data/deleted_names.h"
#include "data/merchandise.h"
#include "data/money.h"
#include "widgets/products.h"
#include "data/session.h"
#include "widgets/workspace_form.h"
#include "merchandise/buscaProductos2.h"
#include "platform/msgbox.h"
#include "platform/regional.h"
#include "widgets/product_pages.h"
#include "sale/buscaNombres.h"
#include "widgets/choices.h"
#include "widgets/error_box.h"

// QPointer turns null when the window is destroyed, so instance() then returns nullptr and open()
// builds a new one.
QPointer<Agregar_Productos> Agregar_Productos::s_instance;

namespace {

const QString kNotNumeric = QStringLiteral("Error, el campo debe ser numerico. Vuelva a Intentarlo");

// Both the main Return key and the keypad Enter key count.
bool isEnter(const QKeyEvent *e)
{
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

}  // namespace

Agregar_Productos *Agregar_Productos::instance()
{
    return s_instance.data();
}

Agregar_Productos *Agregar_Productos::open(QMdiArea *area)
{
    // At most one window: the living one is reused with its boxes as they were; otherwise a new
    // one is built.
    Agregar_Productos *window = s_instance ? s_instance.data() : new Agregar_Productos;
    window->showIn(area);
    return window;
}

Agregar_Productos::Agregar_Productos(QWidget *parent)
    : WorkspaceForm(parent)
{
    // Registered first, so open() finds and reuses this window from the moment the constructor
    // runs.
    s_instance = this;
    setObjectName(QStringLiteral("Agregar_Productos"));
    setWindowTitle(QStringLiteral("Cargar Nueva  Mercaderia"));
    buildLayout();
    Form_Load();
}

Agregar_Productos::~Agregar_Productos() = default;

void Agregar_Productos::buildLayout()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("Agregar_Productos_content"));
    // All widgets live on one content widget, which the form holds through setWidget.
    setWidget(content);

    Frame1 = new QGroupBox(QStringLiteral("Producto"), content);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    LabelCodigo = qvn::form::label(Frame1, "LabelCodigo", QStringLiteral("Codigo de Barra: "));
    LabelProducto = qvn::form::label(Frame1, "LabelProducto", QStringLiteral("Descripcion: "));
    Label2 = qvn::form::label(Frame1, "Label2", QStringLiteral("Precio $: "));
    Label6 = qvn::form::label(Frame1, "Label6", QStringLiteral("Stock"));
    Label1 = qvn::form::label(Frame1, "Label1", QStringLiteral("Precio Costo: "));
    Label7 = qvn::form::label(Frame1, "Label7", QStringLiteral("Codigo Alternativo: "));
    Label5 = qvn::form::label(Frame1, "Label5", QStringLiteral("Rubro: "));
    Label4 = qvn::form::label(content, "Label4",
                       QStringLiteral("Pase el lector de barras sobre el producto para Agregar, Modificar y/o "
                                      "Eliminar de la lista"));
    Label4->setWordWrap(true);
    Label3 = qvn::form::label(content, "Label3", QStringLiteral("Total de Productos: "));
    ltotal = qvn::form::label(content, "ltotal");
    grillaCaption = qvn::form::label(content, "DataGrid1_caption", QStringLiteral("Listado de Productos en Base de Datos"));
    QFont bold = grillaCaption->font();
    bold.setBold(true);
    grillaCaption->setFont(bold);
    ltotal->setFont(bold);

    tcodigo = qvn::form::box(Frame1, "tcodigo");
    tcodigo->setAlignment(Qt::AlignCenter);
    // Icon-only and NoFocus: clicking it leaves focus in the code box, so no focus-out fires there
    // and pressing search loads no product by itself.
    bsearch = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView), QString(), Frame1);
    bsearch->setObjectName(QStringLiteral("bsearch"));
    bsearch->setFocusPolicy(Qt::NoFocus);
    bsearch->setToolTip(QStringLiteral("Buscar un producto por su nombre"));
    tvisor = qvn::form::box(Frame1, "tvisor");
    tprecio = qvn::form::box(Frame1, "tprecio");
    tstock = qvn::form::box(Frame1, "tstock");
    // Stock is for display only: Tab and clicks skip it, and bagregar_Click never reads it back.
    tstock->setReadOnly(true);
    tstock->setFrame(false);
    tstock->setFocusPolicy(Qt::NoFocus);
    tcosto = qvn::form::box(Frame1, "tcosto");
    tcodigo_alternativo = qvn::form::box(Frame1, "tcodigo_alternativo");
    cRubro = new QComboBox(Frame1);
    cRubro->setObjectName(QStringLiteral("cRubro"));
    cRubro->setEditable(false);
    // What the box shows while no category is chosen (a product whose
    // category was deleted), as the grid lists that product.
    cRubro->setPlaceholderText(qvn::noCategoryName());
    cRubro->setMinimumContentsLength(20);
    bagregar = qvn::form::button(Frame1, "bagregar", QStringLiteral("Agregar"));
    bnuevo = qvn::form::button(Frame1, "bnuevo", QStringLiteral("Nuevo (F1)"));
    beliminar = qvn::form::button(Frame1, "beliminar", QStringLiteral("Eliminar (F2)"));
    bsalir = qvn::form::button(Frame1, "bsalir", QStringLiteral("Salir"));

    // Adodc1 is the grid's model; showGrid gives it the product query and the database's row
    // count.
    Adodc1 = new ProductPages(this);
    Adodc1->setObjectName(QStringLiteral("Adodc1"));
    DataGrid1 = qvn::form::listGrid(content, "DataGrid1", Adodc1);

    auto *form = new QGridLayout(Frame1);
    auto *code = new QHBoxLayout;
    code->addWidget(tcodigo, 1);
    code->addWidget(bsearch);
    form->addWidget(LabelCodigo, 0, 0);
    form->addLayout(code, 0, 1);
    form->addWidget(Label7, 0, 2);
    form->addWidget(tcodigo_alternativo, 0, 3);
    form->addWidget(LabelProducto, 1, 0);
    form->addWidget(tvisor, 1, 1, 1, 3);
    form->addWidget(Label2, 2, 0);
    form->addWidget(tprecio, 2, 1);
    form->addWidget(Label6, 2, 2);
    form->addWidget(tstock, 2, 3);
    form->addWidget(Label1, 3, 0);
    form->addWidget(tcosto, 3, 1);
    form->addWidget(Label5, 3, 2);
    form->addWidget(cRubro, 3, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(bagregar);
    buttons->addWidget(bnuevo);
    buttons->addWidget(beliminar);
    buttons->addStretch(1);
    buttons->addWidget(bsalir);
    form->addLayout(buttons, 4, 0, 1, 4);
    form->setColumnStretch(1, 2);
    form->setColumnStretch(3, 2);

    auto *count = new QHBoxLayout;
    count->addWidget(grillaCaption);
    count->addStretch(1);
    count->addWidget(Label3);
    count->addWidget(ltotal);

    auto *layout = new QVBoxLayout(content);
    layout->addWidget(Label4);
    layout->addWidget(Frame1);
    layout->addLayout(count);
    layout->addWidget(DataGrid1, 1);

    // Tab follows the path Enter takes in eventFilter; the alternative code box comes after
    // Agregar, outside that path.
    setTabOrder(tcodigo, tvisor);
    setTabOrder(tvisor, tprecio);
    setTabOrder(tprecio, tcosto);
    setTabOrder(tcosto, cRubro);
    setTabOrder(cRubro, bagregar);
    setTabOrder(bagregar, tcodigo_alternativo);

    // eventFilter's key and focus handling reaches only these six widgets.
    for (QWidget *w : std::initializer_list<QWidget *>{tcodigo, tvisor, tprecio, tcosto, cRubro, DataGrid1})
        w->installEventFilter(this);
    // Every change to the code box, whether typed, pasted or set by code, is checked by
    // tcodigo_Change.
    connect(tcodigo, &QLineEdit::textChanged, this, [this] { tcodigo_Change(); });
    connect(bagregar, &QPushButton::clicked, this, [this] { bagregar_Click(); });
    connect(bnuevo, &QPushButton::clicked, this, [this] { bnuevo_Click(); });
    connect(beliminar, &QPushButton::clicked, this, [this] { beliminar_Click(); });
    connect(bsalir, &QPushButton::clicked, this, &QWidget::close);
    connect(bsearch, &QPushButton::clicked, this, [this] { bsearch_Click(); });
    // A grid click only sends focus back to the code box; nothing is loaded.
    connect(DataGrid1, &QTableView::clicked, this, [this] { tcodigo->setFocus(); });
}

void Agregar_Productos::Form_Load()
{
    // An empty list, or one whose first entry is empty, means no category exists. The error is
    // shown, the grid is listed without its count, and the later steps (disabling the alternative
    // box, setting texts by language) are skipped.
    const qvn::ChoiceList categories = CargoRubros();
    if (categories.entries.isEmpty() || categories.entries.first().isEmpty()) {
        error_box::mostrar(QStringLiteral(
            "Se han eliminado todos los rubros existentes, por lo cual no se puede agregar mercaderia. Ingrese en "
            "configuracion Avanzada y agregue por lo menos un rubro"));
        showGrid();
        ltotal->clear();
        return;
    }
    fillChoices(cRubro, categories);
    // The first category is chosen for a new product.
    cRubro->setCurrentIndex(0);
    showGrid();
    // Enabled only when CargoProducto loads an existing product; a new product never stores an
    // alternative code, as bagregar_Click warns.
    tcodigo_alternativo->setEnabled(false);
    idioma();
}

void Agregar_Productos::idioma()
{
    // Language 1 gives the Spanish texts; any other value gives English.
    const bool es = qvn::session().lang == 1;
    Frame1->setTitle(es ? QStringLiteral("Productos") : QStringLiteral("Products"));
    LabelCodigo->setText(es ? QStringLiteral("Codigo de Barra: ") : QStringLiteral("Bar Code: "));
    LabelProducto->setText(es ? QStringLiteral("Descripcion: ") : QStringLiteral("Description: "));
    Label2->setText(es ? QStringLiteral("Precio $: ") : QStringLiteral("Price $: "));
    Label1->setText(es ? QStringLiteral("Precio Costo: ") : QStringLiteral("Cost Price: "));
    Label7->setText(es ? QStringLiteral("Codigo Alternativo: ") : QStringLiteral("Alternative Code: "));
    Label5->setText(es ? QStringLiteral("Rubro: ") : QStringLiteral("Group: "));
    Label3->setText(es ? QStringLiteral("Total de Productos: ") : QStringLiteral("Total of Products: "));
    Label4->setText(es ? QStringLiteral("Pase el lector de barras sobre el producto para Agregar, Modificar y/o "
                                        "Eliminar de la lista")
                       : QStringLiteral("Insert the Code of a Product to add a new or modify an existent"));
    beliminar->setText(es ? QStringLiteral("Eliminar (F2)") : QStringLiteral("Delete (F2)"));
    bagregar->setText(es ? QStringLiteral("Agregar") : QStringLiteral("Add"));
    bnuevo->setText(es ? QStringLiteral("Nuevo (F1)") : QStringLiteral("New (F1)"));
    bsalir->setText(es ? QStringLiteral("Salir") : QStringLiteral("Exit"));
    grillaCaption->setText(es ? QStringLiteral("Listado de Productos en la Base de Datos")
                              : QStringLiteral("Product's List in Data Base"));
}

void Agregar_Productos::showGrid()
{
    // Every product, one whose category was deleted under "Sin Rubro".
    // Counted by the database; the grid reads the rows it shows as it scrolls.
    const std::optional<qint64> count = qvn::productGridCount();
    if (!count) {
        ltotal->clear();
        return;   // the grid keeps what it showed
    }
    // A failed show leaves the headings, column widths, current row and count as they were.
    if (!Adodc1->show(qvn::productGridSql(), *count))
        return;
    // The query gives nine columns; only code, description, price, quantity and category name
    // (columns 0, 1, 2, 4 and 8) stay visible.
    static const char *const headings[] = {"Codigo", "Descripcion Producto", "Precio", "Rubro_id", "Cantidad",
                                           "codigo_alternativo", "Cant Promo", "Precio Promo", "Rubro"};
    for (int c = 0; c < 9; ++c) {
        Adodc1->setHeaderData(c, Qt::Horizontal, QString::fromLatin1(headings[c]));
        DataGrid1->setColumnHidden(c, !(c == 0 || c == 1 || c == 2 || c == 4 || c == 8));
    }
    // Widths follow the font: the width of sixteen zeros for the code, three times that for the
    // description and two thirds of it for the price. If sixteen zeros measure 112 pixels, the
    // columns get 112, 336 and 74 (integer division).
    const int digits = DataGrid1->fontMetrics().horizontalAdvance(QStringLiteral("0000000000000000"));
    DataGrid1->setColumnWidth(0, digits);
    DataGrid1->setColumnWidth(1, digits * 3);
    DataGrid1->setColumnWidth(2, digits * 2 / 3);
    // When there are rows, the first row's description cell becomes current.
    if (Adodc1->rowCount() > 0)
        DataGrid1->setCurrentIndex(Adodc1->index(0, 1));
    // The count is the database's own, not the number of rows read so far.
    ltotal->setText(QString::number(*count));
}

void Agregar_Productos::ActualizoGrilla()
{
    // Stock and alternative code are emptied too, so nothing from the last loaded product carries
    // over into a new one.
    for (QLineEdit *box : {tvisor, tprecio, tcodigo, tstock, tcosto, tcodigo_alternativo})
        box->clear();
    showGrid();
    tcodigo->setFocus();
}

void Agregar_Productos::bnuevo_Click()
{
    // New means a blank form and a freshly read list, with focus in the code box.
    ActualizoGrilla();
    tcodigo->setFocus();
}

void Agregar_Productos::CargoProducto()
{
    QString description, alternative, productCode;
    qvn::Money price;
    double stock = 0;
    int category = 0;
    bool found = false;
    // BuscoProducto fills the locals from the typed code. productCode is the product's own code
    // and is written back over what was typed, so typing an alternative code shows the product's
    // code.
    BuscoProducto(tcodigo->text(), description, price, found, category, stock, alternative, productCode);
    // When nothing is found, every box keeps what it had.
    if (!found)
        return;
    tcodigo->setText(productCode);
    tvisor->setText(description);
    // The list price as the till charges it, to the cent: saving the
    // product stores it so.
    tprecio->setText(price.text());
    tstock->setText(qvn::numberText(stock));
    // By number: two categories may share a name.
    int index = cRubro->findData(category);
    // Starts true so that a category already in the box skips the database read and the warning
    // below. It turns false only when the database says the category is gone.
    qvn::Result<bool> exists(true);
    if (index < 0) {
        // The category is not in the box, so the database decides. If the category still exists,
        // it was added after the list was loaded, and a reload brings it in.
        exists = qvn::categoryExists(category);
        if (exists && *exists) {
            reloadCategories();   // added since the window opened
            index = cRubro->findData(category);
        }
    }
    // A product whose category is gone shows none ("Sin Rubro"): it is
    // stored again only with a category the user chooses.
    cRubro->setCurrentIndex(index);
    // Only a loaded product can be given an alternative code.
    tcodigo_alternativo->setEnabled(true);
    tcodigo_alternativo->setText(alternative);
    // The cost box takes what PrecioPromoProducto gives for the product's code, or 0 when it gives
    // nothing.
    tcosto->setText(PrecioPromoProducto(productCode).value_or(QStringLiteral("0")));
    // The warning appears only when the read worked and said the category is gone; a failed read
    // leaves the box without a category and shows no message.
    if (exists && !*exists)
        qvn::msgBox(QStringLiteral("El rubro de este producto fue eliminado. Elija un rubro para el producto antes "
                                   "de guardarlo."),
                    qvn::MsgButtons::Ok, qvn::MsgIcon::Information, QStringLiteral("Atencion"));
}

void Agregar_Productos::tcodigo_Change()
{
    // Empty text passes, so the clear below, which fires textChanged again, does not loop. Text
    // that does not parse as a decimal empties the whole box, not just the last key.
    const QString text = tcodigo->text();
    if (text.isEmpty() || qvn::parseDecimal(text))
        return;
    error_box::mostrar(kNotNumeric);
    tcodigo->clear();
}

void Agregar_Productos::bagregar_Click()
{
    // The price is checked first; an unparsable price stops here before any other box is looked
    // at.
    const std::optional<qvn::Money> price = qvn::Money::parse(tprecio->text());
    if (!price) {
        error_box::mostrar(QStringLiteral(
            "Error al introducir un precio. El campo debe ser numerico. Vuelva a Intentarlo"));
        return;
    }
    // The cost is a unit cost: it keeps the decimals typed.
    if (!qvn::parseDecimal(tcosto->text()))
        tcosto->setText(QStringLiteral("0"));
    // An unparsable cost was replaced by 0 just above, so this read always finds a number.
    const double cost = *qvn::parseDecimal(tcosto->text());
    // Code, description and price are required; the cost is not.
    if (tcodigo->text().isEmpty() || tvisor->text().isEmpty() || tprecio->text().isEmpty()) {
        error_box::mostrar(QStringLiteral("Falta introducir datos en algunos campos. Verifique y vuelva a intentarlo."));
        tcodigo->setFocus();
        return;
    }
    if (cRubro->currentIndex() < 0 || cRubro->currentText().isEmpty()) {
        // Never a category the user did not choose (a product whose
        // category was deleted shows none).
        error_box::mostrar(QStringLiteral("Elija un rubro para el producto y vuelva a intentarlo."));
        cRubro->setFocus();
        return;
    }
    // The code must be a whole number that productCodeOf accepts; the message states the rule as
    // up to 18 digits.
    const std::optional<qint64> code = qvn::productCodeOf(tcodigo->text());
    if (!code) {
        error_box::mostrar(QStringLiteral(
            "Error, el Codigo de Barra debe ser un numero entero de hasta 18 cifras. Vuelva a Intentarlo"));
        tcodigo->setFocus();
        return;
    }
    // The chosen category by its number (names may repeat); it may have been
    // deleted from the advanced configuration while this window was open.
    const QVariant chosen = cRubro->currentData();
    // An entry with no data counts as not existing. A falsy result is a failed read and shows its
    // failure text, while a successful read of false says the category is gone. Either way the
    // error is shown and nothing is stored.
    const qvn::Result<bool> exists =
        chosen.isValid() ? qvn::categoryExists(chosen.toLongLong()) : qvn::Result<bool>(false);
    if (!exists || !*exists) {
        const QString why = exists ? QStringLiteral("El rubro \"%1\" ya no existe.").arg(cRubro->currentText())
                                   : QStringLiteral("No se pudo leer el rubro \"%1\": %2")
                                         .arg(cRubro->currentText(), exists.failure);
        error_box::mostrar(QStringLiteral("Se Produjo un Error en el Modulo<AgregarProducto.bAgregarClick>. Al "
                                          "intentar guardar los datos. Descripcion:")
                           + why + QStringLiteral(" Comunique este mensaje al Administrador"));
        // The reload drops the gone category; reloadCategories keeps the choice only while its
        // number is still listed.
        reloadCategories();
        return;
    }
    const int category = chosen.toInt();

    // Decides between rewriting an existing product and inserting a new one.
    const std::optional<bool> known = existeCodigo(tcodigo->text());
    if (!known)
        return;   // the failed read is shown: neither a change nor a new product
    if (*known) {
        std::optional<qint64> alternative;
        // Only non-blank text that parses as a decimal is used; anything else leaves alternative
        // empty, and the product is rewritten with no alternative code. A number that
        // productCodeOf rejects stops here before the question, so nothing is stored.
        if (!tcodigo_alternativo->text().trimmed().isEmpty() && qvn::parseDecimal(tcodigo_alternativo->text())) {
            alternative = qvn::productCodeOf(tcodigo_alternativo->text());
            if (!alternative) {
                error_box::mostrar(QStringLiteral("Error, el Codigo Alternativo debe ser un numero entero de hasta "
                                                  "18 cifras. Vuelva a Intentarlo"));
                return;
            }
        }
        // Answering No stores nothing and keeps the boxes as typed.
        if (qvn::msgBox(QStringLiteral("¿Desea Reemplazar los Datos de este Producto?"), qvn::MsgButtons::YesNo,
                        qvn::MsgIcon::None, QStringLiteral("Atencion"))
            == qvn::MsgAnswer::Yes) {
            if (!qvn::shown(qvn::ModificoProducto(*code, tvisor->text(), *price, category, alternative, cost)))
                return;   // the message is shown; the boxes keep what was typed
            // The boxes are emptied only after a successful rewrite.
            ActualizoGrilla();
        }
    } else {
        // A new product gets the category number as text and the typed cost. A failed insert
        // returns with the boxes unchanged and without the success message.
        if (!InsertoPrecioBD(tcodigo->text(), tvisor->text(), *price, QString::number(category), cost))
            return;
        // A typed alternative code is dropped for a new product, with a warning.
        if (!tcodigo_alternativo->text().isEmpty())
            error_box::mostrar(QStringLiteral("Atencion para agregar un Codigo Alternativo, debera ser en una "
                                              "Modificacion. El codigo alternativo No fue guardado"));
        qvn::msgBox(QStringLiteral("El Nuevo Producto: ") + tvisor->text() + QStringLiteral(" ha sido guardado correctamente"),
                    qvn::MsgButtons::Ok, qvn::MsgIcon::Information, QStringLiteral("Datos Guardados"));
        ActualizoGrilla();
    }
    tcodigo->setFocus();
}

void Agregar_Productos::beliminar_Click()
{
    if (tcodigo->text().isEmpty()) {
        error_box::mostrar(QStringLiteral("Debe introducir un Codigo de Producto para poder eliminar. Vuelva a Intentarlo"));
        tcodigo->setFocus();
        return;
    }
    if (qvn::msgBox(QStringLiteral("¿Esta Seguro de Borrar de este Producto?"), qvn::MsgButtons::YesNo,
                    qvn::MsgIcon::None, QStringLiteral("Atencion"))
        == qvn::MsgAnswer::Yes) {
        const std::optional<qint64> code = qvn::productCodeOf(tcodigo->text());
        // A code that productCodeOf rejects counts as nothing deleted: no database call and no
        // message, yet the form is still reset below.
        const int deleted = code ? qvn::shown(qvn::BorroProducto(*code)) : 0;
        if (deleted < 0) {
            tcodigo->setFocus();
            return;   // the message is shown; nothing was deleted
        }
        // Zero rows deleted, as for an unknown code, gives no success message.
        if (deleted > 0)
            qvn::msgBox(QStringLiteral("Se ha eliminado el producto: ") + tvisor->text() + QStringLiteral(" correctamente."),
                        qvn::MsgButtons::Ok, qvn::MsgIcon::Information, QStringLiteral("Eliminacion Exitosa"));
    }
    // Runs after a No answer too, so declining also empties the boxes.
    ActualizoGrilla();
    tcodigo->setFocus();
}

void Agregar_Productos::bsearch_Click()
{
    // The search dialog is given the code box itself and runs modally; focus returns to the box
    // afterwards.
    buscaProductos2 search(tcodigo, this);
    qvn::runModal(search);
    tcodigo->setFocus();   // Enter (or leaving the box) loads the chosen product
}

void Agregar_Productos::tcosto_LostFocus()
{
    const auto cost = qvn::parseDecimal(tcosto->text());
    const auto price = qvn::Money::parse(tprecio->text());
    // This is only a warning and changes nothing. Both boxes must parse and the cost must exceed
    // the price: cost 12.5 against price 10 warns, 10 against 10 does not.
    if (cost && price && *cost > price->toDouble())
        qvn::msgBox(QStringLiteral("Atencion el precio de costo es mayor al precio del producto"), qvn::MsgButtons::Ok,
                    qvn::MsgIcon::Information, QStringLiteral("ATENCION"));
}

void Agregar_Productos::SeleccionoTexto(QLineEdit *box)
{
    // Selects the whole text, so typing replaces the cost.
    box->setSelection(0, int(box->text().size()));
}

void Agregar_Productos::reloadCategories()
{
    // The chosen number is read before clear() drops it, then looked up again. A number no longer
    // listed, or no choice before, leaves nothing chosen (-1).
    const QVariant chosen = cRubro->currentData();
    cRubro->clear();
    fillChoices(cRubro, CargoRubros());
    cRubro->setCurrentIndex(chosen.isValid() ? cRubro->findData(chosen) : -1);
}

QWidget *Agregar_Productos::firstBox() const
{
    return tcodigo;
}

bool Agregar_Productos::eventFilter(QObject *watched, QEvent *event)
{
    // A grid row loads nothing: coming back goes to the box used before it.
    if (!(watched == DataGrid1 && event->type() == QEvent::FocusIn))
        noteEvent(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // F1 and F2 act only from the code, description and price boxes and the grid, and are
        // swallowed there whether they act or not.
        const bool withKeys = watched == tcodigo || watched == tvisor || watched == tprecio || watched == DataGrid1;
        if (withKeys && key->key() == Qt::Key_F1) {
            bnuevo_Click();
            return true;
        }
        if (withKeys && key->key() == Qt::Key_F2) {
            // F2 deletes only when a code is typed.
            if (!tcodigo->text().isEmpty())
                beliminar_Click();
            return true;
        }
        if (watched == tcodigo) {
            // These single characters never reach the code box; pasted text still does, and
            // tcodigo_Change checks it.
            if (key->text().size() == 1 && QStringLiteral("*+,-./").contains(key->text()))
                return true;   // never part of a code
            // Enter on an empty code box does nothing.
            if (isEnter(key)) {
                if (!tcodigo->text().isEmpty()) {
                    CargoProducto();
                    // While m_entering is set, the focus-out that this move causes on tcodigo does
                    // not load the product a second time.
                    m_entering = true;
                    tvisor->setFocus();
                    m_entering = false;
                }
                return true;
            }
        }
        // Enter steps from description to price, cost, category and then Agregar; on any other
        // widget it passes on unhandled.
        if (isEnter(key)) {
            QWidget *next = watched == tvisor ? static_cast<QWidget *>(tprecio)
                : watched == tprecio          ? static_cast<QWidget *>(tcosto)
                : watched == tcosto           ? static_cast<QWidget *>(cRubro)
                : watched == cRubro           ? static_cast<QWidget *>(bagregar)
                                              : nullptr;
            if (next) {
                next->setFocus();
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusOut && userMovedFocus(event, false)) {
        // Only focus moves that userMovedFocus accepts count, and only a code that parses as a
        // decimal is loaded.
        if (watched == tcodigo && !m_entering && qvn::parseDecimal(tcodigo->text())) {
            // Leaving the code box loads its product, as Enter does.
            CargoProducto();
            // Focus moves to the description once the current focus change has ended, unless
            // another workspace child has become active meanwhile; without a workspace it always
            // moves.
            QTimer::singleShot(0, tvisor, [this] {
                if (mdiArea() && mdiArea()->activeSubWindow() != this)
                    return;   // the user went to another window meanwhile
                tvisor->setFocus();
            });
        } else if (watched == tcosto) {
            // The cost check waits until the focus change is over.
            QTimer::singleShot(0, this, [this] { tcosto_LostFocus(); });
        }
    } else if (event->type() == QEvent::FocusIn && watched == tcosto) {
        // The selection is made after the focus-in event is done.
        QTimer::singleShot(0, tcosto, [this] { SeleccionoTexto(tcosto); });
    }
    // Events not swallowed above still reach WorkspaceForm.
    return WorkspaceForm::eventFilter(watched, event);
}
