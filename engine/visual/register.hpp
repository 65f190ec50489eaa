#pragma once
// The visual module's component types (Model, Camera, DirectionalLight, FollowCamera) and
// asset kinds ("material" in content/materials, "mesh" in content/models).

#include "engine/core/type_info.hpp"
#include "engine/data/assets.hpp"

namespace wb {

void register_visual_types(TypeRegistry& registry);
void register_visual_assets(AssetKinds& kinds);

}  // namespace wb
