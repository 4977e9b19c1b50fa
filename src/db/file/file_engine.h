#pragma once
// The engine of the shop's SQLite file (one till).
#include <memory>

#include "db/engine.h"

namespace qvn {

std::unique_ptr<Engine> fileEngine();

}  // namespace qvn
