#pragma once
// The server's counters (the sequences behind the ticket numbers and the
// other numbered rows) are not rolled back with a transaction: a refused
// write would use up its number, where the file gives it again. A write
// transaction on the server notes them once it holds the write lock, and a
// rollback puts back those it moved, before it lets go of the lock (no other
// till takes a number meanwhile).
#include <QList>
#include <QString>
#include <QVariant>

#include "data/errors.h"

namespace qvn {

struct ServerCounter {
    QString name;        // schema-qualified sequence name
    QVariant lastValue;  // null: no number taken yet
    qint64 start = 1;
};

// Reads the counters and sets a savepoint to come back to; the failure of
// either.
Result<QList<ServerCounter>> noteServerCounters();

// Inside the same transaction, about to be rolled back: returns to the
// savepoint and puts back every counter that moved. Quiet: the rollback
// goes on whatever happens here.
void putBackServerCounters(const QList<ServerCounter> &counters);

}  // namespace qvn
