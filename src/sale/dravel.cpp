/*
 * Builds and drives the sale window. open() keeps a single window, remembered in `s_instance`. The
 * constructor builds the layout and then runs Form_Load, which sets the captions, the column
 * widths and the grid titles in the language spanish() picks. Key presses on the code box go
 * through eventFilter: plain function keys go to tcodigo_KeyDown, Enter goes to proceso_letra with
 * 13, and other typed characters go to tcodigo_KeyPress. Most handlers end with focoCodigo so that
 * the scanner's next code lands in the code box.
 */
#include "sale/dravel.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <algorithm>

#include "db/errors.h"
#include "data/products.h"
#include "data/session.h"
#include "platform/flexgrid.h"
#include "platform/msgbox.h"
#include "platform/regional.h"
#include "sale/dravel_rules.h"
#include "widgets/error_box.h"
#include "widgets/window_host.h"

// A QPointer turns null when the window is deleted, so after a close instance() returns nullptr
// and open() builds a new window.
QPointer<dravel> dravel::s_instance;

using namespace dravel_rules;

namespace {

// Labels paint their text in the palette's WindowText role, so setting that role on a copy of the
// palette recolours only this label.
void setTextColor(QLabel *label, const QColor &color)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
}

// Colours of the state labels: grey for discount off or the one-unit preset, red for discount on,
// dark red for the 10-unit preset, dark blue for the 5-unit preset.
const QColor kGrey(0x80, 0x80, 0x80);
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kDarkRed(0xC0, 0x00, 0x00);
const QColor kDarkBlue(0x00, 0x00, 0x80);

}  // namespace

dravel *dravel::instance()
{
    return s_instance.data();
}

dravel *dravel::open()
{
    // The constructor sets `s_instance`, so both branches end with it pointing at the shown
    // window. Without a window host the new window is shown maximised but is not added to any
    // workspace.
    if (!s_instance) {
        auto *window = new dravel;
        if (qvn::WindowHost *host = qvn::windowHost())
            host->mdiArea()->addSubWindow(window);
        window->showMaximized();
    } else {
        s_instance->show();
        if (QMdiArea *area = s_instance->mdiArea())
            area->setActiveSubWindow(s_instance);
    }
    // Both paths, new window or existing one, end with the focus in the code box, ready for the
    // scanner.
    s_instance->focoCodigo();
    return s_instance;
}

dravel::dravel(QWidget *parent)
    : QMdiSubWindow(parent)
{
    // Set before buildLayout and Form_Load, so code run during them already finds this window
    // through instance().
    s_instance = this;
    // Closing deletes the window, which also clears `s_instance`.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("dravel"));
    setWindowTitle(QStringLiteral("Ventas al Publico"));
    buildLayout();
    Form_Load();
}

dravel::~dravel() = default;

void dravel::Form_Load()
{
    // An exception from any step skips the steps after it and shows the error box. For instance, a
    // throw in AnchoGrilla leaves `dravelOpen` not set by this call.
    try {
        CargoIdioma();
        if (qvn::WindowHost *host = qvn::windowHost())
            host->setItemEnabled(qvn::MenuItem::ChangeUser, false);
        AnchoGrilla();
        TitulosGrilla();
        user->setText(qvn::session().usu_nom);
        Lventa->clear();
        // Only the value 1 starts the sale with the discount checked; any other value leaves the
        // box as it was built.
        if (qvn::session().conf_desc == 1)
            descuento->setCheckState(Qt::Checked);
        qvn::session().dravelOpen = true;
    } catch (const std::exception &e) {
        error_box::mostrar(qvn::ventasErrorText(QStringLiteral("FormLoad"), QString::fromStdString(e.what())));
    }
}

void dravel::CargoIdioma()
{
    // Each entry pairs a control with its two texts; the loop below chooses the text by language
    // and the setter by the control's type.
    struct Caption {
        QWidget *widget;
        const char *es;
        const char *en;
    };
    const Caption captions[] = {
        {bcantidad, "Unidad (F1)", "Units (F1)"},
        {bbuscar, "Buscar (F2)", "Search (F2)"},
        {beliminar, "Eliminar (F3)", "Delete (F3)"},
        {descuento, "Descuento (F5)", "Discount (F5)"},
        {command1, "Limpiar (F10)", "Clear (F10)"},
        {b_buscar_bol, "Boletas (F12)", "Tickets (F12)"},
        {bcerrarventa, "Cerrar Venta (Enter)", "Finish Sell (Enter)"},
        {Frame1, "Informacion del Producto", "Product Information"},
        {Label7, "Cantidad", "Quantity"},
        {Label6, "Codigo", "Code"},
        {Lproducto, "Producto", "Product"},
        {Label11, "Stock", "Stock"},
        {Label3, "Precio U", "Unit Cost"},
        {Label4, "Precio T", "Tot. Cost"},
        {Label12, "Tot. Unid.", "Total Units"},
        {Label19, "Ultima Venta", "Last Ticket"},
        {Label13, "Usuario Logueado al Sistema", "Logged User to the System"},
        {l_desc, "Venta sin Descuento", "Sell without Discount"},
        {l_tipo, "Venta por UNIDAD", "One Unit"},
        {Label17, "   Total a Pagar sin Descuento ", "   Total To Pay Without Discount "},
        {Label14, "   Descuento ", "   Discount "},
        {Label5, "   Total a Pagar  ", "   Total To Pay  "},
        {Label1, "Presione CRTL+S para Busqueda Manual", "Press CRTL+S to Manual Searches"},
    };
    const bool es = spanish();
    for (const Caption &c : captions) {
        const QString text = QString::fromUtf8(es ? c.es : c.en);
        // Labels and buttons (the check boxes included, being QAbstractButton) take setText and
        // group boxes take setTitle; a control of any other type is left unchanged.
        if (auto *label = qobject_cast<QLabel *>(c.widget))
            label->setText(text);
        else if (auto *button = qobject_cast<QAbstractButton *>(c.widget))
            button->setText(text);
        else if (auto *group = qobject_cast<QGroupBox *>(c.widget))
            group->setTitle(text);
    }
}

namespace {
// Indexed by column; AnchoGrilla measures both languages, so the widths do not change when the
// language does.
const char *const kTitulosEs[] = {"CODIGO", "DESCRIPCION", "CANT.", "PRECIO U.", "DESC.", "TOTAL"};
const char *const kTitulosEn[] = {"CODE", "DESCRIPTION", "QUANT.", "U. COST", "DESC.", "TOTAL"};
}  // namespace

// Each figure's column is as wide as its designed width, its title in
// either language and its widest text (an 18-digit code, a 16-bit quantity,
// amounts up to tens of millions) need; the description takes the room left,
// so no figure is ever cut and no part of the grid stays empty.
void dravel::AnchoGrilla()
{
    // Design widths in twips, converted by twipsToPixels. The description's widest text is empty
    // because that column is stretched instead of measured.
    const int widths[] = {2000, 5300, 800, 1100, 800, 1100};
    const char *const widest[] = {"999999999999999999", "", "-32768", "-99999999,99", "-99999999,99",
                                  "-99999999,99"};
    QHeaderView *header = Grilla->horizontalHeader();
    const QFontMetrics cells(Grilla->font());
    const QFontMetrics titles(header->font());
    // Room for the header's padding on both sides plus 8 pixels, so the measured text is not drawn
    // against the edge.
    const int margin = 2 * Grilla->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, Grilla) + 8;
    for (int c = 0; c < 6; ++c) {
        if (c == 1)
            continue;
        const int needed = std::max({cells.horizontalAdvance(QString::fromLatin1(widest[c])),
                                     titles.horizontalAdvance(QString::fromLatin1(kTitulosEs[c])),
                                     titles.horizontalAdvance(QString::fromLatin1(kTitulosEn[c]))});
        // The column gets whichever is larger. For example, if 800 twips come to 53 pixels but
        // "-32768" measures 48 and the margin is 16, column 2 gets 64.
        Grilla->setColumnWidth(c, std::max(qvn::twipsToPixels(*Grilla, widths[c]), needed + margin));
    }
    Grilla->setColumnWidth(1, qvn::twipsToPixels(*Grilla, widths[1]));
    // Stretch makes the description take whatever width the five fixed columns leave, growing or
    // shrinking with the window.
    header->setSectionResizeMode(1, QHeaderView::Stretch);
}

// A figure wider than its column (a large return, say) widens the column;
// the description gives up the room.
void dravel::ajustoColumnas(int first, int last)
{
    const QFontMetrics cells(Grilla->font());
    // Cell margin: the focus frame on both sides plus 10 pixels.
    const int margin = 2 * Grilla->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Grilla) + 10;
    // `first` is raised to 0 and rows from count() on are skipped, so an out-of-range span is
    // harmless. Columns only ever widen here; removing a wide line does not narrow its column
    // again.
    for (int r = std::max(first, 0); r <= last && r < m_lines->count(); ++r)
        for (int c : {0, 2, 3, 4, 5}) {
            const int needed = cells.horizontalAdvance(sale::cellText(m_lines->line(r), c)) + margin;
            if (needed > Grilla->columnWidth(c))
                Grilla->setColumnWidth(c, needed);
        }
}

void dravel::TitulosGrilla()
{
    const char *const *es = kTitulosEs;
    const char *const *en = kTitulosEn;
    const bool isSpanish = spanish();
    QStringList titles;
    for (int c = 0; c < 6; ++c)
        titles << QString::fromLatin1(isSpanish ? es[c] : en[c]);
    // The titles go to the lines model, which the grid shows.
    m_lines->setTitles(titles);
}

// ---------------------------------------------------------------- keys

bool dravel::eventFilter(QObject *watched, QEvent *event)
{
    // Order matters: function keys are tried first, and only without Ctrl or Alt. Enter is taken
    // with any modifiers and always swallowed. Other characters reach tcodigo_KeyPress, and its
    // result decides whether the line edit inserts them.
    if (watched == tcodigo && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Function keys act on their own; with Ctrl or Alt they belong to the
        // workspace (Ctrl+F4 closes the window, for instance).
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (plain && tcodigo_KeyDown(key->key()))
            return true;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // A variable is needed because proceso_letra takes an int reference.
            int ascii = 13;
            proceso_letra(ascii);
            return true;
        }
        if (!key->text().isEmpty() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return tcodigo_KeyPress(key->text());
        return false;
    }
    if (watched == tcant && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // In the quantity box F2 and F3 still switch modes, then send the focus back to the code
        // box.
        if (key->key() == Qt::Key_F2 || key->key() == Qt::Key_F3) {
            toggle(key->key() == Qt::Key_F2 ? bbuscar : beliminar);
            focoCodigo();
            return true;
        }
        // At most 5 characters are typed into the quantity box.
        const QString text = key->text();
        // Counts the characters left after the typed one replaces the selection. With "12345" and
        // "45" selected, 5 − 2 = 3, so the key is allowed; with nothing selected it is swallowed.
        if (!text.isEmpty() && text.at(0).isPrint() && !(key->modifiers() & Qt::ControlModifier)
            && tcant->text().size() - tcant->selectedText().size() >= 5)
            return true;
        return false;
    }
    // Returning false lets the focus event finish before the focus is moved on to the code box.
    if (watched == ttuni && event->type() == QEvent::FocusIn) {
        focoCodigo();
        return false;
    }
    // A click on a totals box or on the grid moves the focus to the code box but is still passed
    // on to the base class.
    if (event->type() == QEvent::MouseButtonPress
        && (watched == ttotal3 || watched == t_descuento || watched == tpagar || watched == ttuni
            || watched == Grilla->viewport())) {
        focoCodigo();
    }
    return QMdiSubWindow::eventFilter(watched, event);
}

bool dravel::tcodigo_KeyDown(int key)
{
    switch (key) {
    case Qt::Key_F1:
        bcantidad_Click();
        return true;
    case Qt::Key_F2:
        toggle(bbuscar);
        focoCodigo();
        return true;
    case Qt::Key_F3:
        toggle(beliminar);
        focoCodigo();
        return true;
    case Qt::Key_F4:
        showQuantityDialog();
        return true;
    case Qt::Key_F5:
        toggle(descuento);
        return true;
    case Qt::Key_F10:
        // True selects the key's wording of the question, which differs only in English, and
        // returns the focus afterwards.
        clearQuestion(true);
        return true;
    case Qt::Key_F12:
        showTicketNumberDialog();
        return true;
    default:
        return false;
    }
}

bool dravel::tcodigo_KeyPress(const QString &text)
{
    // The caller only passes non-empty text. Space, comma and period are swallowed, so the code
    // box never holds them.
    const QChar c = text.at(0);
    if (c == QLatin1Char(' ') || c == QLatin1Char(',') || c == QLatin1Char('.'))
        return true;
    if (c == QLatin1Char('*') || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('/')) {
        stepQuantity(c);
        return true;
    }
    int ascii = c.unicode();
    proceso_letra(ascii);
    // Every other character is shown to proceso_letra and then inserted, because false lets it
    // through.
    return false;
}

// "*" and "/" step the quantity by the configured multiple, "+" and "-" by
// one. A quantity box that holds no number is left alone.
void dravel::stepQuantity(QChar key)
{
    // A quantity that does not parse makes every key do nothing.
    const auto current = qvn::parseNumber(tcant->text());
    if (!current)
        return;
    const double n = *current;
    const double step = qvn::session().cant_por;
    if (key == QLatin1Char('*')) {
        tcant->setText(qvn::numberText(n + step));
    } else if (key == QLatin1Char('+')) {
        tcant->setText(qvn::numberText(n + 1));
    } else if (key == QLatin1Char('-')) {
        if (n > 1)
            tcant->setText(qvn::numberText(n - 1));
    } else if (key == QLatin1Char('/')) {
        // With `cant_por` 12: 5 becomes 17 with "*" and 1 with "/" (5 ≤ 12); 30 becomes 18 with
        // "/". "-" lowers the quantity only while it is above 1.
        tcant->setText(n <= step ? QStringLiteral("1") : qvn::numberText(n - step));
    }
}

void dravel::tcodigo_Change()
{
    const QString text = tcodigo->text();
    // An empty box or a number is accepted; anything else shows the message and the box is
    // emptied.
    if (text.isEmpty() || qvn::parseNumber(text))
        return;
    if (spanish())
        qvn::msgBox(QStringLiteral("Error, Debe insertar un Numero."), qvn::MsgButtons::Ok, qvn::MsgIcon::Critical,
                    QStringLiteral("A T E N C I O N"));
    else
        qvn::msgBox(QStringLiteral("Error, You must enter e Number."), qvn::MsgButtons::Ok, qvn::MsgIcon::Critical,
                    QStringLiteral("A T T E N T I O N"));
    tcodigo->clear();
}

void dravel::tcant_Change()
{
    const QString text = tcant->text();
    if (text.isEmpty())
        return;
    // A valid quantity sends the focus straight back to the code box; an invalid one keeps its
    // text and only shows the message.
    if (qvn::parseNumber(text)) {
        focoCodigo();
        return;
    }
    quantityMessage();
}

void dravel::quantityMessage()
{
    if (spanish())
        qvn::msgBox(QStringLiteral("Error numero no valido"), qvn::MsgButtons::Ok, qvn::MsgIcon::Critical,
                    QStringLiteral("Error en Cantidad"));
    else
        qvn::msgBox(QStringLiteral("Error, is not a valid number"), qvn::MsgButtons::Ok, qvn::MsgIcon::Critical,
                    QStringLiteral("A T T E N T I O N"));
}

void dravel::toggle(QCheckBox *box)
{
    // A partially checked box counts as off in isOn, so toggling it makes it checked.
    box->setCheckState(isOn(box) ? Qt::Unchecked : Qt::Checked);
}

void dravel::descuento_Click()
{
    // Only Unchecked shows "without discount"; any other state shows the red "with discount" text.
    const bool off = descuento->checkState() == Qt::Unchecked;
    if (off) {
        l_desc->setText(spanish() ? QStringLiteral("Venta sin Descuento") : QStringLiteral("Sell without Discount"));
        setTextColor(l_desc, kGrey);
    } else {
        l_desc->setText(spanish() ? QStringLiteral("Venta Con Descuento") : QStringLiteral("Sell with Discount"));
        setTextColor(l_desc, kRed);
    }
    focoCodigo();
}

void dravel::bcantidad_Click()
{
    const qint16 lang = qvn::session().lang;
    // The preset cycles 1 → 10 → 5 → 1, but only for language values 1 (Spanish) and 2. A quantity
    // outside the cycle (say 3 from F4) and any other language value leave everything except the
    // focus as it was.
    if (lang == 1 || lang == 2) {
        const bool es = lang == 1;
        const QString current = tcant->text();
        if (current == QLatin1String("1")) {
            tcant->setText(QStringLiteral("10"));
            bcantidad->setText(es ? QStringLiteral("10 Unidad (F1)") : QStringLiteral("10 Units (F1)"));
            l_tipo->setText(es ? QStringLiteral("Cantidad x 10 unidades") : QStringLiteral("Quantity for 10 units"));
            setTextColor(l_tipo, kDarkRed);
        } else if (current == QLatin1String("10")) {
            tcant->setText(QStringLiteral("5"));
            bcantidad->setText(es ? QStringLiteral("5 Unidades (F1)") : QStringLiteral("5 Units (F1)"));
            l_tipo->setText(es ? QStringLiteral("Cantidad x 5 unidades") : QStringLiteral("Quantity for 5 units"));
            setTextColor(l_tipo, kDarkBlue);
        } else if (current == QLatin1String("5")) {
            tcant->setText(QStringLiteral("1"));
            bcantidad->setText(es ? QStringLiteral("Unidad (F1)") : QStringLiteral("Unit (F1)"));
            l_tipo->setText(es ? QStringLiteral("Venta por Unidad") : QStringLiteral("One Unit"));
            setTextColor(l_tipo, kGrey);
        }
    }
    focoCodigo();
}

void dravel::act_cantidad()
{
    const QString caption = bcantidad->text();
    // Reads the preset back from the button's caption. Each caption written by bcantidad_Click or
    // CargoIdioma must appear here; an unknown caption leaves `tcant` unchanged.
    if (caption == QLatin1String("Unidad (F1)") || caption == QLatin1String("Unit (F1)")
        || caption == QLatin1String("Units (F1)"))
        tcant->setText(QStringLiteral("1"));
    else if (caption == QLatin1String("10 Unidad (F1)") || caption == QLatin1String("10 Units (F1)"))
        tcant->setText(QStringLiteral("10"));
    else if (caption == QLatin1String("5 Unidades (F1)") || caption == QLatin1String("5 Units (F1)"))
        tcant->setText(QStringLiteral("5"));
}

void dravel::command1_Click()
{
    clearQuestion(false);
}

void dravel::clearQuestion(bool fromKey)
{
    QString text;
    QString title;
    // In Spanish both callers get the same question; in English the key and the button word it
    // differently.
    if (spanish()) {
        text = QStringLiteral("Esta seguro que desea borrar los datos de la boleta actual?");
        title = QStringLiteral("Atencion esta por borrar la Boleta");
    } else if (fromKey) {
        text = QStringLiteral("Are you sure to clear this sale?");
        title = QStringLiteral("A T T E N T I O N");
    } else {
        text = QStringLiteral("Are you sure to remove the selected sale?");
        title = QStringLiteral("Attention, you are going to remove a sale");
    }
    // Only a Yes empties the sale; No leaves it untouched.
    if (qvn::msgBox(text, qvn::MsgButtons::YesNo, qvn::MsgIcon::Information, title) == qvn::MsgAnswer::Yes)
        reinicio_cuenta2();
    if (fromKey)
        focoCodigo();
}

void dravel::bcerrarventa_Click()
{
    // A recalled ticket is never stored again. ProcesoVenta2 must run first, since cerrarCuenta2
    // hands over the sale it stored.
    if (!boletaRecuperada && ventaParaGuardar()) {
        ProcesoVenta2();
        cerrarCuenta2();
    }
    focoCodigo();
}

void dravel::focoCodigo()
{
    tcodigo->setFocus();
}

void dravel::focusInEvent(QFocusEvent *event)
{
    QMdiSubWindow::focusInEvent(event);
    // Focus given to the window itself is passed on to the code box, where the scanner types.
    focoCodigo();
}

