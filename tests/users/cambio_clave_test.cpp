// The password change driven by its keys: the checks of the current and the
// new password, the Enter chain, Esc, and the stored hash.
#include <QLabel>
#include <QSqlQuery>
#include <memory>

#include "data/Funciones.h"
#include "db/errors.h"
#include "db/password.h"
#include "widgets/error_box.h"
#include "support/fixture.h"
#include "support/triggers.h"
#include "user_windows.h"
#include "users/cambio_clave.h"

using namespace qvn::test;

namespace {

// Returns the "contraseña" column of the Usuarios row for one login exactly as stored, so tests
// can compare it before and after or pass it to qvn::verifyPassword.
QString hashOf(const QString &login)
{
    return value("SELECT \"contraseña\" FROM Usuarios WHERE usuario = ?", {login}).toString();
}

}  // namespace

// Qt Test runs each private slot as a test function, calling init before it and cleanup after it;
// a slot ending in _data supplies the rows that QFETCH reads in the slot of the same name without
// the suffix.
class CambioClaveTest : public QObject, public UserWindowTest<> {
    Q_OBJECT

    // Runs the window as the menu does, typing into it.
    PasswordChange run(const QString &old, const QString &first, const QString &second)
    {
        // The callback queued on responder types the three passwords and fills change while
        // runModal runs the window, so change is declared before the window and read only after
        // runModal returns.
        PasswordChange change;
        responder->then(typePasswords(old, first, second, &change));
        cambio_clave window;
        qvn::runModal(window);
        return change;
    }

private slots:
    // Every test starts from fresh state, with user "ana" holding the password "Vieja1", and makes
    // her the session user so the window shows "Ana Paz" as the name.
    void init()
    {
        start();
        addUser("ana", "Vieja1", 2, "Ana Paz");
        qvn::session().usuario = "ana";
        qvn::session().usu_nom = "Ana Paz";
    }

    void cleanup() { stop(); }

    // lang 1 gives the Spanish messages and lang 2 the English ones; five characters is the
    // shortest length accepted, because the refused rows turn "abcd" away with "mayor que 4
    // caracteres".
    void changesThePasswordAndCloses_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("five characters") << 1 << "abcde" << "Contraseña Cambiada Exitosamente." << "Clave Cambiada";
        QTest::newRow("quote and blanks") << 1 << "it's 'x' ñ" << "Contraseña Cambiada Exitosamente."
                                          << "Clave Cambiada";
        QTest::newRow("English") << 2 << "Nueva-clave" << "Password Changed Successful." << "Operation Complete";
    }
    void changesThePasswordAndCloses()
    {
        QFETCH(int, lang);
        QFETCH(QString, newPassword);
        QFETCH(QString, text);
        QFETCH(QString, title);
        // The language is set before the window is built because the captions and messages follow
        // the session language.
        qvn::session().lang = qint16(lang);
        PasswordChange change;
        responder->then([&](QDialog &d) {
            // Typed through the boxes (the test keyboard types ASCII only).
            d.show();
            auto *w = qobject_cast<cambio_clave *>(&d);
            // Only the old password is typed with keys, since it is ASCII.
            QTest::keyClicks(w->tpass, "Vieja1");
            w->tpass1->setText(newPassword);
            w->tpass2->setText(newPassword);
            QTest::mouseClick(w->bok, Qt::LeftButton);
            change.result = d.result();
            return change.result;
        });
        cambio_clave window;
        qvn::runModal(window);
        // A valid change accepts the dialog and shows one Information message whose text and title
        // follow the language.
        QCOMPARE(change.result, int(QDialog::Accepted));
        QCOMPARE(responder->shownOf("msgbox").size(), 1);
        QCOMPARE(responder->shown().last().text, text);
        QCOMPARE(responder->shown().last().title, title);
        QCOMPARE(responder->shown().last().icon, qvn::MsgIcon::Information);
        // The new password verifies against the new hash, the old one no longer does, the plain
        // text never appears inside the hash, and admin's "zirav" still verifies.
        QVERIFY(qvn::verifyPassword(hashOf("ana"), newPassword));
        QVERIFY(!qvn::verifyPassword(hashOf("ana"), "Vieja1"));
        QVERIFY(!hashOf("ana").contains(newPassword));
        QVERIFY(qvn::verifyPassword(hashOf("admin"), "zirav"));   // nobody else changes
    }

    // Bad input: the message, what the boxes keep, nothing stored, the window stays.
    void refused_data()
    {
        // boxesAfter holds the texts of tpass, tpass1 and tpass2 after a refusal: a rejected new
        // password clears the two new boxes and keeps the old one, while a wrong old password
        // clears only tpass.
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("boxesAfter");
        const QString shortEs = "Contraseña Nueva Erronea. Debe ser mayor que 4 caracteres.";
        const QString wrongEs = "Contraseña Erronea. Vuelva a Escribirla";
        const QString titleEs = "Error en al cambiar Clave de Usuario";
        QTest::newRow("four characters") << 1 << "Vieja1" << "abcd" << "abcd" << shortEs << titleEs
                                         << QStringList{"Vieja1", "", ""};
        // The two new boxes are compared case-sensitively, so "Nueva1" against "nueva1" is
        // refused, and with the same message as a password that is too short, just as an empty
        // second box is.
        QTest::newRow("differ in letter case") << 1 << "Vieja1" << "Nueva1" << "nueva1" << shortEs << titleEs
                                               << QStringList{"Vieja1", "", ""};
        QTest::newRow("second empty") << 1 << "Vieja1" << "Nueva1" << "" << shortEs << titleEs
                                      << QStringList{"Vieja1", "", ""};
        QTest::newRow("wrong old password") << 1 << "vieja1" << "Nueva1" << "Nueva1" << wrongEs << titleEs
                                            << QStringList{"", "Nueva1", "Nueva1"};
        QTest::newRow("empty old password") << 1 << "" << "Nueva1" << "Nueva1" << wrongEs << titleEs
                                            << QStringList{"", "Nueva1", "Nueva1"};
        QTest::newRow("wrong old, English") << 2 << "x" << "Nueva1" << "Nueva1" << "Error on Password. Try Again."
                                            << "Error on the new Password" << QStringList{"", "Nueva1", "Nueva1"};
        QTest::newRow("short, English") << 2 << "Vieja1" << "abc" << "abc"
                                        << "The selected password is wrong. It must be greater than 4 characters"
                                        << "Error on the new Password" << QStringList{"Vieja1", "", ""};
    }
    // Each refusal shows exactly one Critical message, the dialog ends Rejected, and the stored
    // hash stays byte for byte as it was before.
    void refused()
    {
        QFETCH(int, lang);
        QFETCH(QString, old);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(QStringList, boxesAfter);
        qvn::session().lang = qint16(lang);
        const QString before = hashOf("ana");
        const PasswordChange change = run(old, first, second);
        // The boxes are filled through the Enter chain, so focus must end on the OK button and no
        // Enter may press it on its own.
        QVERIFY(change.okFocusedAfterEnters);   // Enter alone never pressed "Aceptar"
        QCOMPARE(change.result, int(QDialog::Rejected));
        QCOMPARE(responder->shownOf("msgbox").size(), 1);
        const Shown shown = responder->shownOf("msgbox").first();
        QCOMPARE(shown.text, text);
        QCOMPARE(shown.title, title);
        QCOMPARE(shown.icon, qvn::MsgIcon::Critical);
        QCOMPARE((QStringList{change.tpass, change.tpass1, change.tpass2}), boxesAfter);
        QCOMPARE(hashOf("ana"), before);
    }

    // With valid input the chain reaches "Aceptar", a further Enter accepts the dialog, and the
    // user's name is taken from session().usu_nom.
    void theEnterChainStopsOnAcceptThenASecondEnterPressesIt()
    {
        const PasswordChange change = run("Vieja1", "Nueva1", "Nueva1");
        QCOMPARE(change.nameShown, QStringLiteral("Ana Paz"));
        QVERIFY(change.okFocusedAfterEnters);
        QCOMPARE(change.result, int(QDialog::Accepted));
        QVERIFY(qvn::verifyPassword(hashOf("ana"), "Nueva1"));
    }

    // Return in tpass moves on, and Escape in tpass1 rejects the dialog before any new password is
    // stored.
    void escapeCancels()
    {
        const QString before = hashOf("ana");
        int result = -1;
        responder->then([&](QDialog &d) {
            d.show();
            auto *w = qobject_cast<cambio_clave *>(&d);
            QTest::keyClicks(w->tpass, "Vieja1");
            QTest::keyClick(w->tpass, Qt::Key_Return);
            QTest::keyClicks(w->tpass1, "Nueva1");
            QTest::keyClick(w->tpass1, Qt::Key_Escape);
            result = d.result();
            return result;
        });
        cambio_clave window;
        qvn::runModal(window);
        QCOMPARE(result, int(QDialog::Rejected));
        // After runModal the window is either hidden or left with the Rejected result.
        QVERIFY(!window.isVisible() || window.result() == QDialog::Rejected);
        // Only one entry is recorded, so Escape produces no message box.
        QCOMPARE(responder->shown().size(), 1);
        QCOMPARE(hashOf("ana"), before);
    }

    // Captions are set when the window is built: lang 2 gives English, lang 0 also gives "Ok", and
    // lang 1 gives the Spanish captions; the window has no frame and the old password is masked.
    void windowHasNoFrameAndCaptionsByLanguage()
    {
        qvn::session().lang = 2;
        cambio_clave window;
        QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(window.lusuario[1]->text(), QStringLiteral("UserName: "));
        QCOMPARE(window.lusuario[0]->text(), QStringLiteral("Old Password: "));
        QCOMPARE(window.lpasword->text(), QStringLiteral("New Password: "));
        QCOMPARE(window.Label1->text(), QStringLiteral("Retype Password: "));
        QCOMPARE(window.bok->text(), QStringLiteral("Ok"));
        QCOMPARE(window.Btn->text(), QStringLiteral("Cancel"));
        QCOMPARE(window.tpass->echoMode(), QLineEdit::Password);
        qvn::session().lang = 0;
        cambio_clave other;
        QCOMPARE(other.bok->text(), QStringLiteral("Ok"));
        qvn::session().lang = 1;
        cambio_clave spanish;
        QCOMPARE(spanish.Label1->text(), QStringLiteral("Repetir Clave"));
        QCOMPARE(spanish.bok->text(), QStringLiteral("Aceptar"));
    }

    // A user deleted while the window was open: no success, the error shown.
    void aUserDeletedMeanwhileIsAFailure()
    {
        // A trigger that ignores every update on Usuarios makes the write change no row, and the
        // window treats that as a failure: it shows error_box and no success message, the dialog
        // ends Rejected, and "Vieja1" still verifies.
        PasswordChange change;
        responder->then([&](QDialog &d) {
            d.show();
            auto *w = qobject_cast<cambio_clave *>(&d);
            QTest::keyClicks(w->tpass, "Vieja1");
            QTest::keyClicks(w->tpass1, "Nueva1");
            QTest::keyClicks(w->tpass2, "Nueva1");
            // The old password is checked first; the row goes away just before the write.
            execTrigger("CREATE TRIGGER gone BEFORE UPDATE ON Usuarios BEGIN SELECT RAISE(IGNORE); END");
            QTest::mouseClick(w->bok, Qt::LeftButton);
            change.result = d.result();
            return change.result;
        });
        cambio_clave window;
        qvn::runModal(window);
        QCOMPARE(change.result, int(QDialog::Rejected));
        QCOMPARE(responder->shownOf("msgbox").size(), 0);
        QCOMPARE(responder->shownOf("error_box").size(), 1);
        QVERIFY(qvn::verifyPassword(hashOf("ana"), "Vieja1"));
    }
};

// QTEST_MAIN supplies main() for the test class, and the .moc include is needed because the class
// declares Q_OBJECT inside this .cpp file.
QTEST_MAIN(CambioClaveTest)
#include "cambio_clave_test.moc"
