#pragma once
// The mass price change as its window calls it: the failure is shown in the
// error dialog, after the rollback.
#include "data/price_change.h"

// As qvn::data::CambioPrecios; false (after the error dialog) when nothing
// changed.
bool CambioPrecios(int percent, bool raise, std::optional<int> categoryId);
