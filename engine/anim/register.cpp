#include "engine/anim/register.hpp"

#include "engine/anim/clip_animation.hpp"

namespace wb {

void register_anim_types(TypeRegistry& registry) {
  registry.add(ClipAnimation::static_type());
}

}  // namespace wb
