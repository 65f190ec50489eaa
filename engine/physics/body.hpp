#pragma once
// A rigid body: the object moves under gravity, forces and collisions.
//
// The body's shape is made of the colliders on its object and below it (see
// physics_world.hpp); a body without colliders still moves but meets nothing. Its pose is
// written back to the object after every step in which it moved; moving the object's
// transform moves the body there, keeping its velocity.
//
// Registry fields: "mass" (1; 0 or less makes it immovable), "use_gravity" (true),
// "kinematic" (false: a kinematic body is moved only by its transform, pushes dynamic bodies
// and is not pushed).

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

class Body final : public Component {
  WB_TYPE(Body)
 public:
  float mass() const { return mass_; }
  void set_mass(float mass);
  bool use_gravity() const { return use_gravity_; }
  // Switches gravity for this body; takes effect from the next step.
  void set_use_gravity(bool use);
  bool kinematic() const { return kinematic_; }
  void set_kinematic(bool kinematic);

  // Adds a force (in newtons: mass units × units per second squared) that acts over the
  // next physics step only, so it changes the velocity by force × step / mass once. Forces
  // added before the next step add up.
  void add_force(const Vec3& force);
  // The force waiting for the next step.
  const Vec3& pending_force() const { return pending_force_; }

  // Linear velocity in units per second (zero when not registered or kinematic).
  Vec3 velocity() const;
  void set_velocity(const Vec3& velocity);

 private:
  friend struct PhysicsWorld::Impl;
  template <typename T>
  friend class physics_detail::Registered;
  void changed();

  float mass_ = 1.0f;
  bool use_gravity_ = true;
  bool kinematic_ = false;
  Vec3 pending_force_{0.0f};
  Vec3 initial_velocity_{0.0f};  // set before the body stands in the world

  PhysicsWorld* physics_ = nullptr;
  physics_detail::Entry* entry_ = nullptr;
  bool dirty_ = true;
  std::uint32_t registered_at_ = 0;  // its place in the physics world's list
};

}  // namespace wb
