#pragma once
// The index of product names that the search by name uses for 3 letters or
// more: SQLite's full-text index with the trigram tokenizer over each
// description case folded (qvn_fold, the same folding the search compares
// with), kept current by triggers on Productos. The index only narrows the
// search; the search's own comparison decides, so both ways find the same.
#include <QString>

class QSqlDatabase;

namespace qvn {

// Makes qvn_fold known to a connection (the product triggers call it, so
// every connection that writes products needs it). False when the
// connection is not SQLite's.
bool registerNameFunctions(QSqlDatabase &db);

// Creates the index, its triggers, and fills it from Productos, in one
// transaction, unless it exists. False when it cannot be had (another
// database driver, a refused statement): the search then reads every row.
bool ensureNameIndex();

// The full-text query for a search text: each run of 3 characters or more
// between the wildcards "%" and "_", case folded and quoted; empty when the
// text has no such run (the index cannot narrow it).
QString nameIndexQuery(const QString &text);

}  // namespace qvn
