// The login and the administrator intervention, driven through their boxes
// and keys from the main window's menu.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <memory>

#include "data/Funciones.h"
#include "platform/regional.h"
#include "shell/Central.h"
#include "shell/Login.h"
#include "shell/LoginCambio.h"
#include "support/fixture.h"
#include "support/responder.h"

using qvn::test::Responder;
using qvn::test::Shown;

namespace {

// Window-title prefixes: an accepted login sets the main window's title to the prefix for
// central->lang followed by the user's full name, while a refused one leaves the title as it was.
const QString kSpanishPrefix = QStringLiteral("QVN - QUORVANE  - VERSION ESPAÑOL - USUARIO: ");
const QString kEnglishPrefix = QStringLiteral("QVN - QUORVANE  - ENGLISH VERSION - USERNAME: ");

// What the boxes showed while a login window was driven.
struct Typed {
    // Read right after Enter in the user box and before the password is typed, so it holds the
    // profile name the window filled in, or stays empty when there is no database.
    QString tipoAfterUser;    // t_tipo once the user box was left
    // True when Enter in the user box moved the focus on to the password box.
    bool passwordFocused = false;
    QString passwordShown;    // what t_pass displays
    QString usu, pass, tipo;  // the boxes after the last Enter
    // Whether b_aceptar could be pressed; false without a database connection.
    bool acceptEnabled = false;
    // -1 means the queued answer never ran; otherwise a QDialog::DialogCode.
    int result = -1;
};

// Keeps the order of `names`, not any order of Central's, so each expected list must follow
// kChecked's order; e.g. a seller yields
// {"archivo","ventas","user","chgusu","changepass","mab","about"}.
QStringList usableOf(const Central &central, const QStringList &names)
{
    QStringList out;
    for (const QString &n : names)
        if (central.isUsable(n))
            out << n;
    return out;
}

// The menu items whose usability the tests compare; "mab" is in it, but the administrator's
// expected list lacks it.
const QStringList kChecked = {"archivo", "ventas", "listventa", "impFact", "merca", "seg", "informes", "user",
                              "chgusu", "changepass", "ingreso", "mab", "sistem", "prove", "mgcb", "about"};

}  // namespace

class LoginTest : public QObject {
    Q_OBJECT

    std::unique_ptr<qvn::test::Environment> env;
    // Holds the answers queued for windows and records every box shown, in order; tests count its
    // entries to prove nothing extra appeared.
    std::unique_ptr<Responder> responder;
    std::unique_ptr<Central> central;
    // Ids returned by addUser, compared with central->usuario_id after a login.
    int ana = 0, beto = 0, carla = 0;

    // Builds the environment first, then the users, then the main window, so Central starts
    // against a database that already holds them.
    void start(bool withDatabase = true)
    {
        env = std::make_unique<qvn::test::Environment>();
        if (withDatabase) {
            // The administrator is row 1, so the users below get ids 2 to 9 in the order added
            // (ana 2, carla 4, fede 7, gabi 8, hugo 9); moving a line here changes the ids
            // accepted_data expects.
            env->freshDatabase();
            ana = qvn::test::addUser("ana", "Secreto1", 2, QStringLiteral("Ana Pérez"));
            // The fifth argument is the active flag; "No" makes the login refuse with an error_box
            // and keep the boxes.
            beto = qvn::test::addUser("beto", "clave", 2, "Beto Inactivo", "No");
            carla = qvn::test::addUser("carla", "tres", 3, "Carla Tres");
            // The inactive flag as another tool may have written it.
            qvn::test::addUser("dani", "clave", 2, "Dani Inactivo", "no");
            // With "no" above, three spellings of the inactive flag, all refused alike; "SI" below
            // is accepted.
            qvn::test::addUser("eli", "clave", 2, "Eli Inactiva", "NO");
            qvn::test::addUser("fede", "clave", 2, "Fede Activo", "SI");
            // Profiles 0 and -1 exist to show that no profile outside the known ones opens the
            // administrator's menus.
            qvn::test::addUser("gabi", "cero", 0, "Gabi Cero");
            qvn::test::addUser("hugo", "menos", -1, "Hugo Menos");
        }
        responder = std::make_unique<Responder>();
        central = std::make_unique<Central>();
        // Drops whatever the main window showed while being built, so shown() counts only what a
        // test causes.
        responder->clear();
    }

    // Queues the answer to the next login window: types the name, Enter,
    // the password, Enter.
    void typeInto(const QString &user, const QString &password, Typed *out)
    {
        // `out` points at a Typed on the caller's stack; login and intervene keep it alive until
        // their trigger returns, which is when this answer runs.
        responder->then([user, password, out](QDialog &d) {
            d.show();
            d.activateWindow();
            // Key clicks only reach an active window; a failure only warns, and the comparisons
            // that follow then fail with the details.
            if (!QTest::qWaitForWindowActive(&d))
                qWarning("login window not active");
            auto *u = d.findChild<QLineEdit *>("t_usu");
            auto *p = d.findChild<QLineEdit *>("t_pass");
            auto *t = d.findChild<QLineEdit *>("t_tipo");
            u->setFocus();
            QTest::keyClicks(u, user);
            // Enter in the user box is what looks the user up, fills t_tipo and moves the focus
            // on, so both are read here, before the password is typed.
            QTest::keyClick(u, Qt::Key_Return);
            out->tipoAfterUser = t->text();
            out->passwordFocused = p->hasFocus();
            QTest::keyClicks(p, password);
            // displayText is the masked text; accepted expects one '*' per typed character, e.g.
            // "Secreto1" shows as eight asterisks.
            out->passwordShown = p->displayText();
            // Enter in the password box attempts the login; the boxes are read afterwards because
            // a refusal clears or keeps them.
            QTest::keyClick(p, Qt::Key_Return);
            out->usu = u->text();
            out->pass = p->text();
            out->tipo = t->text();
            out->acceptEnabled = d.findChild<QPushButton *>("b_aceptar")->isEnabled();
            out->result = d.result();
            // Returned as the window's outcome, Accepted or Rejected.
            return d.result();
        });
    }

    // The "chgusu" menu item opens the login window, which the queued answer then drives; the
    // returned Typed is filled by that answer.
    Typed login(const QString &user, const QString &password)
    {
        Typed typed;
        typeInto(user, password, &typed);
        central->menuItem("chgusu")->trigger();
        return typed;
    }

    // The "mab" menu item opens the intervention window (LoginCambio) in a seller's session; a
    // second trigger ends an intervention instead of opening it.
    Typed intervene(const QString &user, const QString &password)
    {
        Typed typed;
        typeInto(user, password, &typed);
        central->menuItem("mab")->trigger();
        return typed;
    }

    // Rows of one type in logs_vendedores: the tests expect a row of type 1 per accepted login and
    // type 8 per accepted intervention.
    static int logRows(int code)
    {
        return qvn::test::value("SELECT count(*) FROM logs_vendedores WHERE tipo = ?", {code}).toInt();
    }

private slots:
    // Resets in the reverse order of start, so the main window goes before the responder and the
    // environment it was built on.
    void cleanup()
    {
        central.reset();
        responder.reset();
        env.reset();
    }

    void accepted_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("loginName");
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("profileName");
        QTest::addColumn<QStringList>("usable");
        // The administrator gets every checked item except "mab", which is visible but disabled
        // for it.
        const QStringList admin = {"archivo", "ventas", "listventa", "impFact", "merca", "seg", "informes", "user",
                                   "chgusu", "changepass", "ingreso", "sistem", "prove", "mgcb", "about"};
        const QStringList seller = {"archivo", "ventas", "user", "chgusu", "changepass", "mab", "about"};
        QTest::newRow("administrator") << "admin" << "zirav" << "1" << "admin" << "1" << "Administrador"
                                       << "Administrador" << admin;
        // The name matches whatever its case, yet the session stores the login name as "admin".
        QTest::newRow("name in capitals") << "ADMIN" << "zirav" << "1" << "admin" << "1" << "Administrador"
                                          << "Administrador" << admin;
        QTest::newRow("seller") << "ana" << "Secreto1" << "2" << "ana" << "2" << QStringLiteral("Ana Pérez")
                                << "Usuario" << seller;
        QTest::newRow("active flag written SI") << "fede" << "clave" << "7" << "fede" << "2" << "Fede Activo"
                                                << "Usuario" << seller;
        // A profile that does not exist gets the seller's menus.
        QTest::newRow("profile 3") << "carla" << "tres" << "4" << "carla" << "3" << "Carla Tres" << ""
                                   << seller;
        // Nor does a profile of 0 or below open the administrator's menus.
        QTest::newRow("profile 0") << "gabi" << "cero" << "8" << "gabi" << "0" << "Gabi Cero" << "" << seller;
        QTest::newRow("profile -1") << "hugo" << "menos" << "9" << "hugo" << "-1" << "Hugo Menos" << "" << seller;
    }
    void accepted()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, id);
        QFETCH(QString, loginName);
        QFETCH(QString, profile);
        QFETCH(QString, fullName);
        QFETCH(QString, profileName);
        QFETCH(QStringList, usable);
        start();
        const Typed typed = login(user, password);

        // One entry: the login window, with no message box after it.
        QCOMPARE(responder->shown().size(), 1);   // the login window, no message
        QCOMPARE(typed.tipoAfterUser, profileName);
        QVERIFY(typed.passwordFocused);
        QCOMPARE(typed.passwordShown, QString(password.size(), QLatin1Char('*')));
        QCOMPARE(typed.result, int(QDialog::Accepted));

        QCOMPARE(central->usuario_id, id);
        QCOMPARE(central->usuario, loginName);
        QCOMPARE(central->perfil, profile);
        QCOMPARE(central->usu_nom, fullName);
        // usu_hs must be "hh:mm" text that round-trips through qvn::timeText, within two minutes
        // of now so a minute turning over mid-test does not fail it.
        QCOMPARE(central->usu_fe, QDate::currentDate());
        QCOMPARE(central->usu_hs, qvn::timeText(QTime::fromString(central->usu_hs, "hh:mm")));
        QVERIFY(qAbs(QTime::fromString(central->usu_hs, "hh:mm").secsTo(QTime::currentTime())) < 120);
        QCOMPARE(central->windowTitle(), kSpanishPrefix + fullName);
        QCOMPARE(usableOf(*central, kChecked), usable);
        // Hidden after every login.
        QVERIFY(!central->menuItem("carga_precio")->isVisible());
        QVERIFY(!central->menuItem("info_varios")->isVisible());

        // Exactly one row: the user's id, the day's start as the database writes it, the same
        // hh:mm as usu_hs, type 1 and an amount of 0.
        QCOMPARE(qvn::test::countRows("logs_vendedores"), 1);
        QSqlQuery q = qvn::Statement::run("SELECT vendedor_id, fecha, hora, tipo, monto FROM logs_vendedores");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), id);
        QCOMPARE(q.value(1).toString(), qvn::dbDayStart(central->usu_fe));
        QCOMPARE(q.value(2).toString(), central->usu_hs);
        QCOMPARE(q.value(3).toInt(), 1);
        QCOMPARE(q.value(4).toDouble(), 0.0);
    }

    // Refused logins: the message, what the boxes keep, and nothing else changes.
    void refused_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("boxesKept");
        const QString loginError = "Error en el Login a Sistema";
        const QString unknown = "ERROR, USUARIO INEXISTENTE";
        const QString wrong = "Usuario o pasword Incorrecto";
        // Empty boxes, quotes and a 600-character name all get the unknown-user message, and
        // nothing is logged.
        QTest::newRow("unknown user") << 1 << "nadie" << "zirav" << "msgbox" << loginError << unknown << false;
        QTest::newRow("empty boxes") << 1 << "" << "" << "msgbox" << loginError << unknown << false;
        QTest::newRow("quotes and SQL") << 1 << "x' OR '1'='1" << "x' OR '1'='1" << "msgbox" << loginError
                                        << unknown << false;
        QTest::newRow("very long name") << 1 << QString(600, QLatin1Char('a')) << "zirav" << "msgbox"
                                        << loginError << unknown << false;
        QTest::newRow("wrong password") << 1 << "admin" << "zirav1" << "msgbox" << loginError << wrong << false;
        // The name matches regardless of case but the password does not: "ZIRAV" is a wrong
        // password.
        QTest::newRow("password in capitals") << 1 << "admin" << "ZIRAV" << "msgbox" << loginError << wrong
                                              << false;
        QTest::newRow("empty password") << 1 << "ana" << "" << "msgbox" << loginError << wrong << false;
        // Only an inactive user gets an error_box instead of a msgbox, and keeps both boxes with
        // the type box showing "Usuario".
        QTest::newRow("inactive user") << 1 << "beto" << "clave" << "error_box" << "A T E N C I O N"
                                       << "Error, el usuario introducido no esta activado desde el Administrador."
                                       << true;
        QTest::newRow("inactive user, written no") << 1 << "dani" << "clave" << "error_box" << "A T E N C I O N"
                                                   << "Error, el usuario introducido no esta activado desde el "
                                                      "Administrador."
                                                   << true;
        QTest::newRow("inactive user, written NO") << 1 << "eli" << "clave" << "error_box" << "A T E N C I O N"
                                                   << "Error, el usuario introducido no esta activado desde el "
                                                      "Administrador."
                                                   << true;
        // With lang 2 the same refusals use English titles and texts.
        QTest::newRow("unknown user, English") << 2 << "nadie" << "x" << "msgbox" << "Error On Access"
                                               << "ERROR, USER DOSEN'T EXISTS" << false;
        QTest::newRow("wrong password, English") << 2 << "ana" << "x" << "msgbox" << "Error on System Loggin"
                                                 << "Incorrect User or Password. Try Again" << false;
        QTest::newRow("inactive user, English")
            << 2 << "beto" << "clave" << "error_box" << "A T T E N T I O N"
            << "Error, the selected user is inactive, configure the User in the User Administrator." << true;
    }
    void refused()
    {
        QFETCH(int, lang);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(bool, boxesKept);
        start();
        // The language must be set before the login window is built, as its messages follow it.
        central->lang = qint16(lang);
        const QString titleBefore = central->windowTitle();
        const Typed typed = login(user, password);

        // The login window once plus one message make the two entries: no other window or box
        // appeared.
        QCOMPARE(responder->shownOf("Login").size(), 1);
        const QList<Shown> messages = responder->shownOf(kind);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].title, title);
        QCOMPARE(messages[0].text, text);
        if (kind == "msgbox")
            QCOMPARE(messages[0].icon, qvn::MsgIcon::Critical);
        QCOMPARE(responder->shown().size(), 2);

        // Rejected here means the window stayed open for another try rather than closing.
        QCOMPARE(typed.result, int(QDialog::Rejected));   // still open for another try
        QCOMPARE(typed.usu, boxesKept ? user : QString());
        QCOMPARE(typed.pass, boxesKept ? password : QString());
        if (!boxesKept)
            QVERIFY(typed.tipo.isEmpty());
        else
            QCOMPARE(typed.tipo, QString("Usuario"));

        // A refusal changes no session field, title, menu or log.
        QVERIFY(central->usuario_id.isEmpty());
        QVERIFY(central->perfil.isEmpty());
        QVERIFY(central->usu_nom.isEmpty());
        QVERIFY(central->usu_hs.isEmpty());
        QCOMPARE(central->windowTitle(), titleBefore);
        // Before any login only "user" and "chgusu" can be used.
        QCOMPARE(usableOf(*central, kChecked), QStringList({"user", "chgusu"}));
        QCOMPARE(qvn::test::countRows("logs_vendedores"), 0);
    }

    void captionsByLanguage_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QStringList>("texts");   // Label1, Label3, Label4, Label5, Label8, b_aceptar, salir
        QTest::addColumn<QString>("prefix");
        QTest::newRow("Spanish") << 1
                                 << QStringList{"Acceso a Sistema", "Usuario: ", "Contraseña: ", "Tipo Usuario: ",
                                                "Ultima Actualizacion 01/08/2006", "Aceptar", "Salir"}
                                 << kSpanishPrefix;
        QTest::newRow("English") << 2
                                 << QStringList{"System Access", "Username: ", "Password: ", "User Type: ",
                                                "Last System Update 01/08/2006", "Continue", "Exit"}
                                 << kEnglishPrefix;
        // lang 0 matches neither language: its captions differ from the Spanish ones in spacing
        // and update text, and the title prefix is empty.
        QTest::newRow("none") << 0
                              << QStringList{"Acceso a Sistema ", "Usuario:", "Contraseña:", "Tipo Usuario:",
                                             "Ultima Actualizacion: 20/06/2007", "Aceptar", "Salir"}
                              << QString();
    }
    void captionsByLanguage()
    {
        QFETCH(int, lang);
        QFETCH(QStringList, texts);
        QFETCH(QString, prefix);
        start();
        central->lang = qint16(lang);
        {
            Login window(central.get());
            QCOMPARE(window.windowTitle(), QString("Loggin a Sistema. QVN Quorvane"));
            QStringList shown;
            for (const char *name : {"Label1", "Label3", "Label4", "Label5", "Label8"})
                shown << window.findChild<QLabel *>(name)->text();
            shown << window.b_aceptar->text() << window.salir->text();
            QCOMPARE(shown, texts);
            QCOMPARE(window.titlePrefix(), prefix);
        }
        // The prefix checked on the window must be the one a later login puts in the main title.
        login("ana", "Secreto1");
        QCOMPARE(central->windowTitle(), prefix + QStringLiteral("Ana Pérez"));
    }

    void withoutDatabaseNothingIsAccepted()
    {
        // No database: the user box keeps its text, the type box stays empty and Accept stays
        // disabled, so no session starts and no message is shown.
        start(false);
        QVERIFY(!central->CONECTED_BD);
        const Typed typed = login("admin", "zirav");
        QVERIFY(!typed.acceptEnabled);
        QVERIFY(typed.tipoAfterUser.isEmpty());
        QCOMPARE(typed.result, int(QDialog::Rejected));
        QCOMPARE(typed.usu, QString("admin"));
        QCOMPARE(responder->shown().size(), 1);   // the login window only
        QVERIFY(central->usuario_id.isEmpty());
        QCOMPARE(usableOf(*central, kChecked), QStringList({"user", "chgusu"}));
    }

    void shortcutOpensTheLogin()
    {
        start();
        // Ctrl+A reaches the main window only while it is active; the queued answer must be in
        // place before the key.
        central->show();
        central->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(central.get()));
        Typed typed;
        typeInto("admin", "zirav", &typed);
        QTest::keyClick(central.get(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(typed.result, int(QDialog::Accepted));
        QCOMPARE(central->windowTitle(), kSpanishPrefix + "Administrador");
        QCOMPARE(logRows(1), 1);
    }

    // After the administrator's session, a user whose profile does not exist
    // gets the seller's menus, not the administrator's.
    void unknownProfileAfterTheAdministratorGetsTheSellersMenus()
    {
        start();
        login("admin", "zirav");
        QVERIFY(central->isUsable("informes"));
        // The administrator's menus must not carry over: carla's unknown profile gets exactly the
        // seller's menus.
        login("carla", "tres");
        QCOMPARE(central->usuario_id, QString::number(carla));
        QCOMPARE(usableOf(*central, kChecked),
                 QStringList({"archivo", "ventas", "user", "chgusu", "changepass", "mab", "about"}));
    }

    void laterLoginReplacesUserAndMenus()
    {
        start();
        login("ana", "Secreto1");
        // The intervention enables "informes" in ana's session.
        intervene("admin", "zirav");
        QVERIFY(central->isUsable("informes"));
        // A new login replaces the session: the administrator's own session cannot use "mab".
        login("ADMIN", "zirav");
        QCOMPARE(central->usuario_id, QString("1"));
        QVERIFY(!central->isUsable("mab"));
        // Logging ana back in restores the seller's menus and drops the intervention.
        login("ana", "Secreto1");
        QCOMPARE(central->usuario_id, QString::number(ana));
        QCOMPARE(central->windowTitle(), kSpanishPrefix + QStringLiteral("Ana Pérez"));
        QVERIFY(!central->isUsable("informes"));
        QVERIFY(central->isUsable("mab"));
        // Three logins make three type-1 rows; the one intervention makes one type-8 row.
        QCOMPARE(logRows(1), 3);
        QCOMPARE(logRows(8), 1);
    }

    // Enter accepts only from the password box (or on a focused button).
    void enterInTheTypeBoxDoesNothing()
    {
        start();
        int result = -1;
        responder->then([&result](QDialog &d) {
            d.show();
            d.activateWindow();
            if (!QTest::qWaitForWindowActive(&d))
                qWarning("login window not active");
            // setText skips Enter in the user box, so the type box is never filled.
            d.findChild<QLineEdit *>("t_usu")->setText("admin");
            d.findChild<QLineEdit *>("t_pass")->setText("zirav");
            auto *tipo = d.findChild<QLineEdit *>("t_tipo");
            tipo->setFocus();
            // Enter in the type box must neither accept nor reject-and-close, and must log
            // nothing.
            QTest::keyClick(tipo, Qt::Key_Return);
            result = d.result();
            return d.result();
        });
        central->menuItem("chgusu")->trigger();
        QCOMPARE(result, int(QDialog::Rejected));
        QVERIFY(central->usuario_id.isEmpty());
        QCOMPARE(logRows(1), 0);
    }

    void jokePicture()
    {
        start();
        Login window(central.get());
        // A click on the picture shows one critical message titled "ATENCION"; only its case is
        // checked.
        QTest::mouseClick(window.Image1, Qt::LeftButton);
        const QList<Shown> shown = responder->shownOf("msgbox");
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title, QString("ATENCION"));
        QCOMPARE(shown[0].icon, qvn::MsgIcon::Critical);
        // Comparing the text with its own upper-case form checks that it is all capitals, whatever
        // it says.
        QCOMPARE(shown[0].text, shown[0].text.toUpper());
    }

    // The administrator intervention in a seller's session, on and off.
    void interventionOnAndOff()
    {
        start();
        login("ana", "Secreto1");
        const QString sellerTitle = central->windowTitle();
        // Cleared so only the intervention's windows and boxes are counted.
        responder->clear();

        // "Admin" in mixed case is accepted, like the login's name.
        const Typed typed = intervene("Admin", "zirav");
        QCOMPARE(responder->shownOf("LoginCambio").size(), 1);
        QCOMPARE(responder->shown().size(), 1);
        QCOMPARE(typed.tipoAfterUser, QString("Administrador"));
        QCOMPARE(typed.result, int(QDialog::Accepted));
        for (const char *name : {"informes", "merca", "sistem", "ingreso", "prove", "mgcb", "mab"})
            QVERIFY2(central->isUsable(name), name);
        // The session stays ana's: id, login name, profile and title do not change.
        QCOMPARE(central->usuario_id, QString::number(ana));
        QCOMPARE(central->usuario, QString("ana"));
        QCOMPARE(central->perfil, QString("2"));
        QCOMPARE(central->windowTitle(), sellerTitle);
        QCOMPARE(logRows(8), 1);
        // The intervention row carries the administrator's id 1, not ana's.
        QCOMPARE(qvn::test::value("SELECT vendedor_id FROM logs_vendedores WHERE tipo = 8").toInt(), 1);
        QCOMPARE(qvn::test::value("SELECT fecha FROM logs_vendedores WHERE tipo = 8").toString(),
                 qvn::dbDayStart(QDate::currentDate()));

        responder->clear();
        // A second trigger ends the intervention with an information box, no window and no new log
        // row.
        central->menuItem("mab")->trigger();
        const QList<Shown> shown = responder->shownOf("msgbox");
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title, QString("Modo Usuario"));
        QCOMPARE(shown[0].text, QStringLiteral("Se finalizo la intervención del Administrador"));
        QCOMPARE(shown[0].icon, qvn::MsgIcon::Information);
        QCOMPARE(usableOf(*central, kChecked),
                 QStringList({"archivo", "ventas", "user", "chgusu", "changepass", "mab", "about"}));
        QCOMPARE(logRows(8), 1);
    }

    void interventionRefused_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        const QString notAdmin =
            "Error, el usuario introducido no esta activado desde el Administrador o no posee permisos para "
            "ingresar.";
        QTest::newRow("seller") << "ana" << "Secreto1" << "error_box" << notAdmin;
        QTest::newRow("profile 3") << "carla" << "tres" << "error_box" << notAdmin;
        // jefa is added by interventionRefused itself; an inactive administrator is refused with
        // the same message as a non-administrator.
        QTest::newRow("inactive administrator") << "jefa" << "jefa1" << "error_box" << notAdmin;
        // Wrong passwords and unknown names get the login's own msgbox texts.
        QTest::newRow("wrong password") << "admin" << "nope" << "msgbox" << "Usuario o pasword Incorrecto";
        QTest::newRow("unknown user") << "nadie" << "zirav" << "msgbox" << "ERROR, USUARIO INEXISTENTE";
    }
    void interventionRefused()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, kind);
        QFETCH(QString, text);
        start();
        // Added after start, so the main window is built before this user exists.
        qvn::test::addUser("jefa", "jefa1", 1, "Jefa Inactiva", "No");
        login("ana", "Secreto1");
        const QStringList sellerMenus = usableOf(*central, kChecked);
        responder->clear();

        const Typed typed = intervene(user, password);
        const QList<Shown> shown = responder->shownOf(kind);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, text);
        QCOMPARE(typed.result, int(QDialog::Rejected));
        // As in the login window, an error_box keeps the name typed, a msgbox clears it.
        QCOMPARE(typed.usu, kind == "error_box" ? user : QString());
        QCOMPARE(usableOf(*central, kChecked), sellerMenus);
        QCOMPARE(logRows(8), 0);
        // A refused intervention leaves the seller's session, menus and log untouched.
        QCOMPARE(central->usuario_id, QString::number(ana));
    }

    void interventionWindowIsSpanishOnly()
    {
        start();
        // English is chosen, yet every caption checked is Spanish.
        central->lang = 2;
        LoginCambio window(central.get());
        QCOMPARE(window.windowTitle(), QString("Usuarios Administradores"));
        QCOMPARE(window.Label1->text(), QString("Habilitacion de Menues solo para Usuarios Administradores"));
        QCOMPARE(window.Label2->text(),
                 QStringLiteral("Ingrese un Usuario y Contraseña de Administrador, recuerde que todos los intentos "
                                "seran almacenados"));
        QCOMPARE(window.Label3->text(), QString("Usuario:"));
        QCOMPARE(window.Label4->text(), QStringLiteral("Contraseña:"));
        QCOMPARE(window.Label5->text(), QString("Tipo Usuario:"));
        QCOMPARE(window.b_aceptar->text(), QString("Aceptar"));
        QCOMPARE(window.salir->text(), QString("Salir"));
        QVERIFY(window.b_aceptar->isEnabled());
    }

    // The administrator sees the "mab" item but cannot use it, as the intervention only makes
    // sense in a seller's session.
    void administratorSessionOffersNoIntervention()
    {
        start();
        login("admin", "zirav");
        QVERIFY(central->menuItem("mab")->isVisible());
        QVERIFY(!central->isUsable("mab"));
        QVERIFY(!central->menuItem("mab")->isEnabled());
    }
};

// Runs each private slot in turn, with cleanup after every test function and every data row.
QTEST_MAIN(LoginTest)
#include "login_test.moc"
