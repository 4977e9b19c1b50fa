/*
 * Builds the basic configuration dialog and stores its settings one group at a time. The
 * constructor creates the widgets through three builder calls, lays them out in two columns under
 * a heading, connects each group's save button to its handler, and then runs Form_Load, which
 * fills the widgets from the session and the company data before idioma captions them. Each
 * handler passes its group's values to a qvn save call whose outcome goes through qvn::shown. Only
 * on success does it confirm to the user and, for the quantity, ticket and discount groups, reload
 * the session with CargoConfiguracion. The language handler also switches the session's language
 * and recaptions the menus and this dialog.
 */
#include "users/Configurator_Basico.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "data/Funciones.h"
#include "widgets/Funciones_usuarios.h"
#include "data/session.h"
#include "data/settings_data.h"
#include "platform/msgbox.h"
#include "widgets/choices.h"
#include "users/user_widgets.h"
#include "widgets/error_box.h"
#include "widgets/shown.h"

namespace {

using qvn::users::named;

// The language combo's two entries. b_guard_idioma_Click turns the current text back into a
// language number by comparing it with kSpanish, so these strings must stay the ones Form_Load
// adds.
const QString kSpanish = QStringLiteral("Español");
const QString kEnglish = QStringLiteral("English");
// Title of the Spanish confirmation messages.
const QString kConfigTitle = QStringLiteral("Configuracion del Sistema");

// A named label; word wrap is off unless the caller asks for it.
QLabel *label(const char *name, QWidget *parent, bool wrap = false)
{
    auto *l = named(new QLabel(parent), name);
    l->setWordWrap(wrap);
    return l;
}

// Each group's save button starts with "Guardar". idioma replaces that caption with the session
// language's word.
QPushButton *saveButton(const char *name, QWidget *parent)
{
    return qvn::users::button(name, parent, QStringLiteral("Guardar"));
}

// A group of choices: each box with its caption beside it, then the note
// across the group, then the group's save button at the right.
void layOutChoices(QGroupBox *group, std::initializer_list<std::pair<QWidget *, QLabel *>> rows, QLabel *note,
                   QPushButton *save)
{
    // Each box goes in column 0 with its caption, set as the box's buddy, in column 1. With three
    // rows, the note lands on row 3 across columns 0-2 and the button on row 4 in column 2.
    // Because column 1 stretches, the button is pushed to the right edge.
    auto *grid = new QGridLayout(group);
    int row = 0;
    for (const auto &[box, caption] : rows) {
        caption->setBuddy(box);
        grid->addWidget(box, row, 0);
        grid->addWidget(caption, row, 1);
        ++row;
    }
    grid->addWidget(note, row, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->addWidget(save, row + 1, 2);
}

// One caption in both languages, indexed like companyLabels.
struct Caption {
    const char *spanish;
    const char *english;
};

// Order must match the boxes array in buildCompanyGroup (tnom, tdir, ttel, tcuit, tini, ting,
// tnum), since both are walked with the same index.
const Caption kCompanyLabels[7] = {
    {"Nombre de Empresa: ", "Company Name: "},
    {"Direccion Empresa: ", "Company Address: "},
    {"Telefono Empresa: ", "Company Phone: "},
    {"Nro Cuit Empresa: ", "Company Taxes Nº: "},
    {"Fecha de Inicio Actividad: ", "Date of Beginning Activity: "},
    {"Ingresos Brutos: ", "Company Taxes: "},
    {"Numeracion Facturas: ", "Ticket Numeration: "},
};

// An information box with only an Ok button.
void information(const QString &text, const QString &title)
{
    qvn::msgBox(text, qvn::MsgButtons::Ok, qvn::MsgIcon::Information, title);
}

}  // namespace

// m_recaptionMenus may be empty. The language handler checks it before calling.
Configurator_Basico::Configurator_Basico(QWidget *parent, std::function<void()> recaptionMenus)
    : QDialog(parent)
    , m_recaptionMenus(std::move(recaptionMenus))
{
    setObjectName(QStringLiteral("Configurator_Basico"));
    setWindowTitle(QStringLiteral("Modulo de Configuracion Basica"));
    // A title bar with a close button only, and a fixed-size hint, so the window offers no
    // maximize or resize.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    // The builders must run before the layouts below, which place the member pointers they set.
    buildLanguageAndPanel();
    buildSaleWindowGroups();
    buildCompanyGroup();
    // Created without text; idioma gives it "Salir" or "Exit".
    b_salir = qvn::users::button("b_salir", this);

    qvn::users::makeHeading(Label2);

    auto *language = new QHBoxLayout;
    language->addWidget(l4);
    language->addWidget(clang);
    language->addWidget(b_guard_idioma);
    language->addStretch(1);

    auto *left = new QVBoxLayout;
    left->addLayout(language);
    left->addWidget(Frame3);
    left->addWidget(fconf);
    left->addStretch(1);
    auto *right = new QVBoxLayout;
    right->addWidget(Frame1);
    right->addWidget(Frame2);
    right->addStretch(1);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(b_salir);

    auto *layout = new QVBoxLayout(this);
    // With SetFixedSize the dialog always takes its layout's size hint, so it grows or shrinks
    // when idioma changes caption lengths.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(Label2);
    layout->addWidget(Label3);
    layout->addLayout(columns);
    layout->addLayout(bottom);

    connect(b_guard_idioma, &QPushButton::clicked, this, &Configurator_Basico::b_guard_idioma_Click);
    connect(guardo_panel, &QPushButton::clicked, this, &Configurator_Basico::guardo_panel_Click);
    connect(Requerir, &QPushButton::clicked, this, &Configurator_Basico::Requerir_Click);
    connect(Requerir2, &QPushButton::clicked, this, &Configurator_Basico::Requerir2_Click);
    connect(bguardo3, &QPushButton::clicked, this, &Configurator_Basico::bguardo3_Click);
    // Exit only closes the dialog. Anything not saved with its group's button is dropped.
    connect(b_salir, &QPushButton::clicked, this, &QDialog::reject);

    // Runs last: it needs every widget built, and the combos filled before it selects their texts.
    Form_Load();
}

void Configurator_Basico::buildLanguageAndPanel()
{
    l4 = label("l4", this);
    clang = named(new QComboBox(this), "clang");
    b_guard_idioma = saveButton("b_guard_idioma", this);
    Label2 = label("Label2", this);
    // Label3 wraps, since it carries the long notice under the heading.
    Label3 = label("Label3", this, true);

    Frame3 = named(new QGroupBox(this), "Frame3");
    Label17 = label("Label17", Frame3, true);
    ccant = named(new QComboBox(Frame3), "ccant");
    guardo_panel = saveButton("guardo_panel", Frame3);
    // The notice spans the top row. The combo and the button share the second row, with the
    // stretching middle column keeping them apart.
    auto *panel = new QGridLayout(Frame3);
    panel->addWidget(Label17, 0, 0, 1, 3);
    panel->addWidget(ccant, 1, 0);
    panel->setColumnStretch(1, 1);
    panel->addWidget(guardo_panel, 1, 2);
}

void Configurator_Basico::buildSaleWindowGroups()
{
    fconf = named(new QGroupBox(this), "fconf");
    Label7 = label("Label7", fconf);
    Check_imp = named(new QCheckBox(fconf), "Check_imp");
    Label8 = label("Label8", fconf);
    // o1 and Option1 share fconf as their parent, so Qt's auto-exclusive radio buttons let only
    // one of them be checked.
    o1 = named(new QRadioButton(fconf), "o1");
    Label9 = label("Label9", fconf);
    Option1 = named(new QRadioButton(fconf), "Option1");
    Label1 = label("Label1", fconf, true);
    Requerir = saveButton("Requerir", fconf);
    layOutChoices(fconf, {{Check_imp, Label7}, {o1, Label8}, {Option1, Label9}}, Label1, Requerir);

    Frame1 = named(new QGroupBox(this), "Frame1");
    Label4 = label("Label4", Frame1);
    Check_desc = named(new QCheckBox(Frame1), "Check_desc");
    Label6 = label("Label6", Frame1);
    chkImtDesc = named(new QCheckBox(Frame1), "chkImtDesc");
    Label18 = label("Label18", Frame1);
    c_caja = named(new QCheckBox(Frame1), "c_caja");
    Label5 = label("Label5", Frame1, true);
    Requerir2 = saveButton("Requerir2", Frame1);
    layOutChoices(Frame1, {{Check_desc, Label4}, {chkImtDesc, Label6}, {c_caja, Label18}}, Label5, Requerir2);
}

void Configurator_Basico::buildCompanyGroup()
{
    Frame2 = named(new QGroupBox(this), "Frame2");
    // Every company box is a named QLineEdit in Frame2, at least 240 pixels wide.
    auto box = [this](const char *name) {
        auto *b = named(new QLineEdit(Frame2), name);
        b->setMinimumWidth(240);
        return b;
    };
    tnom = box("tnom");
    tdir = box("tdir");
    ttel = box("ttel");
    tcuit = box("tcuit");
    tini = box("tini");
    // Eight digit positions with literal slashes between them. Positions not typed show as "_".
    tini->setInputMask(QStringLiteral("00/00/0000;_"));
    ting = box("ting");
    tnum = box("tnum");
    // Four digit positions followed by a literal "-". Positions not typed show as a space.
    tnum->setInputMask(QStringLiteral("0000-; "));
    bguardo3 = saveButton("bguardo3", Frame2);
    // Same order as kCompanyLabels.
    QLineEdit *boxes[7] = {tnom, tdir, ttel, tcuit, tini, ting, tnum};
    auto *company = new QGridLayout(Frame2);
    for (int i = 0; i < 7; ++i) {
        // Object names run Label10 to Label16: i = 0 gives "Label10", i = 6 gives "Label16".
        companyLabels[i] = named(new QLabel(Frame2), QStringLiteral("Label%1").arg(10 + i).toLatin1().constData());
        companyLabels[i]->setBuddy(boxes[i]);
        company->addWidget(companyLabels[i], i, 0, Qt::AlignRight);
        company->addWidget(boxes[i], i, 1);
    }
    // On the row after the seven box rows (0 to 6), right-aligned under the boxes.
    company->addWidget(bguardo3, 7, 1, Qt::AlignRight);
}

void Configurator_Basico::Form_Load()
{
    const qvn::SessionState &s = qvn::session();
    // Items must exist before setCurrentText below, which only selects text that is already in the
    // list.
    clang->addItems({kSpanish, kEnglish});
    ccant->addItems({QStringLiteral("5"), QStringLiteral("50"), QStringLiteral("100")});
    // Only the value 1 checks the box.
    Check_imp->setChecked(s.imp_ticket == 1);
    (s.imp_ticket_def == 1 ? o1 : Option1)->setChecked(true);
    // A step typed into the table by other means is shown as it is.
    const QString step = QString::number(s.cant_por);
    // A step outside 5, 50 and 100 is appended and then selected. For example, cant_por 20 adds
    // "20" as a fourth entry.
    if (ccant->findText(step) < 0)
        ccant->addItem(step);
    ccant->setCurrentText(step);
    // Language 1 selects Español; any other value selects English.
    clang->setCurrentText(s.lang == 1 ? kSpanish : kEnglish);
    Check_desc->setChecked(s.conf_desc == 1);
    // Any non-zero value checks this one, while the other two boxes need exactly 1.
    chkImtDesc->setChecked(s.imp_desc != 0);
    c_caja->setChecked(s.c_caja == 1);
    // Hands this dialog and the company data to fillBoxes. A read failure is already shown by
    // MetoDatosConfigEmpresa.
    fillBoxes(this, MetoDatosConfigEmpresa());
    // Last, so the captions follow the session language.
    idioma();
}

void Configurator_Basico::idioma()
{
    const int lang = qvn::session().lang;
    // Any language but English keeps the Spanish captions of the design.
    const bool english = lang == 2;
    // Returns the English text for language 2 and the Spanish one otherwise, read as UTF-8.
    auto pick = [english](const char *spanish, const char *english_) {
        return QString::fromUtf8(english ? english_ : spanish);
    };
    l4->setText(pick("Idioma: ", "Languaje: "));
    // This button reads "Guardar" in both languages.
    b_guard_idioma->setText(QStringLiteral("Guardar"));
    Label2->setText(pick("CONFIGURACION BASICA", "BASIC CONFIGURATION"));
    Label3->setText(pick("ATENCION: Configuraciones basicas para la utilizacion diaria del sistema, para que los "
                         "cambios se vean reflajados debera salir de las pantallas de venta o carga.",
                         "ATTENTION: Basic configurations for the daily use of the system. The changes will apear "
                         "when you leave the sale's screen."));
    Frame3->setTitle(pick("PANEL", "PANNEL"));
    Label17->setText(pick("Cantidad por defecto en Pantalla de Ventas en teclas * y / para la suma y resta",
                          "Default quantity in the Sell Window for * and / button, for sum o rest"));
    guardo_panel->setText(pick("Guardar", "Save"));
    fconf->setTitle(pick("CONFIGURACION PANTALLA DE VENTAS", "SELL WINDOW CONFIGURATION"));
    Label7->setText(pick("Impresion de Ticket", "Print the Ticket"));
    Label8->setText(pick("Default boton Si", "Default button Yes"));
    Label9->setText(pick("Default boton No", "Default button No"));
    Label1->setText(pick("La configuracion se vera visualizada en el Formulario de Ventas para la Impresion de "
                         "Ticket, en caso de querer imprimir el ticket la otra opcion es el Boton predefinido",
                         "This Option will appear if you want to print the Sell Ticket. Then you must select the "
                         "default button of the ticket print settings"));
    Requerir->setText(pick("Guardar", "Save"));
    Frame1->setTitle(pick("CONFIGURACION DESCUENTOS EN PANTALLA DE VENTAS", "SELLS DISCOUNTS SETTINGS"));
    Label4->setText(pick("Descuentos Auto", "Automatic Discounts"));
    Label6->setText(pick("Visualizar en Ticket los Descuentos", "Visualize in Ticket the Discounts"));
    // Shown in Spanish whatever the language.
    Label18->setText(QStringLiteral("Empleados Ver Cierre Caja"));
    Label5->setText(pick("Si se encuentra con el tilde, la pantalla de ventas se iniciara con el descuento "
                         "configurado en la configuracion Avanzada.",
                         "If the option is Checked, the Sell Window will be opened with the Discount "
                         "configuration. Make changes in the Advanced Configuration"));
    Requerir2->setText(pick("Guardar", "Save"));
    Frame2->setTitle(pick("CONFIGURACION DE LA EMPRESA DATOS EN LA FACTURA",
                          "BUSINESS DETAILS CONFIGURATIONS (TO PRINT)"));
    // Walks kCompanyLabels with the same index used to build companyLabels.
    for (int i = 0; i < 7; ++i)
        companyLabels[i]->setText(pick(kCompanyLabels[i].spanish, kCompanyLabels[i].english));
    bguardo3->setText(pick("Guardar", "Save"));
    b_salir->setText(pick("Salir", "Exit"));
}

void Configurator_Basico::b_guard_idioma_Click()
{
    // "Español" gives 1; the only other entry, "English", gives 2.
    const qint16 lang = clang->currentText() == kSpanish ? 1 : 2;
    // The session switches only once the setting is stored.
    if (!qvn::shown(qvn::guardoIdioma(lang)))
        return;
    // Only after the store succeeded. A failed save leaves both the session and the captions as
    // they were.
    qvn::session().lang = lang;
    // The menus first: that also switches the language of the standard
    // buttons, so the message's own button already speaks the new language.
    if (m_recaptionMenus)
        m_recaptionMenus();
    // The title changes with the language too: kConfigTitle for Spanish, an English title
    // otherwise.
    if (lang == 1)
        information(QStringLiteral("El idioma del Sistema ha sido configurado a ESPAÑOL"), kConfigTitle);
    else
        information(QStringLiteral("The Language of the System now is ENGLISH"),
                    QStringLiteral("System Administration"));
    // Recaptions this dialog from the session language just set.
    idioma();
}

void Configurator_Basico::guardo_panel_Click()
{
    // The combo is not editable, so its text is always one of the listed numbers, e.g. "50"
    // becomes 50.
    if (!qvn::shown(qvn::guardoCantidadPorDefecto(ccant->currentText().toInt())))
        return;
    information(QStringLiteral("Se han realizados los cambios para la cantidad por Defecto"), kConfigTitle);
    // Reads the stored settings back into the session, so the sale window picks up the new step.
    CargoConfiguracion(qvn::session());
}

void Configurator_Basico::Requerir_Click()
{
    // The second value is 1 when "Si" is the default and 2 for "No", the same coding Form_Load
    // reads back into o1 or Option1.
    if (!qvn::shown(qvn::guardoImpresionTicket(Check_imp->isChecked() ? 1 : 0, o1->isChecked() ? 1 : 2)))
        return;
    information(QStringLiteral("Se han configurado la impresion de tickets"), kConfigTitle);
    CargoConfiguracion(qvn::session());
}

void Configurator_Basico::Requerir2_Click()
{
    // Each flag is stored as 1 when checked and 0 otherwise.
    if (!qvn::shown(qvn::guardoDescuentos(Check_desc->isChecked() ? 1 : 0, chkImtDesc->isChecked() ? 1 : 0,
                                          c_caja->isChecked() ? 1 : 0)))
        return;
    information(QStringLiteral("Se han configurado los descuentos"), kConfigTitle);
    CargoConfiguracion(qvn::session());
}

void Configurator_Basico::bguardo3_Click()
{
    // The masked boxes are read as shown: literal and prompt characters included.
    const qvn::DatosEmpresa datos{tnom->text(), tdir->text(), ttel->text(), tcuit->text(),
                                  ting->text(), tini->displayText(), tnum->displayText()};
    // An empty text means the data was accepted. Otherwise the reason is shown and nothing is
    // stored.
    const QString refused = qvn::verificoEmpresa(datos);
    if (!refused.isEmpty()) {
        error_box::mostrar(refused);
        return;
    }
    if (!qvn::shown(qvn::guardoEmpresa(datos)))
        return;
    // Nothing is reloaded into the session after the company save.
    information(QStringLiteral("Los datos fueron Guardados Correctamente."), QStringLiteral("Datos Actualizados"));
}
