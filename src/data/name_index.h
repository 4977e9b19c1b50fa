#pragma once
// The index of product names that the search by name uses for 3 letters or
// more: SQLite's full-text index with the trigram tokenizer over each
// description case folded (qvn_fold, the same folding the search compares
// with). Triggers in plain SQL on Productos note the codes that change, so
// any tool may write products; the program folds the noted rows into the
// index before its next search. The index only narrows the search; the
// search's own comparison decides, so both ways find the same.
#include <QString>

class QSqlDatabase;

namespace qvn {

// At open: registers qvn_fold, and replaces the triggers of earlier versions,
// which called it, by the plain ones (the index they kept stays). A failure
// is left for the next search to mend.
void openNameIndex(QSqlDatabase &db);

// Creates the index, its notes and triggers, and fills it from Productos, in
// one transaction, unless it exists; then folds in the rows noted since.
// False when it cannot be had (another database driver, a refused
// statement, another till holding the write lock): the search then reads
// every row.
bool ensureNameIndex();

// The full-text query for a search text: each run of 3 characters or more
// between the wildcards "%" and "_", case folded and quoted; empty when the
// text has no such run (the index cannot narrow it).
QString nameIndexQuery(const QString &text);

}  // namespace qvn
