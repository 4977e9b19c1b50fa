#pragma once
// How data code tells the user that a write is waiting for another till's
// write lock, without knowing any window: the shell installs an indicator
// (the busy cursor), called with true when a wait begins and with false when
// it ends, however it ends.
#include <functional>

namespace qvn {

using WaitIndicator = std::function<void(bool waiting)>;

void setWaitIndicator(WaitIndicator indicator);

// Shows the wait while it lives.
class WaitNotice {
public:
    WaitNotice();
    ~WaitNotice();
    WaitNotice(const WaitNotice &) = delete;
    WaitNotice &operator=(const WaitNotice &) = delete;
};

}  // namespace qvn
