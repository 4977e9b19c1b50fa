// The older login, the reports access dialog and the splash window.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "platform/registry.h"
#include "shell/Acceso_Consultas.h"
#include "shell/Central.h"
#include "shell/Facceso.h"
#include "shell/inicio.h"
#include "support/fixture.h"
#include "support/responder.h"

using qvn::test::Shown;

// Each test gets its own environment, responder and main window from init and loses them in
// cleanup, so no row sees another's users, settings or shown messages.
class DormantWindowsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<qvn::test::Environment> env;
    std::unique_ptr<qvn::test::Responder> responder;
    std::unique_ptr<Central> central;
    // The id returned when "ana" is added; the successful login must copy it into the main
    // window's usuario_id.
    int ana = 0;

    // The dialogs act on Return, so each entry is typed and then confirmed the way a user would.
    static void enter(QLineEdit *box, const QString &text)
    {
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

private slots:
    // The database is made fresh before the users are added, and the responder is made before the
    // main window, so it is in place for anything shown from then on.
    void init()
    {
        env = std::make_unique<qvn::test::Environment>();
        env->freshDatabase();
        // The "ana" user has profile 2 and a full name; "beto" is added with a fifth argument
        // "No", and the "inactive" row expects him to be refused.
        ana = qvn::test::addUser("ana", "Secreto1", 2, QStringLiteral("Ana Pérez"));
        qvn::test::addUser("beto", "clave", 2, "Beto Inactivo", "No");
        responder = std::make_unique<qvn::test::Responder>();
        central = std::make_unique<Central>();
    }
    // Objects are released in reverse order of creation: the main window first, then the
    // responder, then the environment it used.
    void cleanup()
    {
        central.reset();
        responder.reset();
        env.reset();
    }

    void olderLoginAccepts()
    {
        Facceso window(central.get());
        QCOMPARE(window.windowTitle(), QString("Login a Sistema"));
        // The name is typed as "ANA" but the main window ends up with "ana", so the lookup ignores
        // case and the stored name is what is kept.
        enter(window.tusuario, "ANA");
        enter(window.tpasword, "Secreto1");
        // Eight typed characters show as eight asterisks, so the password box hides its text.
        QCOMPARE(window.tpasword->displayText(), QString("********"));
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QVERIFY(responder->shown().isEmpty());
        QCOMPARE(central->usuario_id, QString::number(ana));
        QCOMPARE(central->usuario, QString("ana"));
        QCOMPARE(central->perfil, QString("2"));
        QCOMPARE(central->usu_nom, QStringLiteral("Ana Pérez"));
        QVERIFY(central->usu_hs.isEmpty());
        QVERIFY(central->usu_fe.isNull());
        QCOMPARE(central->windowTitle(), QStringLiteral("Sistema Integral Brunavel  - Usuario: Ana Pérez"));
        QVERIFY(central->isUsable("mab"));
        // A successful login through this window writes no row to logs_vendedores.
        QCOMPARE(qvn::test::countRows("logs_vendedores"), 0);
    }

    void olderLoginRefuses_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("boxesKept");
        QTest::newRow("unknown") << "nadie" << "x" << "msgbox" << "ERROR USUARIO INEXISTENTE" << false;
        // A name full of quotes must be treated as an unknown user, like "nadie", and not let the
        // login through.
        QTest::newRow("quotes") << "' OR ''='" << "x" << "msgbox" << "ERROR USUARIO INEXISTENTE" << false;
        // The password differs from "Secreto1" only in case, so the comparison is case sensitive.
        QTest::newRow("wrong password") << "ana" << "secreto1" << "msgbox" << "Usuario o pasword Incorrecto"
                                        << false;
        // Only the inactive user's refusal comes as an error box and keeps both typed values; the
        // other refusals clear the boxes.
        QTest::newRow("inactive") << "beto" << "clave" << "error_box"
                                  << "Error, el usuario introducido no esta activado desde el Administrador."
                                  << true;
    }
    void olderLoginRefuses()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(bool, boxesKept);
        Facceso window(central.get());
        enter(window.tusuario, user);
        enter(window.tpasword, password);
        QCOMPARE(responder->shown().size(), 1);
        const Shown shown = responder->shown().first();
        QCOMPARE(shown.kind, kind);
        QCOMPARE(shown.text, text);
        // Only message boxes are checked for title and icon; an error box is compared by its text
        // alone.
        if (kind == "msgbox") {
            QCOMPARE(shown.title, QString("Error en el Login a Sistema"));
            QCOMPARE(shown.icon, qvn::MsgIcon::Critical);
        }
        QCOMPARE(window.tusuario->text(), boxesKept ? user : QString());
        QCOMPARE(window.tpasword->text(), boxesKept ? password : QString());
        QVERIFY(central->usuario_id.isEmpty());
        // After a refusal nobody is logged in and the title stays the design-time one.
        QCOMPARE(central->windowTitle(), Central::windowTitleDesign());
    }

    // With no own code set, 480915 opens any option; once an own code is stored, only that code
    // works and 480915 is refused, as the last row checks.
    void accessCode_data()
    {
        QTest::addColumn<QString>("setting");   // "" = not set
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("window");    // "" = refused
        QTest::newRow("default code, reports") << "" << "480915" << "op1" << "Reportes";
        QTest::newRow("default code, intake") << "" << "480915" << "op2" << "Ingreso_Merca";
        QTest::newRow("default code, products") << "" << "480915" << "op3" << "Agregar_Productos";
        QTest::newRow("default code, totals") << "" << "480915" << "op4" << "Totalizadoras_Grilla";
        QTest::newRow("default code, configuration") << "" << "480915" << "op5" << "Configurator";
        QTest::newRow("wrong code") << "" << "480916" << "op1" << "";
        QTest::newRow("empty") << "" << "" << "op1" << "";
        QTest::newRow("own code") << "7391" << "7391" << "op4" << "Totalizadoras_Grilla";
        QTest::newRow("default after own code") << "7391" << "480915" << "op1" << "";
    }
    void accessCode()
    {
        QFETCH(QString, setting);
        QFETCH(QString, typed);
        QFETCH(QString, option);
        QFETCH(QString, window);
        // An empty setting column means the key is never written, so the default code applies.
        if (!setting.isEmpty())
            QVERIFY(qvn::registry::writeString(QString::fromLatin1(qvn::kSettingsKey), "ReportsAccessCode", setting));
        central->usu_nom = "Ana";
        Acceso_Consultas dialog(central.get());
        // The first option is selected when the dialog opens, before any click.
        QVERIFY(dialog.op1->isChecked());
        QSignalSpy requested(&dialog, &Acceso_Consultas::windowRequested);
        // Each option is found by its object name, op1 to op5, which is what the data rows give.
        QTest::mouseClick(dialog.findChild<QRadioButton *>(option), Qt::LeftButton);
        enter(dialog.tclave, typed);
        if (window.isEmpty()) {
            QCOMPARE(responder->shown().size(), 1);
            const Shown shown = responder->shown().first();
            // The refusal's title carries the usu_nom set above, so "Ana" comes from the main
            // window and not from a login.
            QCOMPARE(shown.title, QString("Atencion: Ana"));
            QCOMPARE(shown.text, QString("Usted esta intentando Acceder a informes y No esta Autorizado."));
            QCOMPARE(shown.icon, qvn::MsgIcon::Critical);
            QVERIFY(dialog.tclave->text().isEmpty());
            QCOMPARE(requested.size(), 0);
        } else {
            QVERIFY(responder->shown().isEmpty());
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(requested.size(), 1);
            // On success the only signal argument is the name of the window to open, such as
            // "Reportes" for op1.
            QCOMPARE(requested[0][0].toString(), window);
        }
    }

    void accessCodeBoxTakesEightCharacters()
    {
        Acceso_Consultas dialog(central.get());
        // Ten digits are typed but only the first eight stay, and they show as eight asterisks.
        QTest::keyClicks(dialog.tclave, "1234567890");
        QCOMPARE(dialog.tclave->text(), QString("12345678"));
        QCOMPARE(dialog.tclave->displayText(), QString("********"));
    }

    void splashShowsTheMainWindow_data()
    {
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<bool>("shows");
        // These six widgets open the main window when clicked; Label2 and lblVersion do not.
        for (const char *name : {"Frame1", "Image1", "Image2", "imgLogo", "lblCompanyProduct", "lblPlatform"})
            QTest::newRow(name) << name << true;
        QTest::newRow("Label2") << "Label2" << false;
        QTest::newRow("lblVersion") << "lblVersion" << false;
    }
    void splashShowsTheMainWindow()
    {
        QFETCH(QString, clicked);
        QFETCH(bool, shows);
        // A QPointer notices when the splash is deleted; a second call to instance() must return
        // the same object.
        QPointer<inicio> splash = inicio::instance();
        QCOMPARE(inicio::instance(), splash.data());
        splash->show();
        QVERIFY(!central->isVisible());
        auto *target = splash->findChild<QWidget *>(clicked);
        QVERIFY(target);
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(central->isVisible(), shows);
        QCOMPARE(splash->isVisible(), !shows);
        if (shows) {
            // The splash is removed through deferred deletion, so pending deletions are run before
            // checking that the pointer has gone null.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(splash.isNull());   // destroyed once closed
        } else {
            // When the click did nothing, the splash is deleted by hand so it does not outlive the
            // row.
            delete splash.data();
        }
    }
};

QTEST_MAIN(DormantWindowsTest)
#include "dormant_windows_test.moc"
