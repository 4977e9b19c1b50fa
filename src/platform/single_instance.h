#pragma once
// Windows that exist at most once: created at first use, destroyed when they
// close, and shown again (not duplicated) when asked for while open.
#include <QPointer>
#include <QWidget>
#include <utility>

namespace qvn {

template <class W, class... Args>
W *singleInstance(QPointer<W> &slot, Args &&...args)
{
    if (!slot) {
        slot = new W(std::forward<Args>(args)...);
        slot->setAttribute(Qt::WA_DeleteOnClose);
    }
    return slot.data();
}

}  // namespace qvn
