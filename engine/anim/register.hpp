#pragma once

#include "engine/core/type_info.hpp"

namespace wb {

class AssetKinds;

// Adds "ClipAnimation".
void register_anim_types(TypeRegistry& registry);
// Adds the asset kind "clip" (folder "clips", clip_asset.hpp).
void register_anim_assets(AssetKinds& kinds);

}  // namespace wb
