#pragma once
// The engine of a PostgreSQL server shared by several tills.
#include <memory>

#include "db/engine.h"

namespace qvn {

std::unique_ptr<Engine> serverEngine();

}  // namespace qvn
