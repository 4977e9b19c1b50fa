#pragma once
// A window's side of the data layer's results: a failure is shown in the
// shared error dialog (through the reporter the shell installs), and the
// window carries on with the value the data function left.
#include <optional>

#include "db/errors.h"

namespace qvn {

// Shows the failure, if any. True when there was none.
inline bool shown(const Done &done)
{
    if (!done)
        reportError(done.failure);
    return done.ok();
}

// Shows the failure, if any, and hands back the value (on failure the data
// function's "nothing" value or what it had read before it).
template <typename T>
T shown(Result<T> result)
{
    if (!result)
        reportError(result.failure);
    return std::move(result.value);
}

// Shows the failure, if any; the value, or nothing after a failure, so that
// a window can tell a failed read from a read of 0.
template <typename T>
std::optional<T> shownOrNothing(Result<T> result)
{
    if (!result) {
        reportError(result.failure);
        return std::nullopt;
    }
    return std::move(result.value);
}

}  // namespace qvn
