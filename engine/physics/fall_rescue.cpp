#include "engine/physics/fall_rescue.hpp"

#include "engine/core/describe.hpp"
#include "engine/core/object.hpp"
#include "engine/log/log.hpp"
#include "engine/physics/character_mover.hpp"

namespace wb {

namespace {

// Put back this far above where it stood, so that the first move lands it on the ground
// rather than starting inside it.
constexpr float kLift = 0.05f;

}  // namespace

const TypeInfo& FallRescue::static_type() {
  static const TypeInfo info =
      describe<FallRescue>("FallRescue").field("lowest_height", &FallRescue::lowest_height).build();
  return info;
}

void FallRescue::on_start() {
  safe_ = object().transform().position();
}

void FallRescue::on_frame() {
  Transform& t = object().transform();
  const Vec3 now = t.position();
  if (now.y < lowest_height) {
    const Vec3 back = safe_ + Vec3(0.0f, kLift, 0.0f);
    t.set_position(back);
    ++rescues_;
    log_info("{} fell to {:.1f} below the ground and was put back at {:.1f} {:.1f} {:.1f}",
             object().path(), -now.y, back.x, back.y, back.z);
    return;
  }
  if (const CharacterMover* mover = object().get<CharacterMover>(); mover && mover->grounded()) {
    safe_ = now;
  }
}

}  // namespace wb
