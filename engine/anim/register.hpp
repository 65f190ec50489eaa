#pragma once

#include "engine/core/type_info.hpp"

namespace wb {

// Adds "ClipAnimation".
void register_anim_types(TypeRegistry& registry);

}  // namespace wb
