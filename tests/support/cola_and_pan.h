#pragma once
// The till of the tests that take its server away: a fresh session with Ana
// Perez (user 1) selling in Spanish at the sale window's presets, and two
// drinks, one at a whole price and one at a broken one.
#include "data/session.h"
#include "db/errors.h"
#include "support/fixture.h"

namespace qvn::test {

inline constexpr qint64 kCola = 7790001;   // 10, stock 50
inline constexpr qint64 kPan = 7790002;    // 1,99, stock 20

// Both the interface and the failures the data code words in `lang`.
inline void setTillLanguage(int lang)
{
    qvn::session().lang = qint16(lang);
    qvn::setFailureLanguage(qint16(lang));
}

// Logs Ana in and adds Cola and Pan to the open database.
inline void startColaAndPanTill()
{
    qvn::SessionState &s = qvn::session();
    s = qvn::SessionState();
    s.cant_por = 5;
    s.usuario_id = QStringLiteral("1");
    s.usu_nom = QStringLiteral("Ana Perez");
    setTillLanguage(1);
    const int drinks = addCategory(QStringLiteral("Bebidas"), 0);
    addProduct(kCola, QStringLiteral("Cola"), 10, drinks, 50, 6);
    addProduct(kPan, QStringLiteral("Pan"), 1.99, drinks, 20, 0.8);
}

}  // namespace qvn::test
