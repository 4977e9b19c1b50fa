#pragma once
// What differs between the two database engines the program runs on: the
// shop's SQLite file and a PostgreSQL server shared by several tills. Data
// code composes its statements from these pieces wherever the two SQL
// dialects part; everything else is written once in the SQL both accept.
#include <QString>
#include <QStringList>

class QSqlDatabase;

namespace qvn::dialect {

// The program's connection runs on a PostgreSQL server.
bool onServer();
bool onServer(const QSqlDatabase &db);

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

// An amount expression turned into whole cents, rounded half away from zero
// on its decimal value.
QString cents(const QString &expression);

// The larger of two values (SQLite's two-argument max).
QString greatest(const QString &a, const QString &b);

// Whether an engine's error says that another till holds the write lock
// (or the wait for it ran out).
bool isLockTimeout(const QString &nativeErrorCode);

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
