/*
 * Turns one SQLite test trigger whose body is a single SELECT RAISE into two server statements: a
 * PL/pgSQL function, and a row trigger that calls it. The text must match one anchored pattern;
 * any other shape gives nothing, and the caller then runs it unchanged.
 */
#include "support/server_triggers.h"

#include <QRegularExpression>

namespace qvn::test {

std::optional<QStringList> serverTrigger(const QString &sqliteTrigger)
{
    // Captures: 1 name, 2 timing, 3 event, 4 table, 5 optional WHEN condition, 6 the ABORT message
    // with its doubled quotes kept, 7 IGNORE.
    static const QRegularExpression shape(
        QStringLiteral(R"(^\s*CREATE\s+TRIGGER\s+(\w+)\s+(BEFORE|AFTER)\s+(INSERT|UPDATE|DELETE)\s+ON\s+(\w+)\s+)"
                       R"((?:FOR\s+EACH\s+ROW\s+)?(?:WHEN\s+(.+?)\s+)?BEGIN\s+SELECT\s+RAISE\s*\(\s*)"
                       R"((?:ABORT\s*,\s*'((?:[^']|'')*)'|(IGNORE))\s*\)\s*;\s*END\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = shape.match(sqliteTrigger);
    if (!m.hasMatch())
        return std::nullopt;
    const QString name = m.captured(1);
    const QString table = m.captured(4);
    // Stop on Productos gives qvn_trigger_stop_productos; a % in the message is doubled, because
    // RAISE reads % as a placeholder.
    const QString function = QStringLiteral("qvn_trigger_%1_%2").arg(name, table).toLower();
    // RAISE(IGNORE) skips the row: a BEFORE trigger returning NULL does so.
    const QString body = m.captured(7).isEmpty()
        ? QStringLiteral("RAISE EXCEPTION '%1'").arg(QString(m.captured(6)).replace(QLatin1Char('%'), QStringLiteral("%%")))
        : QStringLiteral("RETURN NULL");
    const QString when = m.captured(5).isEmpty() ? QString() : QStringLiteral(" WHEN (%1)").arg(m.captured(5));
    return QStringList{
        QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN %2; END $$")
            .arg(function, body),
        QStringLiteral("CREATE TRIGGER %1 %2 %3 ON %4 FOR EACH ROW%5 EXECUTE FUNCTION %6()")
            .arg(name, m.captured(2), m.captured(3), table, when, function)};
}

}  // namespace qvn::test
