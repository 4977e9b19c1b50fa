#pragma once
// The SQL pieces that differ between the two database engines the program
// runs on: the shop's SQLite file and a PostgreSQL server shared by several
// tills. Data code composes its statements from these pieces wherever the
// two SQL dialects part; everything else is written once in the SQL both
// accept. A piece that differs is the open connection's engine's
// (engine.h); the server's own schema and lock statements are here.
#include <QString>
#include <QStringList>

namespace qvn::dialect {

// The schema of a new database, written for SQLite, in the server's words:
// 64-bit integers, double precision amounts, case-blind text (citext) where
// the file compares ignoring case, identity columns for the counters, and a
// `rowid` column (the order rows were written in) on every table that has
// no counter of its own, as the file has.
QString serverSchema(const QString &fileSchema);

// Statements run after the reference rows of a new server database: every
// counter continues after the highest number the rows hold.
QStringList serverCountersAfterRows(const QString &fileSchema);

// A text expression cut to its date part, 'yyyy-MM-dd'.
QString dayOf(const QString &expression);

// An amount expression (a column or a product of columns) turned into whole
// cents the way Money::fromAmount rounds it, half away from zero on its
// decimal value, for sums that the database adds: SUM(<cents of each line>)
// is exact. `expression` is program text, never typed input.
QString cents(const QString &expression);

// Whether an engine's error says that another till holds the write lock
// (or the wait for it ran out).
bool isLockTimeout(const QString &nativeErrorCode);

// Search by name: the condition that a name column holds the typed text
// (bound once), both folded as the search folds names, "%" and "_" typed
// standing for any text and any one character. On the server through the
// trigram index over qvn_fold (see server_name_search.h) or, when
// `throughIndex` is false, comparing every row; on the file the program's
// qvn_contains, every row (the file's name index has a statement of its
// own, name_index.h).
QString nameHolds(const QString &column, bool throughIndex);

// Users, merchandise and settings.

// A text column compared exactly, letter case included (the file's columns
// that compare ignoring case, the server's case-blind citext columns).
QString exactText(const QString &column);

// A name written as an SQL identifier ("name", inner quotes doubled), as
// both engines read it.
QString quotedName(const QString &name);

// The engine's reason for a failed statement as a person reads it: the
// server's first line without its "ERROR:" and context lines, then the
// driver's words.
QString errorText(const QString &databaseText, const QString &driverText);

}  // namespace qvn::dialect

// -- Several tills on one server
namespace qvn::dialect {

// The statement that takes the server's one write lock, inside a
// transaction (held until it ends): every write transaction of every till
// takes it first, as the file's BEGIN IMMEDIATE takes the file's lock.
QString serverWriteLockSql();
// The same lock taken only when it is free at once: true or false.
QString serverTryWriteLockSql();

}  // namespace qvn::dialect

// Reports and long lists.
namespace qvn::dialect {

// The rows of a statement from a row on: appended to a SELECT, it takes the
// number of rows left out as its one bound value.
QString rowsFrom();

// The sum of an expression over a group, 0 (not Null) over no rows, as a
// floating number on the file (SQLite's TOTAL).
QString total(const QString &expression);

// A text expression 'yyyy-MM-dd...' shown as 'dd/MM/yyyy'.
QString dayShown(const QString &expression);

// A statement giving two numbers that change whenever the database's
// contents may have changed (a commit by any connection, or a change made
// by this one).
QString changeMarkSql();

// A condition that leaves few rows (the rows after a list's key), marked
// so for the file's planner: where the statement has a wider range of its
// own on the same indexed field (its days, say), the index is read from
// this one's bound and not from the statement's. The server plans on its
// own estimates: the condition as it is.
QString fewRows(const QString &condition);

// A text expression to sort on as the file's COLLATE NOCASE sorts: the
// letters A to Z as a to z, then by the characters' codes.
QString caseBlindOrder(const QString &expression);

// A text expression made of a case-blind column (a name "or else" a fixed
// text), compared and sorted as the file does: the file's COLLATE NOCASE
// stays with the column itself, the expression compares code by code.
QString plainText(const QString &expression);

// -- core data

// The server's counters kept as the file keeps them (its sqlite_sequence):
// in a table, qvn_counters, written in the transaction that takes a number,
// so a write that is rolled back gives its number again; a row written with
// a number of its own moves the counter past it. The server's sequences
// would do neither. Run after the reference rows.
QStringList serverCounterTriggers(const QString &fileSchema);

// A statement that moves a table's counter up to at least a number (values:
// the number, the table's name), as a moved file's sqlite_sequence asks;
// setting the server's sequence does not move it.
QString serverCounterAtLeast();

}  // namespace qvn::dialect
