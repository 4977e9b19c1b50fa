#pragma once
// A damaged database file. SQLite reports damage when a statement finds a
// page it cannot read (SQLITE_CORRUPT, SQLITE_NOTADB); from the first such
// report on, the program's connection writes nothing more to the file: every
// commit is refused, and the reason of every refused write names the file.
// The check of the whole file after the start (file_check.h) reports what it
// finds the same way.
//
// A file removed or renamed while the program runs is refused the same way:
// before each write SQLite is asked whether its file has moved, and from the
// first time it has, nothing more is written (the writes would land in a file
// no one can open again).
#include <QString>
#include <functional>

#include "db/errors.h"

class QSqlDatabase;
struct sqlite3;

namespace qvn {

// Who tells the user of the damage (the main window installs its error
// dialog). The notice is damagedFileText(); it is handed over once control is
// back in the event loop, after the failing writer rolled back, and only once
// per damaged file. Without a listener it goes to the debug log.
using DamageListener = std::function<void(const QString &notice)>;
void setDamageListener(DamageListener listener);

// Starts listening for SQLite's damage reports. Must run before SQLite's
// first use in the process (the connection and the delivery call it first);
// false when SQLite was in use already and cannot listen any more.
bool watchForDamage();

// The open connection's file: the reports that follow concern it, and its
// commits are refused once it is damaged. Forgets any earlier damage.
void guardDatabase(QSqlDatabase &db, const QString &path);

// The connection closes: reports no longer concern it.
void stopGuarding();

// Another connection of the program to the guarded file (the name index's
// own): its commits are refused too once the file is damaged or moved.
void refuseCommitsWhenDamaged(sqlite3 *connection);

// Asked before each write transaction on the guarded file (on `connection`,
// or on the program's connection when none is given): the failure when the
// file takes no writes, because it is damaged or because SQLite finds it
// removed or renamed since it was opened. From the first time it has moved,
// every later write is refused with the same words.
Done checkBeforeWrite(sqlite3 *connection = nullptr);

// True once the guarded file was found removed or renamed.
bool databaseMoved();

// "El archivo de base de datos '<path>' se borro o se cambio de nombre ...":
// nothing stored, what is on screen stays, put the file back and start again.
QString movedFileText(const QString &path);

// The guarded file's disk is full: the file named, nothing stored, what is
// on screen stays, "free space on that disk and try again".
QString fullDiskText();

// Damage found in the guarded file at `path` by a reader of its own (the
// check of the whole file): the file is marked damaged and the user is told
// once, as for a damage report. Safe from any thread.
void reportFileDamage(const QString &path, const QString &reason);

// True once a statement reported damage in the guarded file.
bool databaseDamaged();

// True once the guarded file takes no more writes (damaged or moved).
bool writesRefused();

// "El archivo de base de datos '<path>' esta dañado (<reason>). ..."; no
// parentheses when there is no reason. SQLite's internal place of the damage
// ("at line N of [hash]") is left out of the reason.
QString damagedFileText(const QString &path, const QString &reason);

// The reason of a failed write as the user reads it: the database's own
// words, after the damage notice once the file is known to be damaged; the
// moved file's notice alone once it is known to have moved.
QString withDamage(const QString &reason);

// The structure of every page of the file is checked (SQLite's quick_check);
// the failure is the first problem found, or the database's words when the
// check cannot even run.
Done checkWholeFile(QSqlDatabase &db);

// True when a native error code (primary or extended) means damage.
bool isDamageCode(int code);

}  // namespace qvn
