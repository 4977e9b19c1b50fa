#pragma once
// The tests of the product window, the stock intake, the intake history and
// their searches start and end as every window test does.
#include "support/window_test.h"

namespace qvn::test {

using MerchandiseTest = WindowTest;

}  // namespace qvn::test
