#pragma once
// The visual module's component types: Model, Camera, DirectionalLight, FollowCamera.

#include "engine/core/type_info.hpp"

namespace wb {

void register_visual_types(TypeRegistry& registry);

}  // namespace wb
