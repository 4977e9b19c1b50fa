#pragma once
// Opening a window from the main window's menu in tests: a main window with
// every item of the administrator's profile, the item triggered, and the
// modal windows it showed as the responder answered them (closed at once).
#include <QList>
#include <QString>

#include "support/responder.h"

namespace qvn::test {

QList<Shown> shownByMenuItem(Responder &responder, const QString &item);

}  // namespace qvn::test
