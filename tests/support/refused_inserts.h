#pragma once
// A table that refuses every insert (or those a condition picks) from now
// on, with a message, as a full disk or a broken database would: the way to
// prove that a failed write changes nothing, on the file and on a server.
#include <QString>

#include "support/fixture.h"

namespace qvn::test {

// `name` names the trigger; `when` is an optional condition on NEW, in the
// SQL both engines read (NEW.id = '3').
inline void refuseInserts(const QString &table, const QString &name, const QString &message,
                          const QString &when = QString())
{
    QString quoted = message;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    if (!onTestServer()) {
        exec(QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 %3BEGIN SELECT RAISE(ABORT, '%4'); END")
                 .arg(name, table, when.isEmpty() ? QString() : QStringLiteral("WHEN %1 ").arg(when), quoted));
        return;
    }
    exec(QStringLiteral("CREATE FUNCTION %1_refuses() RETURNS trigger LANGUAGE plpgsql AS "
                        "$refused$ BEGIN RAISE EXCEPTION '%2'; END $refused$")
             .arg(name, quoted));
    exec(QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 FOR EACH ROW %3EXECUTE FUNCTION %1_refuses()")
             .arg(name, table, when.isEmpty() ? QString() : QStringLiteral("WHEN (%1) ").arg(when)));
}

}  // namespace qvn::test
