#pragma once
// The index of product names that the search by name uses for 3 letters or
// more: SQLite's full-text index with the trigram tokenizer over each
// description folded (qvn_fold: letter case and accents, as the search
// compares). Triggers in plain SQL on Productos note the codes that change,
// so any tool may write products. The program builds the index and folds
// the noted rows in, in the background and in short steps (see
// name_index_folder.h), so that another till's write never waits long; until
// a row is folded in, the search reads it directly. The index only narrows
// the search; the search's own comparison decides, so both ways find the
// same.
#include <QString>
#include <optional>

#include "db/errors.h"

class QSqlDatabase;
struct sqlite3;

namespace qvn {

// At open: registers qvn_fold, and takes away the triggers and notes of the
// index versions before this one (the oldest triggers called qvn_fold, which
// no other tool has; the index they kept did not take accents off). The old
// index itself is emptied and dropped later in steps, once the new one is
// built. A failure is left for the folding to mend.
void openNameIndex(QSqlDatabase &db);

// Makes qvn_fold known to a connection; false when it cannot be.
bool registerNameFold(sqlite3 *connection);

// The statement that narrows a name search through the index, with the 8
// columns of the product searches in code order; its values are the index
// query and then the typed text three times. Nothing when the index does not
// exist yet. In both cases the index's building or catching up is started in
// the background when there is work for it. Never writes, never waits.
std::optional<QString> nameIndexSearchSql();

// The full-text query for a search text: each run of 3 characters or more
// between the wildcards "%" and "_", folded and quoted; empty when the text
// has no such run (the index cannot narrow it).
QString nameIndexQuery(const QString &text);

// One step of the index's upkeep on a connection of its own, in one write
// transaction taken without waiting: it creates the index, folds noted rows
// in, adds rows not yet in it, merges its pieces or empties the old index,
// whichever comes first, up to `rows` rows or `pages` pages of merging.
enum class IndexStep {
    Worked,    // a step was committed
    Busy,      // another till holds the write lock: nothing done
    Finished,  // nothing left to do
    Failed,    // the database refused (why in the result's failure)
};
struct IndexStepSize {
    int rows = 256;
    int pages = 2;
};
struct IndexStepDone {
    qint64 rows = 0;       // rows folded or added
    bool merged = false;   // pages of merging done
};
Result<IndexStep> nameIndexStep(sqlite3 *connection, const IndexStepSize &size, IndexStepDone *done);

// What is left to fold in on the connection: noted rows and rows not yet in
// the index (the whole catalogue when there is no index).
qint64 nameIndexWorkLeft(sqlite3 *connection);

}  // namespace qvn
