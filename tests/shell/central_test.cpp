/*
 * Tests the main window `Central` by building it over a prepared `Environment` and checking the
 * dialogs, menus and settings it produces. Each test first shapes the database and data source,
 * through `freshDatabase`, `exec` or `writeDataSource`, and calls `endRun`. It then constructs
 * `Central` while a `Responder` records, and where given answers, every dialog shown. Menu state
 * is read back as names: `usableItems` filters the fixed list `kAllItems`, so each expected list
 * is compared in that list's order. `cleanup` calls `endRun` after every test and every data row.
 */
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include "data/Funciones.h"
#include "db/connection.h"
#include "platform/registry.h"
#include "sale/buscaNombres.h"
#include "shell/Central.h"
#include "shell/Login_Mod.h"
#include "widgets/error_box.h"
#include "support/fixture.h"
#include "support/responder.h"

using namespace qvn::test;

namespace {

// Every menu item name the tests look at, in one fixed order; there are 26 of them, and any
// expected list of usable items must follow this order or the comparison fails.
const QStringList kAllItems = {
    "ventas", "anulaoboleta", "listventa", "impFact", "serc", "carga_stock", "carga_merca", "carga_precio",
    "ver_stock", "seg", "chgusu", "changepass", "ingreso", "mab", "info_varios", "info_cierre_caja",
    "info_emple", "listado", "rep_vent", "conf_basicas", "conf_avan", "prove", "mgcb", "maumento_precios",
    "qvn", "salir"};

// Keeps the names from kAllItems for which isUsable is true, preserving their order; for example,
// a window with only chgusu and salir usable gives {"chgusu", "salir"}.
QStringList usableItems(const Central &c)
{
    QStringList out;
    for (const QString &name : kAllItems)
        if (c.isUsable(name))
            out << name;
    return out;
}


}  // namespace

class CentralTest : public QObject {
    Q_OBJECT
private slots:
    // QTest calls this after each test function and after each data row, so no test starts from
    // the state the previous one left.
    void cleanup() { endRun(); }

    void firstStartSetsUpThenSecondStartOpens()
    {
        Environment env;
        Responder responder;
        QStringList noticeTexts;
        QStringList network;   // the set-up text, Spanish, English, Spanish again
        // The callback answers the set-up notice: it reads the Spanish texts, clicks Option2 and
        // reads the English texts, then clicks Option1 and reads Label1 again, collecting 7
        // captions and 3 versions of Label3 before returning 0.
        responder.then([&noticeTexts, &network](QDialog &notice) {
            auto text = [&notice](const char *name) { return notice.findChild<QLabel *>(name)->text(); };
            noticeTexts << text("Label1") << text("Label2");
            network << text("Label3");
            notice.findChild<QRadioButton *>("Option2")->click();
            noticeTexts << text("Label1") << text("Label2") << text("Label4")
                        << notice.findChild<QPushButton *>("b_salir")->text();
            network << text("Label3");
            notice.findChild<QRadioButton *>("Option1")->click();
            noticeTexts << text("Label1");
            network << text("Label3");
            return 0;
        });
        {
            // The inner scope destroys the first window before the registry is read and before the
            // second window starts.
            Central first;
            QCOMPARE(noticeTexts, (QStringList{"CONFIGURACION DE ODBC", "DEBERA REINICIAR LA APLICACION",
                                               "ODBC AUTOMATIC INSTALATION", "YOU MUST RESTART THE APPLICATION",
                                               "Access to the System using the Username: admin, Password: zirav",
                                               "Exit", "INSTALACION AUTOMATICA DE ODBC"}));
            // Several computers: the README's server set-up, never a shared
            // drive; the rest of the text as it was.
            QCOMPARE(network.size(), 3);
            // Entry i of leads and servers matches network[i]: Spanish, English, then Spanish
            // after switching back.
            const QStringList leads = {"Se genero automaticamente una cadena de ODBC llamada zorido. Para ubicarla",
                                       "A new chain of ODBC was generated automatically called zorido. To locate it",
                                       "Se genero automaticamente una cadena de ODBC llamada zorido. Para ubicarla"};
            const QStringList servers = {"use la base de datos en un servidor PostgreSQL",
                                         "keep the database on a PostgreSQL server",
                                         "use la base de datos en un servidor PostgreSQL"};
            for (int i = 0; i < 3; ++i) {
                QVERIFY2(network[i].startsWith(leads[i]), qPrintable(network[i]));
                QVERIFY2(network[i].contains(servers[i]), qPrintable(network[i]));
                QVERIFY2(network[i].contains(QStringLiteral("\"Several tills: the database on a PostgreSQL server\"")),
                         qPrintable(network[i]));
                // Neither language's text may mention a mapped or shared network drive.
                for (const char *shared : {"MAPEADA", "Network Unit"})
                    QVERIFY2(!network[i].contains(QLatin1String(shared)), qPrintable(network[i]));
            }
            const auto shown = responder.shown();
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown[0].kind, QStringLiteral("Informa_Actualizacion_ODBC"));
            QCOMPARE(shown[0].title, QStringLiteral("INSTALACION DE ODBC"));
            // On the first start there is no connection, the language is 0, and only chgusu and
            // salir are usable; the menu keeps its design caption "MERCADERIAS".
            QVERIFY(!first.CONECTED_BD);
            QCOMPARE(first.lang, qint16(0));
            QCOMPARE(first.windowTitle(), QStringLiteral("QVN - QUORVANE   Ver 5.1.2"));
            QCOMPARE(usableItems(first), (QStringList{"chgusu", "salir"}));
            QCOMPARE(first.menuTitle("merca")->title(), QStringLiteral("MERCADERIAS"));
        }
        // The first start registered the data source zorido, and its DBQ value points at the
        // default database path, where a file now exists.
        const QString dbq = qvn::registry::read(
            QStringLiteral("HKEY_CURRENT_USER\\Software\\ODBC\\ODBC.INI\\zorido"), QStringLiteral("DBQ")).text;
        QCOMPARE(dbq, qvn::defaultDatabasePath());
        QVERIFY(dbq.endsWith(QLatin1String("/quorvane/BD/Bd_v05.db")));
        QVERIFY(QFile::exists(dbq));
        endRun();

        // Clearing the record lets the next check prove that the second start shows no dialog at
        // all.
        responder.clear();
        Central second;
        QVERIFY(responder.shown().isEmpty());
        QVERIFY(second.CONECTED_BD);
        // The second start reads language 1 and 5 from the database the first start left, so the
        // Spanish caption "MERCADERIA" replaces the design caption.
        QCOMPARE(second.lang, qint16(1));
        QCOMPARE(second.cant_por, qint16(5));
        QCOMPARE(usableItems(second), (QStringList{"chgusu", "salir"}));
        QCOMPARE(second.menuTitle("merca")->title(), QStringLiteral("MERCADERIA"));
        QCOMPARE(second.menuItem("chgusu")->text(), QStringLiteral("Cambio de Usuario"));
    }

    // The config asks for English (2), but the data source points at a missing directory, so that
    // setting is never read.
    void unopenableFileStopsTheStartUp()
    {
        Environment env;
        env.freshDatabase();
        exec("UPDATE config SET idioma = 2");
        endRun();
        env.writeDataSource(env.root() + QStringLiteral("/nowhere/Bd.db"));
        Responder responder;
        Central c;
        const auto shown = responder.shown();
        // The failure shows exactly two dialogs in this order: the error box with the error's
        // number and source, then a critical message asking to reconfigure the data source.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].kind, QStringLiteral("error_box"));
        QVERIFY(shown[0].text.startsWith(QLatin1String("Se produjo el Siguiente Error: ")));
        QVERIFY(shown[0].text.contains(QLatin1String(" Numero: ")));
        QVERIFY(shown[0].text.contains(QLatin1String(" Source: ")));
        QCOMPARE(shown[1].kind, QStringLiteral("msgbox"));
        QCOMPARE(shown[1].title, QStringLiteral("Atencion"));
        QCOMPARE(shown[1].icon, qvn::MsgIcon::Critical);
        QCOMPARE(shown[1].text, QStringLiteral("NO SE ENCUENTRA LA BASE DE DATOS RECONFIGURE LA FUENTE DE ODBC. "
                                               "Comunique ese mensaje al Administrador."));
        QVERIFY(!c.CONECTED_BD);
        // Because the database never opened, the language stays 0 and the menus keep their design
        // captions.
        QCOMPARE(c.lang, qint16(0));
        QCOMPARE(c.menuTitle("archivo")->title(), QStringLiteral("VENTAS"));
        QCOMPARE(usableItems(c), (QStringList{"chgusu", "salir"}));
        // The failed open must not create a database file at the configured path.
        QVERIFY(!QFile::exists(env.root() + QStringLiteral("/nowhere/Bd.db")));
    }

    // Languages 0 and 3 both leave the design captions untouched, and mab's caption is the same in
    // every row.
    void captionsFollowTheLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("captions");   // archivo, merca, chgusu, rep_vent, salir, mab
        QTest::newRow("0 keeps design") << 0 << QStringList{"VENTAS", "MERCADERIAS", "Cambiar de Usuario", "Informe de Ventas Detallada", "SALIR", "Habilitar / Deshabilitar Controles"};
        QTest::newRow("1 Spanish") << 1 << QStringList{"VENTAS", "MERCADERIA", "Cambio de Usuario", "Informe General de Ventas", "SALIR", "Habilitar / Deshabilitar Controles"};
        QTest::newRow("2 English") << 2 << QStringList{"SELLS", "MERCHANDISE", "Change Logged User", "General Sales Report", "EXIT", "Habilitar / Deshabilitar Controles"};
        QTest::newRow("3 keeps design") << 3 << QStringList{"VENTAS", "MERCADERIAS", "Cambiar de Usuario", "Informe de Ventas Detallada", "SALIR", "Habilitar / Deshabilitar Controles"};
    }
    void captionsFollowTheLanguage()
    {
        QFETCH(int, language);
        QFETCH(QStringList, captions);
        Environment env;
        env.freshDatabase();
        exec("UPDATE config SET idioma = ?", {language});
        endRun();
        Responder responder;
        Central c;
        QCOMPARE(c.lang, qint16(language));
        // Captions are read in the same order as the data column: archivo, merca, chgusu,
        // rep_vent, salir, mab.
        const QStringList got{c.menuItem("archivo")->text(), c.menuItem("merca")->text(), c.menuItem("chgusu")->text(),
                              c.menuItem("rep_vent")->text(), c.menuItem("salir")->text(), c.menuItem("mab")->text()};
        QCOMPARE(got, captions);
    }

    // The administrator's list has neither mab nor carga_precio nor info_varios, while the
    // seller's includes mab. The rows with a previous profile show that any profile other than "1"
    // narrows the menus back rather than adding to them.
    void permissionsByProfile_data()
    {
        QTest::addColumn<QString>("previous");   // the profile of the session before, if any
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QStringList>("usable");
        const QStringList administrator{
            "ventas", "anulaoboleta", "listventa", "impFact", "serc", "carga_stock", "carga_merca", "ver_stock", "seg",
            "chgusu", "changepass", "ingreso", "info_cierre_caja", "info_emple", "listado", "rep_vent",
            "conf_basicas", "conf_avan", "prove", "mgcb", "maumento_precios", "qvn", "salir"};
        const QStringList seller{"ventas", "anulaoboleta", "serc", "chgusu", "changepass", "mab", "qvn", "salir"};
        QTest::newRow("administrator") << "" << "1" << administrator;
        QTest::newRow("seller") << "" << "2" << seller;
        QTest::newRow("seller after the administrator") << "1" << "2" << seller;
        // A profile that does not exist gets the seller's menus, never what
        // the previous session left open.
        QTest::newRow("other profile") << "" << "3" << seller;
        QTest::newRow("other profile after the administrator") << "1" << "3" << seller;
        // Profiles 0 and below are no administrator's either.
        QTest::newRow("profile 0") << "" << "0" << seller;
        QTest::newRow("profile -1") << "" << "-1" << seller;
        QTest::newRow("profile 0 after the administrator") << "1" << "0" << seller;
        QTest::newRow("profile -1 after the administrator") << "1" << "-1" << seller;
        QTest::newRow("no number after the administrator") << "1" << "x" << seller;
        QTest::newRow("empty after the administrator") << "1" << "" << seller;
    }
    void permissionsByProfile()
    {
        QFETCH(QString, previous);
        QFETCH(QString, profile);
        QFETCH(QStringList, usable);
        Environment env;
        env.freshDatabase();
        endRun();
        Responder responder;
        Central c;
        // Applying the previous profile first means the second call must also turn off what the
        // administrator profile turned on.
        if (!previous.isEmpty())
            c.habilitotodo(previous);
        c.habilitotodo(profile);
        QCOMPARE(usableItems(c), usable);
        // Both items stay hidden under every profile, including the administrator.
        QVERIFY(!c.menuItem("carga_precio")->isVisible());
        QVERIFY(!c.menuItem("info_varios")->isVisible());
        // The security item seg is disabled for every profile but "1", even when the previous
        // session was the administrator's.
        if (profile != QLatin1String("1"))
            QVERIFY(!c.menuItem("seg")->isEnabled());
    }

    // Every item a window may switch through the window host is an item of
    // the menus, and the host's switch reaches it.
    void windowsSwitchMenuItemsByValue()
    {
        Environment env;
        env.freshDatabase();
        endRun();
        Responder responder;
        Central c;
        // With the administrator profile every item in kMenuItems starts usable, so each one can
        // be switched off and back on through the WindowHost interface.
        c.habilitotodo("1");
        qvn::WindowHost &host = c;
        for (qvn::MenuItem item : qvn::kMenuItems) {
            const QString name = qvn::menuItemName(item);
            QVERIFY2(c.menuItem(name), qPrintable(name));
            QVERIFY(c.isUsable(name));
            // Switching by enum value through the host must change both isUsable and the named
            // action's enabled state.
            host.setItemEnabled(item, false);
            QVERIFY(!c.isUsable(name));
            QVERIFY(!c.menuItem(name)->isEnabled());
            host.setItemEnabled(item, true);
            QVERIFY(c.isUsable(name));
        }
    }

    void interventionOpensAndEndsAdministratorMenus()
    {
        Environment env;
        env.freshDatabase();
        endRun();
        Responder responder;
        Central c;
        // A seller session gets the administrator's menus through habilitotodoPERF("1") while
        // keeping mab, the item that ends the intervention.
        c.habilitotodo("2");
        c.habilitotodoPERF("1");
        QVERIFY(c.isUsable("rep_vent"));
        QVERIFY(c.isUsable("mab"));   // the same item ends the intervention
        c.menuItem("mab")->trigger();
        QCOMPARE(responder.shown().last().title, QStringLiteral("Modo Usuario"));
        QCOMPARE(responder.shown().last().text, QStringLiteral("Se finalizo la intervención del Administrador"));
        QCOMPARE(responder.shown().last().icon, qvn::MsgIcon::Information);
        // After the intervention ends, the usable set is exactly the seller's list from
        // permissionsByProfile.
        QCOMPARE(usableItems(c), (QStringList{"ventas", "anulaoboleta", "serc", "chgusu", "changepass", "mab", "qvn", "salir"}));
    }

    void disabledTitleBlocksShortcuts()
    {
        Environment env;
        env.freshDatabase();
        endRun();
        Responder responder;
        Central c;
        auto *box = new QLineEdit;
        c.mdiArea()->addSubWindow(box)->show();
        c.show();
        c.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&c));
        box->setFocus();
        box->setText(QStringLiteral("7790"));

        // Before any profile is applied, Ctrl+V in the box must not trigger ventas.
        QSignalSpy sales(c.menuItem("ventas"), &QAction::triggered);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(sales.count(), 0);

        c.habilitotodo("1");
        // Ctrl+A reaches "Cambiar de Usuario" rather than selecting the box's text.
        QSignalSpy change(c.menuItem("chgusu"), &QAction::triggered);
        // After the administrator profile, the menu shortcut takes Ctrl+A, so the box's text stays
        // unselected.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(change.count(), 1);
        QCOMPARE(box->selectedText(), QString());

        // Focus is put back on the box so the next key press starts from it again.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(sales.count(), 1);
        // The box still holds its own text, so the Ctrl+V went to the menu and was not pasted.
        QCOMPARE(box->text(), QStringLiteral("7790"));   // the menu took the key, not the box's paste

    }

    void exitClosesTheWorkspaceWindowsFirst()
    {
        Environment env;
        env.freshDatabase();
        endRun();
        Responder responder;
        // Heap allocation with WA_DeleteOnClose, watched through QPointer, lets the test see the
        // window actually deleted after salir.
        auto *c = new Central;
        c->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<Central> guard(c);
        auto *child = new QWidget;
        child->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<QWidget> childGuard(child);
        c->mdiArea()->addSubWindow(child)->show();
        c->show();
        c->habilitotodo("1");
        c->menuItem("serc")->trigger();
        // buscaNombres is reached through its static instance, which the serc item opened.
        QPointer<buscaNombres> search = buscaNombres::instance();
        QVERIFY(search && search->isVisible());
        c->menuItem("salir")->trigger();
        QVERIFY(childGuard.isNull() || !childGuard->isVisible());
        // QTRY_VERIFY waits, because deletion after close happens later in the event loop.
        QTRY_VERIFY(guard.isNull());
        // The product search stays open; the program ends when it closes.
        QVERIFY(search && search->isVisible());
        // The search window has no parent and keeps WA_QuitOnClose, so it outlives the main window
        // and closing it ends the program.
        QVERIFY(!search->parentWidget() && search->testAttribute(Qt::WA_QuitOnClose));
        search->close();
        QTRY_VERIFY(search.isNull());
    }

    // Unlike the menu captions, language 0 gives the error box its English texts.
    void errorDialogAndAboutBox_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("texts");   // title, heading, button
        QTest::newRow("Spanish") << 1 << QStringList{"A T E N C I O N", "Se Produjo el Siguiente Error: ", "Aceptar"};
        QTest::newRow("English") << 2 << QStringList{"A T T E N T I O N", "The Following Error took place:", "Ok"};
        QTest::newRow("none") << 0 << QStringList{"A T T E N T I O N", "The Following Error took place:", "Ok"};
    }
    void errorDialogAndAboutBox()
    {
        QFETCH(int, language);
        QFETCH(QStringList, texts);
        Environment env;
        env.freshDatabase();
        exec("UPDATE config SET idioma = ?", {language});
        endRun();
        Responder responder;
        Central c;
        error_box::mostrar(QStringLiteral("first"));
        error_box::mostrar(QStringLiteral("second"));
        // shownOf keeps only dialogs of the given kind, and each mostrar call adds one record with
        // its own text, in call order.
        const auto errors = responder.shownOf("error_box");
        QCOMPARE(errors.size(), 2);
        QCOMPARE((QStringList{errors[1].title, errors[1].heading, errors[1].button}), texts);
        QCOMPARE(errors[0].text, QStringLiteral("first"));
        QCOMPARE(errors[1].text, QStringLiteral("second"));

        c.habilitotodo("1");
        // The about box is opened from the qvn item, which is usable only after a profile is
        // applied.
        c.menuItem("qvn")->trigger();
        const auto about = responder.shownOf("Form1");
        QCOMPARE(about.size(), 1);
        QCOMPARE(about[0].title, QStringLiteral("Q.V.N - Sistema de Control Stock y Ventas.     Version 5.1.2"));
    }
};

// QTEST_MAIN supplies main, which creates the application object and runs every private slot in
// this class.
QTEST_MAIN(CentralTest)
#include "central_test.moc"
