#pragma once
// Triggers that tests put on a table to make the database refuse a write
// (or to log one), written once in SQLite's words:
//
//   CREATE TRIGGER name BEFORE|AFTER INSERT|UPDATE [OF cols]|DELETE ON table [WHEN cond]
//   BEGIN statement; [statement; ...] END
//   DROP TRIGGER name
//
// execTrigger runs it as is on the file; on the server it becomes a PL/pgSQL
// function and a row trigger that does the same: RAISE(ABORT, 'why') raises
// 'why', RAISE(IGNORE) skips the row, any other statement runs as written
// (OLD./NEW. included). Any other statement runs as is on both.
#include <QRegularExpression>
#include <QString>
#include <QTest>

#include "db/engine.h"
#include "support/fixture.h"

namespace qvn::test {

inline void execTrigger(const QString &sqliteForm)
{
    if (!engine().onServer()) {
        exec(sqliteForm);
        return;
    }
    static const QRegularExpression drop(QStringLiteral(R"(^\s*DROP TRIGGER (?:IF EXISTS )?(\w+)\s*;?\s*$)"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (const auto m = drop.match(sqliteForm); m.hasMatch()) {
        const QString name = m.captured(1).toLower();
        const QString table = value(QStringLiteral("SELECT c.relname::text FROM pg_trigger t JOIN pg_class c ON c.oid = "
                                                   "t.tgrelid WHERE t.tgname = ? AND NOT t.tgisinternal"),
                                    {name}).toString();
        QVERIFY2(!table.isEmpty(), qPrintable(sqliteForm));
        exec(QStringLiteral("DROP TRIGGER %1 ON %2").arg(name, table));
        exec(QStringLiteral("DROP FUNCTION %1_fn()").arg(name));
        return;
    }
    static const QRegularExpression create(
        QStringLiteral(R"(^\s*CREATE TRIGGER (\w+) (BEFORE|AFTER) (INSERT|DELETE|UPDATE(?: OF [\w, ]+?)?) ON (\w+))"
                       R"((?: WHEN (.+?))? BEGIN (.+?);?\s*END\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = create.match(sqliteForm);
    if (!m.hasMatch()) {
        exec(sqliteForm);
        return;
    }
    const QString name = m.captured(1).toLower();
    const bool before = m.captured(2).compare(QLatin1String("BEFORE"), Qt::CaseInsensitive) == 0;
    const QString event = m.captured(3);
    // A BEFORE trigger lets the row through unless it says otherwise.
    const QString pass = !before ? QStringLiteral("NULL")
        : event.startsWith(QLatin1String("DELETE"), Qt::CaseInsensitive) ? QStringLiteral("OLD")
                                                                         : QStringLiteral("NEW");
    static const QRegularExpression abort(QStringLiteral(R"(^SELECT RAISE\(ABORT,\s*('(?:[^']|'')*')\)$)"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression ignore(QStringLiteral(R"(^SELECT RAISE\(IGNORE\)$)"),
                                           QRegularExpression::CaseInsensitiveOption);
    QStringList body;
    for (const QString &statement : m.captured(6).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString s = statement.trimmed();
        if (const auto a = abort.match(s); a.hasMatch())
            body << QStringLiteral("RAISE EXCEPTION %1;").arg(a.captured(1));
        else if (ignore.match(s).hasMatch())
            body << QStringLiteral("RETURN NULL;");
        else
            body << s + QLatin1Char(';');
    }
    exec(QStringLiteral("CREATE FUNCTION %1_fn() RETURNS trigger LANGUAGE plpgsql AS $f$ BEGIN %2 RETURN %3; END $f$")
             .arg(name, body.join(QLatin1Char(' ')), pass));
    const QString when = m.captured(5).isEmpty() ? QString() : QStringLiteral(" WHEN (%1)").arg(m.captured(5));
    exec(QStringLiteral("CREATE TRIGGER %1 %2 %3 ON %4 FOR EACH ROW%5 EXECUTE FUNCTION %1_fn()")
             .arg(name, m.captured(2), event, m.captured(4), when));
}

}  // namespace qvn::test
