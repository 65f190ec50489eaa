#include "engine/anim/animation.hpp"

#include "engine/anim/clip_animation.hpp"

namespace wb {

void Animation::on_after_frame(World& world, float frame_time) {
  for (Component* c : world.find_all<ClipAnimation>()) {
    // The list holds components of active objects, switched on or off; update() skips
    // those that are off, which keeps their pose frozen.
    static_cast<ClipAnimation*>(c)->update(frame_time);
  }
}

}  // namespace wb
