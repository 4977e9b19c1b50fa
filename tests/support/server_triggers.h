#pragma once
// Tests make a write fail on purpose with a trigger written for SQLite:
//   CREATE TRIGGER name BEFORE|AFTER INSERT|UPDATE|DELETE ON table
//     [FOR EACH ROW] [WHEN condition] BEGIN SELECT RAISE(ABORT, 'why'); END
// (or RAISE(IGNORE), which skips the row). On the test server the same
// trigger is a PL/pgSQL function and a row trigger calling it.
#include <QString>
#include <QStringList>
#include <optional>

namespace qvn::test {

// The server's statements for such a trigger; nothing when the text is not
// one (it is then run as it is).
std::optional<QStringList> serverTrigger(const QString &sqliteTrigger);

}  // namespace qvn::test
