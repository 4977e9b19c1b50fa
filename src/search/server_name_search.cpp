#include "search/server_name_search.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "db/dialect.h"
#include "db/server/server_database.h"

namespace qvn {

namespace {

// qvn_fold's version, written into its text: a digest of its folding
// tables and statements (foldVersion below), so that a database whose
// qvn_fold folds otherwise gets it again, and its index built again.
const char *const kFoldMark = "qvn_fold version ";

// Two tills opening at once: one makes what is missing, the other waits for
// this lock and then finds it made.
const char *const kPrepareLock = "SELECT pg_advisory_xact_lock(4751002)";
const char *const kIndexName = "productos_nombre_plegado";

// A character as the server's strings and regular expressions write it.
QString escaped(char32_t c)
{
    return c <= 0xFFFF ? QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'))
                       : QStringLiteral("\\U%1").arg(uint(c), 8, 16, QLatin1Char('0'));
}

// The marks foldName takes off: the non-spacing marks of the first 65536
// characters (it reads the text in UTF-16 units, so a mark written in two
// of them stays) but the tilde, which the folding keeps after an n. A
// bracket expression of ranges.
QString marksClass()
{
    QString out = QStringLiteral("[");
    char32_t first = 0;
    bool open = false;
    for (char32_t c = 0; c <= 0x10000; ++c) {
        const bool mark = c < 0x10000 && c != 0x303 && QChar::category(c) == QChar::Mark_NonSpacing;
        if (mark && !open) {
            first = c;
            open = true;
        } else if (!mark && open) {
            out += escaped(first);
            if (c - 1 != first)
                out += QLatin1Char('-') + escaped(c - 1);
            open = false;
        }
    }
    return out + QLatin1Char(']');
}

// Characters that the server's lower() leaves as they are but that case
// folding changes (µ to μ, ς to σ, ſ to s, Cherokee's small letters to its
// capitals...): what it leaves is mapped on, as translate() takes them.
void foldAfterLower(QString *from, QString *to)
{
    for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
        if ((c >= 0xD800 && c < 0xE000) || (c < 0x10000 && QChar::category(c) == QChar::Mark_NonSpacing))
            continue;
        // The character's own mappings first: most characters have none,
        // and the text below is slow to make a million times.
        if (QChar::toLower(c) != c || QChar::toCaseFolded(c) == c)
            continue;
        const QString one = QString::fromUcs4(&c, 1);
        if (one.toLower() != one)
            continue;
        const QList<uint> folded = one.toCaseFolded().toUcs4();
        if (folded.size() == 1 && folded[0] != c) {
            *from += escaped(c);
            *to += escaped(folded[0]);
        }
    }
}

// The folding tables, read once from the program's Unicode tables: they
// take a while to gather.
struct FoldTables {
    QString marks;   // as a regular expression in a string constant
    QString from, to;
};

const FoldTables &foldTables()
{
    static const FoldTables tables = [] {
        FoldTables t;
        t.marks = marksClass();
        t.marks.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        foldAfterLower(&t.from, &t.to);
        return t;
    }();
    return tables;
}

// qvn_fold's statements for a schema, `version` written into its text.
QStringList foldStatements(const QString &schema, bool icuLower, const QString &version)
{
    // As foldName: plain ASCII only has its capitals lowered (in the SQL
    // function, which the server folds into the statement that calls it);
    // anything else is taken apart (NFD), loses its marks, the tilde of an n
    // and the tildes right after it excepted, has its case folded and is
    // put together again (NFC). The translation after lower() is tried
    // only on the few texts that need it: it reads slowly.
    const FoldTables &t = foldTables();
    const QString quoted = dialect::quotedName(schema);
    return {
        QStringLiteral("CREATE OR REPLACE FUNCTION %1.qvn_fold_letters(t text) RETURNS text LANGUAGE plpgsql "
                       "IMMUTABLE PARALLEL SAFE AS $qvn$BEGIN "
                       "t := regexp_replace(normalize(t, NFD), E'%2', '', 'g'); "
                       "IF position(E'\\u0303' in t) > 0 THEN "
                       "t := regexp_replace(t, E'(^|[^nN\\\\u0303])\\\\u0303+', E'\\\\1', 'g'); END IF; "
                       "t := lower(t%3); "
                       "IF t ~ E'[%4]' THEN t := translate(t, E'%4', E'%5'); END IF; "
                       "RETURN normalize(t, NFC); END$qvn$")
            .arg(quoted, t.marks, icuLower ? QStringLiteral(" COLLATE \"und-x-icu\"") : QString(), t.from, t.to),
        QStringLiteral("CREATE OR REPLACE FUNCTION %1.qvn_fold(text) RETURNS text LANGUAGE sql IMMUTABLE "
                       "PARALLEL SAFE AS $qvn$SELECT /* %2 */ CASE WHEN octet_length($1) = length($1) "
                       "THEN lower($1 COLLATE \"C\") COLLATE \"default\" "
                       "ELSE %1.qvn_fold_letters($1) COLLATE \"default\" END$qvn$")
            .arg(quoted, QLatin1String(kFoldMark) + version),
    };
}

// The version of the folding: the first 16 hex digits of the SHA-256 of
// the statements (their tables included) for a fixed schema, the same on
// every run and every till of one program; any change to the tables or to
// the statements gives another one.
const QString &foldVersion()
{
    static const QString version = [] {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (const bool icu : {false, true})
            for (const QString &statement : foldStatements(QStringLiteral("s"), icu, QString()))
                hash.addData(statement.toUtf8());
        return QString::fromLatin1(hash.result().toHex().left(16));
    }();
    return version;
}

// What is there: qvn_fold's version (empty when missing or unmarked), the
// index, pg_trgm and the schema it went to.
struct Found {
    QString foldVersion;
    bool index = false;
    bool trigrams = false;
    QString trigramSchema;
    QString schema;   // where the program's tables are
};

bool look(QSqlDatabase &db, Found *found, QString *failure)
{
    QSqlQuery q(db);
    const QString sql = QStringLiteral(
        "SELECT (SELECT p.prosrc FROM pg_proc AS p JOIN pg_namespace AS n ON n.oid = p.pronamespace "
        "WHERE p.proname = 'qvn_fold' AND n.nspname = current_schema() LIMIT 1), "
        "EXISTS (SELECT 1 FROM pg_indexes WHERE schemaname = current_schema() AND indexname = '%1'), "
        "(SELECT n.nspname FROM pg_extension AS e JOIN pg_namespace AS n ON n.oid = e.extnamespace "
        "WHERE e.extname = 'pg_trgm'), current_schema()");
    const bool ok = q.exec(sql.arg(QLatin1String(kIndexName))) && q.next();
    if (!ok) {
        *failure = reasonOf(q.lastError());
        return false;
    }
    static const QRegularExpression version(QLatin1String(kFoldMark) + QStringLiteral("([0-9a-f]+)"));
    const QRegularExpressionMatch m = version.match(q.value(0).toString());
    found->foldVersion = m.hasMatch() ? m.captured(1) : QString();
    found->index = q.value(1).toBool();
    found->trigrams = !q.value(2).isNull();
    found->trigramSchema = q.value(2).toString();
    found->schema = q.value(3).toString();
    return true;
}

bool done(const Found &f)
{
    return f.foldVersion == foldVersion() && f.trigrams && f.index;
}

// Within the transaction: pg_trgm, when the login may add it. A refusal
// leaves the transaction as it was.
bool addTrigrams(QSqlQuery &q)
{
    if (!q.exec(QStringLiteral("SAVEPOINT qvn_trigrams")))
        return false;
    if (q.exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm")))
        return q.exec(QStringLiteral("RELEASE SAVEPOINT qvn_trigrams"));
    q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT qvn_trigrams"));
    return false;
}

bool hasIcu(QSqlQuery &q)
{
    return q.exec(QStringLiteral("SELECT 1 FROM pg_collation WHERE collname = 'und-x-icu'")) && q.next();
}

}  // namespace

QStringList serverFoldFunctions(const QString &schema, bool icuLower)
{
    return foldStatements(schema, icuLower, foldVersion());
}

Done prepareServerNameSearch(QSqlDatabase &db)
{
    Found found;
    QString failure;
    if (!look(db, &found, &failure))
        return Done::failed(failure);
    if (done(found))
        return {};
    if (!db.transaction())
        return Done::failed(reasonOf(db.lastError()));
    QSqlQuery q(db);
    auto fail = [&] {
        const QString why = reasonOf(q.lastError());
        db.rollback();
        return Done::failed(why);
    };
    if (!q.exec(QString::fromLatin1(kPrepareLock)))
        return fail();
    // Looked at again under the lock: another till may have made it all.
    if (!look(db, &found, &failure)) {
        db.rollback();
        return Done::failed(failure);
    }
    if (!found.trigrams && addTrigrams(q) && !look(db, &found, &failure)) {
        db.rollback();
        return Done::failed(failure);
    }
    const bool newFold = found.foldVersion != foldVersion();
    if (newFold) {
        const bool icu = hasIcu(q);
        for (const QString &statement : serverFoldFunctions(found.schema, icu))
            if (!q.exec(statement))
                return fail();
    }
    if (found.trigrams && !found.index) {
        const QString index = QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON Productos USING gin "
                                             "(qvn_fold(descripcion) %2.gin_trgm_ops)")
                                  .arg(QLatin1String(kIndexName), dialect::quotedName(found.trigramSchema));
        if (!q.exec(index))
            return fail();
    } else if (found.index && newFold && !q.exec(QStringLiteral("REINDEX INDEX %1").arg(QLatin1String(kIndexName)))) {
        return fail();   // an index of the older folding
    }
    if (!db.commit()) {
        const QString why = reasonOf(db.lastError());
        db.rollback();
        return Done::failed(why);
    }
    return {};
}

}  // namespace qvn
