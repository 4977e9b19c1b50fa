/*
 * Builds the program's main window: a workspace for child windows, a status-bar label naming the
 * database in use, and a menu bar made from the kMenu table. It also registers itself as the
 * process-wide session owner, window host and reporter of errors and damage notices. Each menu
 * name keeps its own flag in m_ownEnabled, and refreshEnabled turns the flags into the actions'
 * enabled state; deshabilitotodo, habilitotodo and habilitotodoPERF set the flags for no login and
 * for a profile. idioma switches captions and the logged-user title between languages 1 and 2. An
 * application-wide event filter makes Enter press focused buttons and lets enabled Ctrl menu
 * shortcuts win over text boxes.
 */
#include "shell/Central.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

#include "db/file/damage.h"
#include "data/Funciones.h"
#include "db/connection.h"
#include "db/errors.h"
#include "db/wait_indicator.h"
#include "platform/busy_cursor.h"
#include "platform/qt_translations.h"
#include "shell/appearance.h"
#include "platform/msgbox.h"
#include "shell/Acceso_Consultas.h"
#include "shell/Login.h"
#include "shell/LoginCambio.h"
#include "shell/database_in_use.h"
#include "shell/Login_Mod.h"
#include "widgets/enter_key.h"
#include "widgets/error_box.h"

namespace {

// The one live Central, set by its constructor and cleared only by that same instance's
// destructor; instance() returns nullptr before construction and after destruction.
Central *g_central = nullptr;

struct MenuEntry {
    const char *name;
    const char *parent;        // nullptr for a title
    // The caption every entry gets when the bar is built, before idioma replaces it.
    const char *design;
    const char *spanish;       // nullptr: the design caption stays
    const char *english;
    // Key sequence text parsed by QKeySequence; nullptr means no shortcut.
    const char *shortcut;
};

// The menu bar in display order; titles are followed by their items.
const MenuEntry kMenu[] = {
    {"archivo", nullptr, "VENTAS", "VENTAS", "SELLS", nullptr},
    {"ventas", "archivo", "Pantalla de Ventas", "Pantalla de Ventas", "Sell Window", "Ctrl+V"},
    {"anulaoboleta", "archivo", "Anular Boleta de Venta", "Anular Boleta de Venta", "Cancellations of Sales", "Ctrl+D"},
    {"listventa", "archivo", "Listado de Ventas", "Listado de Ventas", "Sell's List", nullptr},
    {"impFact", "archivo", "Imprimir Factura o Remito", "Imprimir Factura o Remito", "Print a Ticket", nullptr},
    {"serc", "archivo", "Busqueda de Productos", "Busqueda de Productos", "Search for merchandise", "Ctrl+S"},
    {"merca", nullptr, "MERCADERIAS", "MERCADERIA", "MERCHANDISE", nullptr},
    {"carga_stock", "merca", "Cargar Stock", "Cargar Stock", "Upload Stock", nullptr},
    {"carga_merca", "merca", "Cargar Nueva Mercaderia", "Cargar Nueva Mercaderia", "Upload new Merchandise", nullptr},
    {"carga_precio", "merca", "Cambio de precios / Promos", nullptr, nullptr, nullptr},
    {"ver_stock", "merca", "Ver Stock", "Ver Stock", "Stock List", nullptr},
    {"seg", "merca", "Seguimiento de Stock (Producto)", "Seguimiento de Stock (Producto)", "Stock Control (Product)", nullptr},
    {"user", nullptr, "USUARIOS", "USUARIOS", "USERS", nullptr},
    {"chgusu", "user", "Cambiar de Usuario", "Cambio de Usuario", "Change Logged User", "Ctrl+A"},
    {"changepass", "user", "Cambio de Contraseña", "Cambio de Contraseña", "Change Password", nullptr},
    {"ingreso", "user", "Administracion de Usuarios", "Administracion de Usuarios", "Users Administration", nullptr},
    {"mab", "user", "Habilitar / Deshabilitar Controles", nullptr, nullptr, nullptr},
    {"informes", nullptr, "INFORMES", "INFORMES", "REPORTS", nullptr},
    {"info_varios", "informes", "Informes Varios", nullptr, nullptr, nullptr},
    {"info_cierre_caja", "informes", "Informe de Cierre de Caja", "Informe de Cierre de Caja", "Box Sales Closes", nullptr},
    {"info_emple", "informes", "Informe de Empleados", "Informe de Empleados", "Employees Reports", nullptr},
    {"listado", "informes", "Listado Detallado de Ventas por Vendedor", "Listado detallado de Ventas por Vendedor", "Detail List of the Employees Sales", nullptr},
    {"rep_vent", "informes", "Informe de Ventas Detallada", "Informe General de Ventas", "General Sales Report", nullptr},
    {"sistem", nullptr, "CONFIGURACIONES", "CONFIGURACIONES", "CONFIGURATION", nullptr},
    {"conf_basicas", "sistem", "Basicas", "Basicas", "Basic", nullptr},
    {"conf_avan", "sistem", "Avanzadas", "Avanzadas", "Advance", nullptr},
    {"prove", "sistem", "Carga de Proveedores", "Carga de Proveedores", "Supplier Administration", nullptr},
    {"mgcb", "sistem", "Generador de Codigos de Barra", nullptr, nullptr, nullptr},
    {"maumento_precios", "sistem", "Aumento Masivo de Precios", nullptr, nullptr, nullptr},
    {"about", nullptr, "Acerca de", "ACERCA DE", "ABOUT", nullptr},
    {"qvn", "about", "Q.V.N - Quorvane", nullptr, nullptr, nullptr},
    {"salir", nullptr, "SALIR", "SALIR", "EXIT", nullptr},
};

// A top entry becomes a drop-down menu only if some entry names it as its parent; otherwise, as
// with "salir", it becomes a plain action on the bar. Linear scan over the whole table.
bool isTitleWithItems(const char *name)
{
    for (const MenuEntry &e : kMenu)
        if (e.parent && qstrcmp(e.parent, name) == 0)
            return true;
    return false;
}

}  // namespace

Central::Central()
{
    // The destructor undoes only the session owner and the window host, and only while this
    // instance is still g_central.
    g_central = this;
    qvn::setSessionOwner(&m_session);
    qvn::setWindowHost(this);
    qvn::setErrorReporter([](const QString &message) { error_box::mostrar(message); });
    qvn::setDamageListener([](const QString &notice) { error_box::mostrar(notice); });
    qvn::setWaitIndicator(qvn::busyCursor);

    setObjectName(QStringLiteral("Central"));
    // Every window of the program, the workspace's children included, shows
    // the program's own icon.
    QApplication::setWindowIcon(qvn::programIcon());
    setWindowTitle(windowTitleDesign());
    resize(1024, 720);
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("mdi"));
    m_mdi->setBackground(qvn::workspaceBackground());
    setCentralWidget(m_mdi);
    // Which database this till uses, always in sight.
    m_databaseInUse = new QLabel(this);
    m_databaseInUse->setObjectName(QStringLiteral("baseDatos"));
    m_databaseInUse->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statusBar()->setObjectName(QStringLiteral("barraEstado"));
    // Stretch 1 lets the label take the free width of the status bar.
    statusBar()->addPermanentWidget(m_databaseInUse, 1);

    // Menus are built first because connectMenuCommands looks actions up in m_items through
    // onMenu, and Form_Load's flag changes need the built actions.
    buildMenus();
    connectMenuCommands();
    // Application-wide, so the filter sees events of every widget in every window.
    qApp->installEventFilter(this);

    Form_Load();
}

Central::~Central()
{
    // Removed before destruction so that the application never calls into a destroyed filter.
    qApp->removeEventFilter(this);
    if (g_central == this) {
        g_central = nullptr;
        qvn::setSessionOwner(nullptr);
        qvn::setWindowHost(nullptr);
    }
}

Central *Central::instance()
{
    return g_central;
}

void Central::Form_Load()
{
    // Until the configuration names the language, the program speaks Spanish.
    qvn::loadQtTranslations(1);
    // Worked example: after this only "salir" and the USUARIOS title with "Cambiar de Usuario"
    // stay usable, since every other item either has its own flag off or sits under a title whose
    // flag is off.
    deshabilitotodo();
    dravelOpen = false;
    // A first start that was stopped halfway may have left its new database behind.
    qvn::removeDeliveryLeftovers(qvn::defaultDatabasePath());
    // When VerificoODBC fails, loading still goes on to CargoConfiguracion and idioma without a
    // message; only a failed AbroBaseDatos shows the message and stops here.
    if (!VerificoODBC()) {
        CONECTED_BD = false;
    } else if (AbroBaseDatos()) {
        CONECTED_BD = true;
    } else {
        CONECTED_BD = false;
        qvn::msgBox(QStringLiteral("NO SE ENCUENTRA LA BASE DE DATOS RECONFIGURE LA FUENTE DE ODBC. "
                                   "Comunique ese mensaje al Administrador."),
                    qvn::MsgButtons::Ok, qvn::MsgIcon::Critical, QStringLiteral("Atencion"));
        // Returning here skips idioma, so the captions stay as designed and the database label
        // stays empty.
        return;
    }
    CargoConfiguracion(m_session);
    idioma();
}

void Central::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("menubar"));
    for (const MenuEntry &e : kMenu) {
        const QString name = QString::fromLatin1(e.name);
        const QString caption = QString::fromUtf8(e.design);
        // Three kinds: a top entry with items becomes a QMenu, a top entry without items becomes a
        // bar action, and any other entry becomes an item of its title.
        if (!e.parent && isTitleWithItems(e.name)) {
            QMenu *menu = bar->addMenu(caption);
            menu->setObjectName(name);
            menu->menuAction()->setObjectName(name);
            m_titles.insert(name, menu);
        } else if (!e.parent) {
            QAction *action = bar->addAction(caption);
            action->setObjectName(name);
            m_items.insert(name, action);
        } else {
            const QString parent = QString::fromLatin1(e.parent);
            // Precondition: an item's title appears earlier in kMenu and has items, so m_titles
            // already holds it.
            QAction *action = m_titles.value(parent)->addAction(caption);
            action->setObjectName(name);
            if (e.shortcut)
                action->setShortcut(QKeySequence(QString::fromLatin1(e.shortcut)));
            m_items.insert(name, action);
            m_parentOf.insert(name, parent);
        }
        // Every entry, titles and items alike, starts enabled; setItemEnabled ignores names that
        // are not in this map.
        m_ownEnabled.insert(name, true);
    }
}

// The command is moved into the connection; the name must be a built item or a title-less bar
// action, which is checked only in debug builds.
void Central::onMenu(const QString &name, std::function<void()> command)
{
    QAction *action = m_items.value(name);
    Q_ASSERT(action);
    connect(action, &QAction::triggered, this, [command = std::move(command)] { command(); });
}

QAction *Central::menuItem(const QString &name) const
{
    // For a title this returns its menu's action, so titles and items are renamed, hidden and
    // checked by one call.
    if (QMenu *m = m_titles.value(name))
        return m->menuAction();
    return m_items.value(name);
}

QMenu *Central::menuTitle(const QString &name) const
{
    return m_titles.value(name);
}

void Central::setItemEnabled(const QString &name, bool enabled)
{
    if (!m_ownEnabled.contains(name))
        return;
    m_ownEnabled[name] = enabled;
    refreshEnabled();
}

void Central::setItemEnabled(qvn::MenuItem item, bool enabled)
{
    setItemEnabled(qvn::menuItemName(item), enabled);
}

bool Central::itemEnabled(const QString &name) const
{
    // Unknown names read as disabled.
    return m_ownEnabled.value(name, false);
}

// Unlike QAction::isEnabled this also requires visibility: "carga_precio" hidden by
// applyCommonPart is never usable, whatever its flag.
bool Central::isUsable(const QString &name) const
{
    QAction *action = menuItem(name);
    if (!action || !action->isVisible() || !m_ownEnabled.value(name))
        return false;
    const QString parent = m_parentOf.value(name);
    return parent.isEmpty() || m_ownEnabled.value(parent);
}

// An item is enabled only while it and its title are: a shortcut of an item
// under a disabled title must do nothing.
void Central::refreshEnabled()
{
    for (auto it = m_titles.cbegin(); it != m_titles.cend(); ++it)
        it.value()->menuAction()->setEnabled(m_ownEnabled.value(it.key()));
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it) {
        const QString parent = m_parentOf.value(it.key());
        // Example: after deshabilitotodo "ventas" keeps its own flag on, but "archivo" is off, so
        // "ventas" is disabled and Ctrl+V does nothing; turning "archivo" on brings it back
        // without touching "ventas".
        const bool titleOn = parent.isEmpty() || m_ownEnabled.value(parent);
        it.value()->setEnabled(titleOn && m_ownEnabled.value(it.key()));
    }
}

void Central::setHidden(const QString &name)
{
    if (QAction *a = menuItem(name))
        a->setVisible(false);
}

void Central::deshabilitotodo()
{
    // Only these eight flags change; every other name keeps its value.
    for (const char *n : {"ingreso", "about", "archivo", "informes", "changepass", "sistem", "merca", "mab"})
        m_ownEnabled[QString::fromLatin1(n)] = false;
    refreshEnabled();
}

// Does not refresh the actions itself: both callers follow it with applyProfile, which does. "seg"
// is turned off here, but applyProfile then sets it for the profile, so an administrator ends with
// it on.
void Central::applyCommonPart()
{
    for (const char *n : {"about", "archivo", "changepass"})
        m_ownEnabled[QString::fromLatin1(n)] = true;
    m_ownEnabled[QStringLiteral("seg")] = false;
    setHidden(QStringLiteral("carga_precio"));
    setHidden(QStringLiteral("info_varios"));
}

void Central::applyProfile(const QString &unPerfil, bool touchMabForAdministrator)
{
    // Only the administrator's profile opens more than the seller's menus: any
    // other profile, a stored one that no longer exists included, gets
    // exactly the seller's set, so nothing of a previous session stays open.
    bool numeric = false;
    // Example: "1", " 1 " and "1.0" count as the administrator; "2", "" and "abc" do not.
    const double profile = unPerfil.trimmed().toDouble(&numeric);
    const bool administrator = numeric && profile == 1;
    if (!administrator) {
        // A non-administrator gets "mab", the way to call in the administrator (mab_Click).
        m_ownEnabled[QStringLiteral("mab")] = true;
        for (const char *n : {"ingreso", "informes", "merca", "sistem", "prove", "seg", "listventa", "impFact", "mgcb"})
            m_ownEnabled[QString::fromLatin1(n)] = false;
    }
    if (administrator) {
        for (const char *n : {"ingreso", "informes", "sistem", "prove", "merca", "seg", "listventa", "impFact", "mgcb"})
            m_ownEnabled[QString::fromLatin1(n)] = true;
        // Only habilitotodo passes true; habilitotodoPERF leaves "mab" as it was for an
        // administrator.
        if (touchMabForAdministrator)
            m_ownEnabled[QStringLiteral("mab")] = false;
    }
    refreshEnabled();
}

void Central::habilitotodo(const QString &unPerfil)
{
    applyCommonPart();
    applyProfile(unPerfil, true);
    closeWindowsNoLongerAllowed();
}

void Central::habilitotodoPERF(const QString &unPerfil)
{
    applyCommonPart();
    applyProfile(unPerfil, false);
    closeWindowsNoLongerAllowed();
}

void Central::idioma()
{
    qvn::loadQtTranslations(lang);   // the standard buttons speak the interface's language
    qvn::setFailureLanguage(lang);   // and so do the failures the data code words itself
    m_databaseInUse->setText(databaseInUseText(lang));
    // Other values still load the Qt translations and set the failure language and label, but
    // leave the menu captions as they are.
    if (lang != 1 && lang != 2)
        return;
    for (const MenuEntry &e : kMenu) {
        const char *caption = lang == 1 ? e.spanish : e.english;
        if (!caption)
            continue;
        menuItem(QString::fromLatin1(e.name))->setText(QString::fromUtf8(caption));
    }
    // A title that names the logged user follows the language too.
    const QString title = windowTitle();
    // Example: a title that begins with loginTitlePrefix(1) while lang is 2 gets
    // loginTitlePrefix(2) instead, and the rest of the title (the user part) is kept; at most one
    // prefix is swapped.
    for (int other : {1, 2}) {
        const QString prefix = loginTitlePrefix(other);
        if (other != lang && title.startsWith(prefix)) {
            setWindowTitle(loginTitlePrefix(lang) + title.mid(prefix.size()));
            break;
        }
    }
}

void Central::mab_Click()
{
    // The intervention is active while the administrator's reports are open.
    if (m_ownEnabled.value(QStringLiteral("informes"))) {
        // Any profile other than "1" gets the seller's set, which turns "informes" off and "mab"
        // on again.
        habilitotodoPERF(QStringLiteral("2"));
        qvn::msgBox(QStringLiteral("Se finalizo la intervención del Administrador"), qvn::MsgButtons::Ok,
                    qvn::MsgIcon::Information, QStringLiteral("Modo Usuario"));
        return;
    }
    // The administrator login opens the administrator's menus on success.
    LoginCambio administrator(this);
    qvn::runModal(administrator);
}

// Kept for the reports access dialog; no menu leads here.
void Central::AbroAccesoConsultas()
{
    // The dialog lives on the stack and is destroyed once runModal returns.
    Acceso_Consultas access(this);
    qvn::runModal(access);
}

qvn::Result<qvn::CashClose> Central::MANTENIMIENTO_BD(const QDateTime &when)
{
    // Runs the cash close with this window's session.
    return qvn::closeCashBox(m_session, when);
}

void Central::closeEvent(QCloseEvent *event)
{
    // The daily-work windows close first; closing the sale window runs the
    // cash close, which cannot be refused.
    m_mdi->closeAllSubWindows();
    // A free-standing window still open (the product search) outlives the
    // main window as an ordinary window: the program ends when it is closed.
    const QList<QWidget *> children = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *window : children) {
        if (window->isWindow() && window->isVisible()) {
            // The window type is replaced by Qt::Window and the other flags are kept, so the
            // window no longer dies with this one; setParent hides a widget, hence show().
            window->setParent(nullptr, (window->windowFlags() & ~Qt::WindowType_Mask) | Qt::Window);
            // Closing the last of these windows then ends the program.
            window->setAttribute(Qt::WA_QuitOnClose, true);
            window->show();
        }
    }
    event->accept();
}

bool Central::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on a focused button presses it in every window, as Space does.
    if (qvn::pressFocusedButtonOnEnter(watched, event))
        return true;
    // The menu's Ctrl shortcuts win over a text box's own editing keys
    // (select all, paste...), so that a seller typing in a box can still use them.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        auto *widget = qobject_cast<QWidget *>(watched);
        // Only widgets of this main window and plain Ctrl: Ctrl+Shift and keys in other windows
        // keep their usual meaning.
        if (widget && widget->window() == this && key->modifiers() == Qt::ControlModifier) {
            const QKeySequence pressed(key->keyCombination());
            for (QAction *action : std::as_const(m_items)) {
                // Returning true keeps the text box from claiming the key, so the menu's shortcut
                // fires: Ctrl+A in a box changes user instead of selecting all. Under a disabled
                // title the item is disabled, and Ctrl+V pastes as usual.
                if (action->isEnabled() && action->isVisible() && action->shortcut() == pressed)
                    return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
