#pragma once
// The search by name on the server. The server folds names itself with
// qvn_fold(text), a function of the database that folds exactly as
// foldName does (letter case and accents off, "ñ" kept apart from "n"),
// and a trigram index (pg_trgm) over the folded descriptions narrows the
// search for 3 letters or more: the server keeps it up to date with every
// write, so there is nothing to fold in the background and no trigger.
#include <QString>
#include <QStringList>

#include "db/errors.h"

class QSqlDatabase;

namespace qvn {

// Makes the open server database ready for the search by name: pg_trgm,
// qvn_fold and the index, each made only when missing (or, for qvn_fold,
// when an earlier version made it), in one transaction under a lock of its
// own, so that two tills opening at once make them once. Without pg_trgm
// (the server lacks it, or the login may not add it) qvn_fold is made and
// the search compares every row.
Done prepareServerNameSearch(QSqlDatabase &db);

// The statements that make qvn_fold in a schema (its folding rules are
// taken from the program's own Unicode tables, as foldName's are), its
// letters lowered by ICU's root locale or by the database's own.
QStringList serverFoldFunctions(const QString &schema, bool icuLower);

}  // namespace qvn
