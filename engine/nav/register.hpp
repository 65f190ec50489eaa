#pragma once

#include "engine/core/type_info.hpp"

namespace wb {

// Adds Walkable, NavObstacle, NavAgent and MovingObstacle.
void register_nav_types(TypeRegistry& registry);

}  // namespace wb
