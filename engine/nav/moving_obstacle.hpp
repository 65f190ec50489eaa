#pragma once
// An object that moves by other means (the player's character controller) and that the
// crowd's navigation agents keep clear of: they steer around it, judging where it is
// heading from how it moved last frame, and never walk through it.
//
// It takes part while it is enabled on an active object; it is not held to the walkable
// mesh, so it counts where it stands, even off the mesh. Needs a Navigation system in its
// world. Main thread only.

#include <cstdint>

#include "engine/core/describe.hpp"
#include "engine/core/math.hpp"

namespace wb {

class Navigation;

class MovingObstacle final : public Component {
  WB_TYPE(MovingObstacle)
 public:
  // The room it takes up: a standing cylinder this wide and tall over its object's origin.
  float radius = 0.5f;
  float height = 2.0f;

 private:
  friend class Navigation;
  // Called by Navigation before each crowd step.
  void before_crowd(Navigation& nav, float frame_time);
  void left_crowd() { slot_ = -1; }

  int slot_ = -1;
  std::uint32_t epoch_ = 0;
  Vec3 last_{0.0f};
};

}  // namespace wb
