#pragma once
// Shared steps of the user and configuration window tests: a fresh start
// for each test, logging in through the real login window, and typing into
// the password change.
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "db/errors.h"
#include "data/session.h"
#include "shell/Central.h"
#include "widgets/error_box.h"
#include "support/fixture.h"
#include "support/responder.h"

namespace qvn::test {

// What each test of a user window starts from: a fresh database, a new
// session in Spanish, the message responder, failures shown in the error
// dialog; and the window under test, opened by open().
template <typename Window = QDialog>
class UserWindowTest {
protected:
    std::unique_ptr<Environment> env;
    std::unique_ptr<Responder> responder;
    std::unique_ptr<Window> window;

    void start()
    {
        qvn::setErrorReporter([](const QString &m) { error_box::mostrar(m); });
        env = std::make_unique<Environment>();
        env->freshDatabase();
        responder = std::make_unique<Responder>();
        qvn::session() = qvn::SessionState();
        qvn::session().lang = 1;
    }

    void stop()
    {
        window.reset();
        responder.reset();
        env.reset();
    }

    template <typename... Args>
    void open(Args &&...args)
    {
        window = std::make_unique<Window>(std::forward<Args>(args)...);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
};

// Logs in through the "chgusu" menu item: the name, Enter, the password, Enter.
// Returns the login window's result.
inline int loginThroughMenu(Responder &responder, Central &central, const QString &user, const QString &password)
{
    int result = -1;
    responder.then([&](QDialog &d) {
        d.show();
        d.activateWindow();
        if (!QTest::qWaitForWindowActive(&d))
            qWarning("window not active");
        auto *u = d.findChild<QLineEdit *>("t_usu");
        auto *p = d.findChild<QLineEdit *>("t_pass");
        u->setFocus();
        QTest::keyClicks(u, user);
        QTest::keyClick(u, Qt::Key_Return);
        QTest::keyClicks(p, password);
        QTest::keyClick(p, Qt::Key_Return);
        result = d.result();
        return result;
    });
    central.menuItem("chgusu")->trigger();
    return result;
}

// What the password change showed when it was driven by keys.
struct PasswordChange {
    QString nameShown;
    bool okFocusedAfterEnters = false;
    int result = -1;
    QString tpass, tpass1, tpass2;   // the boxes when the window ended
};

// Answers the next window (the password change): types the three boxes with
// Enter after each, then Enter once more on "Aceptar".
inline Responder::Handler typePasswords(const QString &old, const QString &first, const QString &second,
                                        PasswordChange *out)
{
    return [=](QDialog &d) {
        d.show();
        d.activateWindow();
        if (!QTest::qWaitForWindowActive(&d))
            qWarning("window not active");
        auto *tpass = d.findChild<QLineEdit *>("tpass");
        auto *tpass1 = d.findChild<QLineEdit *>("tpass1");
        auto *tpass2 = d.findChild<QLineEdit *>("tpass2");
        auto *bok = d.findChild<QPushButton *>("bok");
        out->nameShown = d.findChild<QLabel *>("lusuario2")->text();
        tpass->setFocus();
        QTest::keyClicks(tpass, old);
        QTest::keyClick(tpass, Qt::Key_Return);
        QTest::keyClicks(tpass1, first);
        QTest::keyClick(tpass1, Qt::Key_Return);
        QTest::keyClicks(tpass2, second);
        QTest::keyClick(tpass2, Qt::Key_Return);
        out->okFocusedAfterEnters = bok->hasFocus() && d.isVisible();
        QTest::keyClick(bok, Qt::Key_Return);
        out->tpass = tpass->text();
        out->tpass1 = tpass1->text();
        out->tpass2 = tpass2->text();
        out->result = d.result();
        return out->result;
    };
}

}  // namespace qvn::test
