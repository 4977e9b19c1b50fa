#pragma once
// The start-up the tests of the archive report windows share: a fresh
// database holding the closed week of archive_sales.h, the message-box
// responder, and the window under test opened in a language.
//
//   ArchiveWindow<Informe_Empleados> m;
//   void initTestCase() { ArchiveWindow<Informe_Empleados>::useErrorBox(); }
//   void init() { m.start(); }        // Spanish
//   void cleanup() { m.stop(); }
//   m.open(2);                        // again, in English
#include <memory>

#include "db/errors.h"
#include "data/session.h"
#include "widgets/error_box.h"
#include "support/archive_sales.h"
#include "support/fixture.h"
#include "support/responder.h"

namespace qvn::test {

template <class Window>
struct ArchiveWindow {
    std::unique_ptr<Environment> env;
    std::unique_ptr<Responder> responder;
    std::unique_ptr<Window> window;
    ArchiveShop shop;

    // Errors go to the error dialog, which the responder records.
    static void useErrorBox()
    {
        qvn::setErrorReporter([](const QString &m) { error_box::mostrar(m); });
    }

    void start(qint16 lang = 1)
    {
        env = std::make_unique<Environment>();
        env->freshDatabase();
        responder = std::make_unique<Responder>();
        shop = addArchiveShop();
        open(lang);
    }

    // Opens the window anew (its load runs again) in the language given.
    void open(qint16 lang)
    {
        window.reset();
        qvn::session().lang = lang;
        window = std::make_unique<Window>();
        window->show();
    }

    void stop()
    {
        window.reset();
        responder.reset();
        env.reset();
    }
};

}  // namespace qvn::test
