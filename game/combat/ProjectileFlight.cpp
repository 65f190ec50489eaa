/*
 * Moves a launched object forward each frame and arranges its end in two ways: a timed removal
 * booked at start, and an immediate one on the first contact that counts. The hit flag links the
 * callbacks, since once set it stops the movement and makes later contacts do nothing.
 */
#include "game/combat/ProjectileFlight.hpp"

#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"

namespace game {

namespace {
constexpr std::string_view kPlayerTag = "Player";
}

const wb::TypeInfo& ProjectileFlight::static_type() {
  static const wb::TypeInfo info = wb::describe<ProjectileFlight>("ProjectileFlight")
                                       .field("speed", &ProjectileFlight::speed)
                                       .field("lifetime", &ProjectileFlight::lifetime)
                                       .build();
  return info;
}

void ProjectileFlight::on_start() {
  world().remove(object(), lifetime);
}

void ProjectileFlight::on_frame() {
  if (hit_) {
    return;
  }
  wb::Transform& own = object().transform();
  // Scaling by frame time keeps the speed independent of the frame rate: at 14 units per second, a
  // 0.02 s frame moves it 0.28 units.
  own.set_position(own.position() + own.forward() * (speed * world().time().frame_time()));
}

void ProjectileFlight::on_trigger_entry(wb::Object& other) {
  // Launched from the player's mouth, it starts inside the player's own capsule.
  if (hit_ || other.tag() == kPlayerTag) {
    return;
  }
  hit_ = true;
  world().remove(object());
}

}  // namespace game
