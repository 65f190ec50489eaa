#pragma once
// Puts a character that has fallen out of the world back where it last stood.
//
// Solid bounds keep characters on the playable ground, but a gap in them, a collider they
// tunnel through at speed or a scene without bounds would let one fall for ever. Each frame
// this remembers where its object's CharacterMover last stood on the ground (where the
// object started, until then) and, once the object is below `lowest_height`, puts it back
// there, a little above the ground, and logs that it did.
//
// Registry field: "lowest_height" (-5: world units of Y; levels stand on Y = 0). Needs a
// CharacterMover on the same object to know when it stands; without one, only the start
// point is used. Main thread only.

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace wb {

class FallRescue : public Component {
  WB_TYPE(FallRescue)
 public:
  float lowest_height = -5.0f;

  // Where the object is put back if it falls now.
  const Vec3& safe_position() const { return safe_; }
  // How many times it has been put back.
  int rescues() const { return rescues_; }

  void on_start() override;
  void on_frame() override;

 private:
  Vec3 safe_{0.0f};
  int rescues_ = 0;
};

}  // namespace wb
