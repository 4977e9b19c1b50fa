#pragma once
// What the tests of the program's windows share: each test starts on a fresh
// database, with every dialog answered by the responder, failures shown in
// the error dialog and the session of a fresh login in the given language.
#include <QMdiArea>
#include <QObject>
#include <QStringList>

#include "db/errors.h"
#include "data/session.h"
#include "widgets/error_box.h"
#include "support/fixture.h"
#include "support/responder.h"

namespace qvn::test {

class WindowTest : public QObject {
protected:
    Environment *env = nullptr;
    Responder *responder = nullptr;
    QMdiArea *area = nullptr;   // a workspace, when the test shows one

    // For init(): a fresh database and session.
    void start(qint16 lang)
    {
        env = new Environment;
        env->freshDatabase();
        responder = new Responder;
        qvn::session() = qvn::SessionState();
        qvn::session().lang = lang;
        qvn::setErrorReporter([](const QString &m) { error_box::mostrar(m); });
    }
    // For cleanup().
    void finish()
    {
        delete area;
        area = nullptr;
        qvn::setErrorReporter({});
        delete responder;
        responder = nullptr;
        delete env;
        env = nullptr;
    }

    // The texts of the dialogs of one kind ("msgbox", "error_box") shown so far.
    QStringList shownTexts(const QString &kind) const
    {
        QStringList out;
        for (const Shown &s : responder->shownOf(kind))
            out << s.text;
        return out;
    }
};

}  // namespace qvn::test
