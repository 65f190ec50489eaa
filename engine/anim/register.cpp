/*
 * Hands the clip animation component type and the clip file loader to registries the caller
 * supplies, so both are known only after these calls.
 */
#include "engine/anim/register.hpp"

#include <string>

#include "engine/anim/clip.hpp"
#include "engine/anim/clip_animation.hpp"
#include "engine/anim/clip_asset.hpp"
#include "engine/data/assets.hpp"

namespace wb {

void register_anim_types(TypeRegistry& registry) {
  registry.add(ClipAnimation::static_type());
}

void register_anim_assets(AssetKinds& kinds) {
  kinds.add(std::string(Clip::kAssetKind), "clips", load_clip_asset);
}

}  // namespace wb
