#pragma once
// The set-up shared by the tests of stored tickets and their windows: a
// fresh database holding addGroceryShop's shop, the message boxes answered
// by a Responder, and failures shown in the error box as the program shows
// them.
#include <memory>

#include "db/errors.h"
#include "support/fixture.h"
#include "support/responder.h"
#include "support/ticket_rows.h"
#include "widgets/error_box.h"

namespace qvn::test {

struct GroceryShopRun {
    std::unique_ptr<Environment> env;
    std::unique_ptr<Responder> responder;

    // A fresh run (a run still going ends first); returns the seller's
    // number (ana's).
    int start()
    {
        end();
        qvn::setErrorReporter([](const QString &m) { error_box::mostrar(m); });
        env = std::make_unique<Environment>();
        env->freshDatabase();
        responder = std::make_unique<Responder>();
        return addGroceryShop();
    }
    void end()
    {
        responder.reset();
        env.reset();
    }
};

}  // namespace qvn::test
