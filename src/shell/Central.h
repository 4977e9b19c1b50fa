#pragma once
// The main window: the menu bar that leads to every window (and decides what
// the logged user may reach), the workspace for the daily-work windows, and
// the owner of the session of the run.
#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include "data/cash_close.h"
#include "data/session.h"
#include "widgets/window_host.h"

class QAction;
class QLabel;
class QMdiArea;
class QMenu;

class Central : public QMainWindow, public qvn::WindowHost {
    Q_OBJECT
    // The session of the run: the logged user, the profile, the language and
    // the settings row. Windows read it through qvn::session().
    qvn::SessionState m_session;

public:
    qvn::SessionState &session() { return m_session; }
    // The session's values under the main window's own names.
    bool &CONECTED_BD = m_session.CONECTED_BD;
    QString &usuario_id = m_session.usuario_id;
    QString &usuario = m_session.usuario;
    QString &usu_nom = m_session.usu_nom;
    QString &usu_hs = m_session.usu_hs;
    QDate &usu_fe = m_session.usu_fe;
    QString &perfil = m_session.perfil;
    qint16 &imp_ticket = m_session.imp_ticket;
    qint16 &imp_ticket_def = m_session.imp_ticket_def;
    qint16 &conf_desc = m_session.conf_desc;
    qint16 &imp_desc = m_session.imp_desc;
    qint16 &lang = m_session.lang;
    qint16 &c_caja = m_session.c_caja;
    bool &dravelOpen = m_session.dravelOpen;
    qint16 &cant_por = m_session.cant_por;

public:
    // Builds the window and runs the start-up (menus locked, database found
    // or set up, settings loaded, captions set).
    Central();
    ~Central() override;

    // The running main window, or nullptr.
    static Central *instance();

    QMdiArea *mdiArea() const override { return m_mdi; }
    QWidget *hostWindow() override { return this; }

    // Permissions and captions of the menu bar.
    void deshabilitotodo();
    void habilitotodo(const QString &unPerfil);
    void habilitotodoPERF(const QString &unPerfil);
    void idioma();

    // Menu titles and items by name ("archivo", "ventas", "chgusu", ...).
    QAction *menuItem(const QString &name) const;
    QMenu *menuTitle(const QString &name) const;
    // Enables or disables one title or item by itself (its title still counts).
    void setItemEnabled(const QString &name, bool enabled);
    void setItemEnabled(qvn::MenuItem item, bool enabled) override;
    bool itemEnabled(const QString &name) const;
    // True when a user can choose the item: visible, enabled, and its title enabled.
    bool isUsable(const QString &name) const;

    // The cash close of the logged seller: the close recorded, the category
    // totals stored, the seller's sales archived and the close logged, in one
    // transaction (the data layer's closeCashBox for the session of the run).
    // Nothing in the program calls it (the close window closes through the data layer); kept as a documented name.
    qvn::Result<qvn::CashClose> MANTENIMIENTO_BD(const QDateTime &when = QDateTime());

    static QString windowTitleDesign() { return QStringLiteral("QVN - QUORVANE   Ver 5.1.2"); }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void connectMenuCommands();
    // Each subsystem wires its own menu items (menu_<subsystem>.cpp).
    void connectUserMenus();
    void connectMerchandiseMenus();
    void connectPriceAndLabelMenus();
    void connectReportMenus();
    void connectAnalysisReportMenus();
    void connectSalesReportMenus();
    void onMenu(const QString &name, std::function<void()> command);
    void applyCommonPart();
    // Closes the workspace windows whose menu item the user may no longer use.
    void closeWindowsNoLongerAllowed();
    void applyProfile(const QString &unPerfil, bool touchMabForAdministrator);
    void setHidden(const QString &name);
    void refreshEnabled();
    void Form_Load();
    void mab_Click();
    void AbroAccesoConsultas();

    QMdiArea *m_mdi = nullptr;
    QLabel *m_databaseInUse = nullptr;      // the status bar's "which database"
    QHash<QString, QAction *> m_items;      // items and the "salir" title
    QHash<QString, QMenu *> m_titles;       // titles with items
    QHash<QString, QString> m_parentOf;     // item -> title
    QHash<QString, bool> m_ownEnabled;      // titles and items
};
