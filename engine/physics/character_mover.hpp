#pragma once
// A character mover: an upright capsule that moves only when told to, with collisions.
//
// move(delta) sweeps the capsule through the world: it slides along walls, climbs steps up to
// `step_offset` and walkable slopes (no steeper than `slope_limit` degrees), slides down
// steeper ones, and stops on the ground. Other physics objects meet the capsule as a
// kinematic obstacle; rays hit it; trigger volumes see it enter. Gravity is the caller's: a
// mover only falls by the downward part of the deltas it is given.
//
// Registry fields: "radius" (0.5), "height" (2, end to end), "center" (0 0 0: the capsule's
// middle, offset from the object's origin in its local axes), "step_offset" (0.3),
// "slope_limit" (45 degrees). Sizes are world units; the object's scale does not change them.
// Colliders on the mover's own object and below it never block it.
//
// Off the physics world (not live, or no PhysicsWorld installed) move() translates the
// object without collisions and grounded() is false.

#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/physics/physics_world.hpp"

namespace wb {

namespace physics_detail {
struct Entry;
template <typename T>
class Registered;
}  // namespace physics_detail

class CharacterMover final : public Component {
  WB_TYPE(CharacterMover)
 public:
  // Moves by `delta` world units with collisions and writes the new position to the object.
  void move(const Vec3& delta);
  // True when the last move ended with walkable ground right below the capsule.
  bool grounded() const { return grounded_; }

  float radius() const { return radius_; }
  void set_radius(float radius);
  float height() const { return height_; }
  void set_height(float height);
  const Vec3& center() const { return center_; }
  void set_center(const Vec3& center);
  float step_offset() const { return step_offset_; }
  void set_step_offset(float offset) { step_offset_ = offset < 0.0f ? 0.0f : offset; }
  float slope_limit() const { return slope_limit_; }
  void set_slope_limit(float degrees);

 private:
  friend struct PhysicsWorld::Impl;
  template <typename T>
  friend class physics_detail::Registered;
  void changed();

  float radius_ = 0.5f;
  float height_ = 2.0f;
  Vec3 center_{0.0f};
  float step_offset_ = 0.3f;
  float slope_limit_ = 45.0f;
  bool grounded_ = false;

  PhysicsWorld* physics_ = nullptr;
  physics_detail::Entry* entry_ = nullptr;
  bool dirty_ = true;
  std::uint32_t registered_at_ = 0;  // its place in the physics world's list
};

}  // namespace wb
