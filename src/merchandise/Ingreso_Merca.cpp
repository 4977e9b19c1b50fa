/*
 * Records one purchase lot of a product. The user scans or searches a code, and Enter loads the
 * product and proposes the next lot number; then the supplier, purchase date, quantity and price
 * are typed and saved as a new lot. The event filter turns Enter into a walk along code, supplier,
 * date, quantity, price and the save button. It locks the code box once a product is loaded, until
 * Nuevo or a save clears the form. Saving checks the date, the required boxes, a whole quantity
 * and a supplier that still exists before Insertolotes writes the lot. open reuses the window held
 * in s_instance.
 */
#include "merchandise/Ingreso_Merca.h"

#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "widgets/Funciones_usuarios.h"
#include "data/merchandise.h"
#include "data/money.h"
#include "widgets/products.h"
#include "data/session.h"
#include "merchandise/Ingreso_merca_hist.h"
#include "merchandise/buscaProductos.h"
#include "platform/msgbox.h"
#include "platform/regional.h"
#include "platform/typed_number.h"
#include "widgets/choices.h"
#include "widgets/error_box.h"

// Weak pointer to the latest window built; it turns null when that window is destroyed, so open
// then builds a new one.
QPointer<Ingreso_Merca> Ingreso_Merca::s_instance;

namespace {

// What a masked date box shows when empty, given the "_" blank character set by makeDateBox.
const QString kEmptyDate = QStringLiteral("__/__/____");
// The expiry saved when none is given, since its box is hidden; ValidoFecha accepts it even though
// its year lies outside 2000 to 2050.
const QString kNoExpiry = QStringLiteral("01/01/2100");
const QString kQuantityMessage = QStringLiteral("Error, la cantidad debe ser un valor numerico");

QLineEdit *makeDateBox(QWidget *parent, const char *name)
{
    auto *box = qvn::form::box(parent, name);
    // Digits only, in dd/mm/yyyy places; unfilled places show as "_", so an empty box displays
    // kEmptyDate.
    box->setInputMask(QStringLiteral("99/99/9999;_"));
    return box;
}

}  // namespace

Ingreso_Merca *Ingreso_Merca::instance()
{
    return s_instance.data();
}

Ingreso_Merca *Ingreso_Merca::open(QMdiArea *area)
{
    // An open window is reused instead of building a second one; showIn is called either way to
    // place it in the area.
    Ingreso_Merca *window = s_instance ? s_instance.data() : new Ingreso_Merca;
    window->showIn(area);
    return window;
}

Ingreso_Merca::Ingreso_Merca(QWidget *parent)
    : WorkspaceForm(parent)
{
    s_instance = this;
    setObjectName(QStringLiteral("Ingreso_Merca"));
    setWindowTitle(QStringLiteral("Carga de Stock"));
    buildLayout();
    // Form_Load needs every widget that buildLayout creates.
    Form_Load();
}

Ingreso_Merca::~Ingreso_Merca() = default;

void Ingreso_Merca::buildLayout()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("Ingreso_Merca_content"));
    setWidget(content);

    Label6 = qvn::form::label(content, "Label6", QStringLiteral("CARGA DE STOCK"));
    QFont heading = Label6->font();
    heading.setBold(true);
    heading.setPointSize(heading.pointSize() + 6);
    Label6->setFont(heading);
    Label10 = qvn::form::label(content, "Label10", QStringLiteral("Usuario Logueado al Sistema:"));
    user = qvn::form::label(content, "user");
    QFont bold = user->font();
    bold.setBold(true);
    user->setFont(bold);

    Frame1 = new QGroupBox(QStringLiteral("Informacion del Producto"), content);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    LabelCodigo = qvn::form::label(Frame1, "LabelCodigo", QStringLiteral("Codigo de Barra: "));
    LabelProducto = qvn::form::label(Frame1, "LabelProducto", QStringLiteral("Descripcion: "));
    Label4 = qvn::form::label(Frame1, "Label4", QStringLiteral("Cantidad en Sotck"));
    Label9 = qvn::form::label(Frame1, "Label9", QStringLiteral("Precio por Unidad: "));
    Label12 = qvn::form::label(Frame1, "Label12", QStringLiteral("Ultima Compra: "));
    tcodigo1 = qvn::form::box(Frame1, "tcodigo1");
    bsearch = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView), QString(), Frame1);
    bsearch->setObjectName(QStringLiteral("bsearch"));
    bsearch->setFocusPolicy(Qt::NoFocus);
    bsearch->setToolTip(QStringLiteral("Buscar un producto por su nombre"));
    tdescrip = qvn::form::box(Frame1, "tdescrip", false);
    tstock = qvn::form::box(Frame1, "tstock");
    // Stock is only shown: read-only, frameless and out of the focus chain.
    tstock->setReadOnly(true);
    tstock->setFrame(false);
    tstock->setFocusPolicy(Qt::NoFocus);
    tprecio_uni = qvn::form::box(Frame1, "tprecio_uni", false);
    tultima_compra = qvn::form::box(Frame1, "tultima_compra", false);

    Frame2 = new QGroupBox(QStringLiteral("Informacion de Compra"), content);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Label8 = qvn::form::label(Frame2, "Label8", QStringLiteral("Lote Nº: "));
    Label7 = qvn::form::label(Frame2, "Label7", QStringLiteral("Codigo de Barra: "));
    Label11 = qvn::form::label(Frame2, "Label11", QStringLiteral("Proveedor: "));
    Label5 = qvn::form::label(Frame2, "Label5", QStringLiteral("Fecha de Compra: "));
    Label2 = qvn::form::label(Frame2, "Label2", QStringLiteral("Cantidad: "));
    Label3 = qvn::form::label(Frame2, "Label3", QStringLiteral("Precio Pagado $: "));
    Label1 = qvn::form::label(Frame2, "Label1", QStringLiteral("Fecha de Vencimiento"));
    Label13 = qvn::form::label(Frame2, "Label13", QStringLiteral("Precio Unitario $"));
    Label14 = qvn::form::label(content, "Label14", QStringLiteral("Los precios decimales van expresado con , (coma)"));
    tlote = qvn::form::box(Frame2, "tlote", false);
    tcodigo2 = qvn::form::box(Frame2, "tcodigo2", false);
    tprove = new QComboBox(Frame2);
    tprove->setObjectName(QStringLiteral("tprove"));
    tprove->setMinimumContentsLength(24);
    tfecha_compra = makeDateBox(Frame2, "tfecha_compra");
    tcantidad = qvn::form::box(Frame2, "tcantidad");
    // At most 6 characters of quantity and 7 of price or unit price.
    tcantidad->setMaxLength(6);
    tprecio = qvn::form::box(Frame2, "tprecio");
    tprecio->setMaxLength(7);
    tfecha_vencimiento = makeDateBox(Frame2, "tfecha_vencimiento");
    tuni = qvn::form::box(Frame2, "tuni");
    tuni->setMaxLength(7);
    // Expiry date and unit price stay hidden, yet they still carry values to the saved lot:
    // kNoExpiry, and the "0" put in by bguardar.
    for (QWidget *hidden : std::initializer_list<QWidget *>{Label1, Label13, tfecha_vencimiento, tuni})
        hidden->setVisible(false);

    bhistorico = qvn::form::button(content, "bhistorico", QStringLiteral("Historico"));
    bguardar = qvn::form::button(content, "bguardar", QStringLiteral("Guardar"));
    bnuevo = qvn::form::button(content, "bnuevo", QStringLiteral("Nuevo"));
    bsalir = qvn::form::button(content, "bsalir", QStringLiteral("Salir"));
    // Click focus keeps these out of the Tab chain set below, which runs from the code through the
    // purchase boxes to Salir.
    for (QPushButton *b : {bhistorico, bguardar, bnuevo})
        b->setFocusPolicy(Qt::ClickFocus);   // not tab stops

    auto *product = new QGridLayout(Frame1);
    auto *code = new QHBoxLayout;
    code->addWidget(tcodigo1, 1);
    code->addWidget(bsearch);
    product->addWidget(LabelCodigo, 0, 0);
    product->addLayout(code, 0, 1);
    product->addWidget(Label4, 0, 2);
    product->addWidget(tstock, 0, 3);
    product->addWidget(LabelProducto, 1, 0);
    product->addWidget(tdescrip, 1, 1, 1, 3);
    product->addWidget(Label9, 2, 0);
    product->addWidget(tprecio_uni, 2, 1);
    product->addWidget(Label12, 2, 2);
    product->addWidget(tultima_compra, 2, 3);
    product->setColumnStretch(1, 2);
    product->setColumnStretch(3, 1);

    auto *purchase = new QGridLayout(Frame2);
    purchase->addWidget(Label8, 0, 0);
    purchase->addWidget(tlote, 0, 1);
    purchase->addWidget(Label7, 0, 2);
    purchase->addWidget(tcodigo2, 0, 3);
    purchase->addWidget(Label11, 1, 0);
    purchase->addWidget(tprove, 1, 1, 1, 3);
    purchase->addWidget(Label5, 2, 0);
    purchase->addWidget(tfecha_compra, 2, 1);
    purchase->addWidget(Label1, 2, 2);
    purchase->addWidget(tfecha_vencimiento, 2, 3);
    purchase->addWidget(Label2, 3, 0);
    purchase->addWidget(tcantidad, 3, 1);
    purchase->addWidget(Label3, 4, 0);
    purchase->addWidget(tprecio, 4, 1);
    purchase->addWidget(Label13, 4, 2);
    purchase->addWidget(tuni, 4, 3);
    purchase->setColumnStretch(1, 1);
    purchase->setColumnStretch(3, 1);

    auto *top = new QHBoxLayout;
    top->addWidget(Label6);
    top->addStretch(1);
    top->addWidget(Label10);
    top->addWidget(user);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(bhistorico);
    buttons->addStretch(1);
    buttons->addWidget(bguardar);
    buttons->addWidget(bnuevo);
    buttons->addWidget(bsalir);
    auto *frames = new QVBoxLayout;
    frames->addWidget(Frame1);
    frames->addWidget(Frame2);
    frames->addWidget(Label14);
    frames->addLayout(buttons);
    auto *centre = new QHBoxLayout;
    centre->addStretch(1);
    centre->addLayout(frames, 4);
    centre->addStretch(1);
    auto *layout = new QVBoxLayout(content);
    layout->addLayout(top);
    layout->addLayout(centre);
    layout->addStretch(1);

    setTabOrder(tcodigo1, tprove);
    setTabOrder(tprove, tfecha_compra);
    setTabOrder(tfecha_compra, tcantidad);
    setTabOrder(tcantidad, tprecio);
    setTabOrder(tprecio, bsalir);

    // These five boxes drive the Enter chain handled in eventFilter.
    for (QWidget *w : std::initializer_list<QWidget *>{tcodigo1, tprove, tfecha_compra, tcantidad, tprecio})
        w->installEventFilter(this);
    connect(tcodigo1, &QLineEdit::textChanged, this, [this] { tcodigo1_Change(); });
    connect(tcantidad, &QLineEdit::textChanged, this, [this] { tcantidad_Change(); });
    connect(bguardar, &QPushButton::clicked, this, [this] { bguardar_Click(); });
    // Nuevo only clears the form and unlocks the code box.
    connect(bnuevo, &QPushButton::clicked, this, [this] { LimpioCampos(); });
    connect(bhistorico, &QPushButton::clicked, this, [this] { bhistorico_Click(); });
    connect(bsearch, &QPushButton::clicked, this, [this] { bsearch_Click(); });
    connect(bsalir, &QPushButton::clicked, this, &QWidget::close);
}

void Ingreso_Merca::Form_Load()
{
    user->setText(qvn::session().usu_nom);
    // Until a product is loaded, the code box and the supplier list are the only entries that take
    // input.
    DeshabilitoCampos();
    tfecha_compra->clear();
    tfecha_vencimiento->setText(kNoExpiry);
    loadSuppliers();
    idioma();
}

void Ingreso_Merca::loadSuppliers()
{
    // The chosen supplier is kept by its number, so a reload keeps it if it is still listed; a
    // supplier gone from the list leaves none chosen, because findData gives -1.
    const QVariant chosen = tprove->currentData();
    tprove->clear();
    fillChoices(tprove, meto_prove());
    tprove->setCurrentIndex(chosen.isValid() ? tprove->findData(chosen) : -1);
}

void Ingreso_Merca::idioma()
{
    // Language 1 is Spanish; any other value shows English.
    const bool es = qvn::session().lang == 1;
    auto set = [es](QLabel *l, const char *spanish, const char *english) {
        l->setText(QString::fromUtf8(es ? spanish : english));
    };
    set(Label6, "CARGA DE STOCK", "STOCK ADDS");
    set(Label10, "Usuario Logueado al Sistema:", "Logged System User:");
    Frame1->setTitle(es ? QStringLiteral("Informacion del Producto") : QStringLiteral("Product Information"));
    Frame2->setTitle(es ? QStringLiteral("Informacion de Compra") : QStringLiteral("Information about the purchase"));
    set(LabelCodigo, "Codigo de Barra: ", "Bar Code: ");
    set(LabelProducto, "Descripcion: ", "Description: ");
    set(Label4, "Cantidad en Sotck", "Quantity in Sotck");
    set(Label9, "Precio por Unidad: ", "Quantity per Unit: ");
    set(Label12, "Ultima Compra: ", "Last Purchase: ");
    set(Label7, "Codigo de Barra: ", "Bar Code: ");
    set(Label8, "Lote Nº: ", "Lote Nº: ");
    set(Label11, "Proveedor: ", "Supplier: ");
    set(Label5, "Fecha de Compra: ", "Date of Purchase: ");
    set(Label2, "Cantidad: ", "Quantity: ");
    set(Label3, "Precio Pagado $: ", "Price Pay $: ");
    bhistorico->setText(es ? QStringLiteral("Historico") : QStringLiteral("Historical"));
    bguardar->setText(es ? QStringLiteral("Guardar") : QStringLiteral("Save"));
    bnuevo->setText(es ? QStringLiteral("Nuevo") : QStringLiteral("New"));
    bsalir->setText(es ? QStringLiteral("Salir") : QStringLiteral("Exit"));
}

void Ingreso_Merca::DeshabilitoCampos()
{
    // Product details and purchase boxes stay locked until CargoProducto enables date, quantity
    // and price.
    for (QLineEdit *box : {tdescrip, tprecio_uni, tultima_compra, tlote, tcodigo2, tfecha_compra, tcantidad, tprecio})
        box->setEnabled(false);
}

void Ingreso_Merca::CargoProducto()
{
    // An unknown code, or one whose lookup failed, loads nothing; eventFilter then sees an empty
    // description and clears the form.
    if (!existeCodigo(tcodigo1->text()).value_or(false))
        return;
    QString description, alternative, productCode;
    qvn::Money price;
    double stock = 0;
    int category = 0;
    bool found = false;
    // found is checked apart from the call's own result: a lookup that succeeds may still find no
    // product.
    if (!BuscoProducto(tcodigo1->text(), description, price, found, category, stock, alternative, productCode)
        || !found)
        return;
    // A lot number that cannot be read is never proposed as 0: nothing is
    // loaded, and the window starts again after the message.
    const std::optional<int> lot = maxLote();
    if (!lot)
        return;
    // The code box takes the product's stored code, which may differ from what was typed, and
    // tcodigo2 then copies that stored code.
    tcodigo1->setText(productCode);
    tdescrip->setText(description);
    tprecio_uni->setText(price.text());   // as the till charges it
    tlote->setText(QString::number(*lot));
    tcodigo2->setText(tcodigo1->text());
    tfecha_compra->setEnabled(true);
    // The purchase date starts as today, ready to edit.
    tfecha_compra->setText(qvn::dateText(QDate::currentDate()));
    tfecha_vencimiento->setText(kNoExpiry);
    tcantidad->setEnabled(true);
    tprecio->setEnabled(true);
    int lastQuantity = 0;
    // lastPurchase starts as kNoExpiry, which is what the last-purchase box shows if lote_info
    // does not overwrite it.
    QString lastPurchase = kNoExpiry, lastExpiry;
    lote_info(productCode, lastQuantity, lastPurchase, lastExpiry);
    tultima_compra->setText(lastPurchase);
    tstock->setText(qvn::numberText(stock));
}

void Ingreso_Merca::LimpioCampos()
{
    // The two date boxes are handled apart below: the expiry goes back to kNoExpiry rather than
    // empty.
    for (QLineEdit *box : {tcodigo1, tdescrip, tstock, tprecio_uni, tlote, tcodigo2, tcantidad, tprecio,
                           tultima_compra, tuni})
        box->clear();
    tfecha_compra->clear();
    tfecha_vencimiento->setText(kNoExpiry);
    // Undoes the lock that eventFilter puts on when a product is loaded.
    tcodigo1->setEnabled(true);
    bsearch->setEnabled(true);
    tcodigo1->setFocus();
}

bool Ingreso_Merca::ValidoFecha(const QString &text)
{
    // The default expiry is accepted as is, although its year 2100 would fail the range below.
    if (text == kNoExpiry)
        return true;
    const QDate day = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
    // For example, "15/03/2024" passes; "31/02/2024" is not a date, "01/01/1999" is out of range,
    // and the empty mask "__/__/____" does not parse.
    return day.isValid() && day.year() >= 2000 && day.year() <= 2050;
}

bool Ingreso_Merca::ValidoGuardar()
{
    // Masked dates are compared through displayText, where an empty box reads as kEmptyDate.
    bool ok = tfecha_vencimiento->displayText() != kEmptyDate && tfecha_compra->displayText() != kEmptyDate
        && !tcantidad->text().isEmpty() && !tlote->text().isEmpty() && !tcodigo1->text().isEmpty();
    // Focus goes to an empty price, then to an empty quantity, the later one winning; an empty
    // price alone does not fail here, since bguardar has already put "0" in it.
    if (tprecio->text().isEmpty())
        tprecio->setFocus();
    if (tcantidad->text().isEmpty())
        tcantidad->setFocus();
    // An unreadable price fails and takes focus; the hidden unit price must also read as a
    // decimal.
    if (!qvn::Money::parse(tprecio->text())) {
        tprecio->setFocus();
        ok = false;
    }
    if (!qvn::parseDecimal(tuni->text()))
        ok = false;
    return ok;
}

void Ingreso_Merca::bguardar_Click()
{
    // The purchase date is checked first, with its own message, before any box is filled in.
    if (!ValidoFecha(tfecha_compra->displayText())) {
        error_box::mostrar(QStringLiteral(
            "Error al introducir la fecha de compra. Ingrese una fecha valida y reintente la operacion"));
        return;
    }
    // Empty price and unit price become 0 before ValidoGuardar, so it parses "0" rather than an
    // empty box.
    if (tprecio->text().isEmpty())
        tprecio->setText(QStringLiteral("0"));
    if (tuni->text().isEmpty())
        tuni->setText(QStringLiteral("0"));
    if (!ValidoGuardar()) {
        error_box::mostrar(QStringLiteral("Verifique los datos ingresados y reintente guardar los datos."));
        return;
    }
    // The stock counts units: a part of one is refused like any other figure.
    const std::optional<qint64> quantity = qvn::parseTypedWhole(tcantidad->text());
    if (!quantity) {
        qvn::msgBox(kQuantityMessage, qvn::MsgButtons::Ok, qvn::MsgIcon::Critical, QStringLiteral("Atencion"));
        tcantidad->setFocus();
        return;
    }
    // The supplier by its number: two suppliers may share a name, and only
    // the active one is offered. None chosen, or "SIN ESPECIFICAR": 0.
    const QString supplierName = tprove->currentText();
    const qint64 supplier = tprove->currentData().toLongLong();
    // A supplier number of 0 needs no lookup; a failed lookup shows its failure text instead of
    // the message about a supplier that is gone.
    const qvn::Result<bool> supplierFound = supplier != 0 ? qvn::supplierExists(supplier) : qvn::Result<bool>(true);
    if (!supplierFound || !*supplierFound) {
        error_box::mostrar(supplierFound ? QStringLiteral("El proveedor \"%1\" ya no existe. Elija otro proveedor y "
                                                          "reintente guardar los datos.")
                                               .arg(supplierName)
                                         : supplierFound.failure);
        // The list is reloaded so a removed supplier is no longer offered; the chosen one stays if
        // it still exists.
        loadSuppliers();
        tprove->setFocus();
        return;
    }
    int stored = -1;
    // Both parses are repeated and dereferenced here, after ValidoGuardar has just seen them
    // succeed; the quantity goes in as a double, though only whole numbers reach this point.
    if (!Insertolotes(tcodigo1->text(), tlote->text().toInt(), *qvn::Money::parse(tprecio->text()),
                      tfecha_vencimiento->displayText(), double(*quantity), tfecha_compra->displayText(),
                      int(supplier), *qvn::parseDecimal(tuni->text()), &stored))
        return;   // its message is shown; the form keeps what was typed
    // The form clears only after the lot is stored, so a failure keeps the entries for another
    // try.
    LimpioCampos();
    qvn::msgBox(QStringLiteral("Los datos fueron ingresados correctamente. Stock Actualizado"), qvn::MsgButtons::Ok,
                qvn::MsgIcon::Information, QStringLiteral("S T O C K     A C T U A L I Z A D O"));
}

void Ingreso_Merca::bhistorico_Click()
{
    // Runs modally; this window waits until the history closes.
    Ingreso_merca_hist history(this);
    qvn::runModal(history);
    backToLastBox();   // not on the button: the next scan goes into a box
}

void Ingreso_Merca::bsearch_Click()
{
    // The search window is given the code box; afterwards focus returns there, so Enter loads what
    // it holds.
    buscaProductos search(tcodigo1, this);
    qvn::runModal(search);
    // No focus is set while a loaded product keeps the code box locked.
    if (tcodigo1->isEnabled())
        tcodigo1->setFocus();   // Enter loads the chosen product
}

void Ingreso_Merca::tcodigo1_Change()
{
    const QString text = tcodigo1->text();
    // Empty text passes, so clearing gives no warning; for example "12a" shows the message and is
    // cleared, and that clear then passes through the empty case.
    if (text.isEmpty() || qvn::parseDecimal(text))
        return;
    qvn::msgBox(QStringLiteral("Error, Debe insertar un Numero."), qvn::MsgButtons::Ok, qvn::MsgIcon::Critical,
                QStringLiteral("Atencion"));
    tcodigo1->clear();
}

void Ingreso_Merca::tcantidad_Change()
{
    const QString text = tcantidad->text();
    // Checked here only with qvn::isTypingNumber; the whole-number rule comes at save time through
    // parseTypedWhole.
    if (text.isEmpty() || qvn::isTypingNumber(text))
        return;
    qvn::msgBox(kQuantityMessage, qvn::MsgButtons::Ok, qvn::MsgIcon::Critical, QStringLiteral("Atencion"));
    tcantidad->clear();
}

QWidget *Ingreso_Merca::firstBox() const
{
    // The code box while it can take input; otherwise the supplier list, which is the first box
    // once a product is locked in.
    return tcodigo1->isEnabled() ? static_cast<QWidget *>(tcodigo1) : static_cast<QWidget *>(tprove);
}

bool Ingreso_Merca::eventFilter(QObject *watched, QEvent *event)
{
    // Every event on a filtered box goes to noteEvent before any handling.
    noteEvent(watched, event);
    if (event->type() == QEvent::FocusIn) {
        // With the cursor at the start, typing fills the mask from the day onward.
        if (watched == tfecha_compra)
            tfecha_compra->setCursorPosition(0);
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Only Return and Enter are handled here; other keys go on to the base filter.
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return WorkspaceForm::eventFilter(watched, event);
        // Enter on an empty code does nothing; a loaded product locks the code box and search
        // button so the lot cannot switch product, and a failed load clears the form.
        if (watched == tcodigo1) {
            if (!tcodigo1->text().isEmpty()) {
                CargoProducto();
                if (!tdescrip->text().isEmpty()) {
                    tprove->setFocus();
                    tcodigo1->setEnabled(false);
                    bsearch->setEnabled(false);
                } else {
                    LimpioCampos();
                }
            }
        } else if (watched == tprove) {
            tfecha_compra->setFocus();
        } else if (watched == tfecha_compra) {
            // An invalid date, such as "31/02/2024" or an unfilled mask, keeps the focus here and
            // shows a message.
            if (ValidoFecha(tfecha_compra->displayText())) {
                tcantidad->setFocus();
            } else {
                qvn::msgBox(QStringLiteral("Error al introducir fecha. Formato dd/mm/yyyy"));
                tfecha_compra->setFocus();
            }
        } else if (watched == tcantidad) {
            tprecio->setFocus();
        } else if (watched == tprecio) {
            bguardar->setFocus();
        }
        // Enter is consumed on every filtered box, so it never reaches the box itself or a default
        // button.
        return true;
    }
    return WorkspaceForm::eventFilter(watched, event);
}
