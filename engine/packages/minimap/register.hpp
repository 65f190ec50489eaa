#pragma once

#include "engine/core/type_info.hpp"

namespace wb {

// Adds "MapMarker" and "MapDisplay".
void register_minimap_types(TypeRegistry& registry);

}  // namespace wb
