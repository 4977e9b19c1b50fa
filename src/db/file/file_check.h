#pragma once
// The check of every page of the open database file (SQLite's quick_check),
// run after the start on a read-only connection of its own in another
// thread, so that the main window opens at once whatever the file's size and
// this till sells while the file is read. It begins once control is back in
// the event loop after the opening; a file it finds damaged is marked so
// (see damage.h): from then on every commit is refused and the user is told
// once, with the file's name.
#include <QString>

namespace qvn {

// Starts the check of the file at `path` once the event loop turns (at once
// without an application object). Replaces any check still running.
void checkFileInBackground(const QString &path);

// Stops a running check (the connection closes) and waits for its thread.
void stopFileCheck();

// True from the opening until the check has ended (with or without damage
// found), false when no check was asked for.
bool fileCheckPending();

}  // namespace qvn
