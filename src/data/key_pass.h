#pragma once
// The keys of a long list's block starts, read in one forward pass over the
// list's order on a read connection of its own, in a thread of its own (as
// the file's check is read), so that the window's thread never waits for
// them and a busy computer only makes the reading slower. Each key is the
// key of the last row of a block (the row before the next block's start)
// and is handed over as soon as it is read; a jump meanwhile reads on from
// the nearest key already there, or, when that is where the pass stands,
// waits for the pass to come to it (it reads on faster than a walk could).
//
//   qvn::KeyPass pass(reader.keysInOrder(), 256);   // starts at once
//   QList<qvn::RowKey> more = pass.takeKeys();      // those read since the last call
//   if (pass.state() == qvn::KeyPass::Done) ...
//
// The keys hold for the database as it was when the pass began: the list
// lets go of them when its rows changed since (see list_marks.h). Stopping
// (or destroying) the pass interrupts its statement and waits for its thread.
#include <QList>
#include <QString>
#include <memory>

#include "db/list_blocks.h"
#include "db/statement.h"

namespace qvn {

class KeyPass {
public:
    enum State { Reading, Done, Failed };

    // `keys`: the list's keys only, in the list's order (ListReader::keysInOrder).
    KeyPass(const Statement &keys, int blockRows);
    ~KeyPass();
    KeyPass(const KeyPass &) = delete;
    KeyPass &operator=(const KeyPass &) = delete;

    // The keys read since the last call, in order: the first one given is
    // the key before block 1, and so on.
    QList<RowKey> takeKeys();
    State state() const;
    // Blocks until the pass has ended; the state it ended in.
    State wait();
    // Blocks until the pass has read `count` keys in all, or has ended.
    void waitForKeys(int count);

    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
};

}  // namespace qvn
