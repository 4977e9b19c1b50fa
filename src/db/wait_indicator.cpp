/*
 * Keeps one process-wide indicator; each WaitNotice calls it with true when created and false when
 * destroyed, if set.
 */
#include "db/wait_indicator.h"

namespace qvn {

namespace {
WaitIndicator &indicator()
{
    static WaitIndicator i;
    return i;
}
}  // namespace

void setWaitIndicator(WaitIndicator i)
{
    indicator() = std::move(i);
}

WaitNotice::WaitNotice()
{
    if (indicator())
        indicator()(true);
}

WaitNotice::~WaitNotice()
{
    if (indicator())
        indicator()(false);
}

}  // namespace qvn
