#pragma once
// The busy (hourglass) pointer over every window of the program, shown at
// once, also while the event loop does not run.
namespace qvn {

void busyCursor(bool busy);

}  // namespace qvn
