/*
 * Keeps a rigid body's settings and passes changes to the physics world it is registered with.
 * Setters work before registration too: values are stored first, and the world is told only if
 * there is one.
 */
#include "engine/physics/body.hpp"

#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "physics_internal.hpp"

namespace wb {

using physics_detail::to_bt;
using physics_detail::to_vec;

void Body::changed() {
  if (physics_) {
    physics_->impl().changed(*this);
  }
}

void Body::set_mass(float mass) {
  mass_ = mass;
  changed();
}

void Body::set_use_gravity(bool use) {
  use_gravity_ = use;
  // Gravity has its own, narrower refresh instead of going through changed().
  if (physics_) {
    physics_->impl().refresh_gravity(*this);
  }
}

void Body::set_kinematic(bool kinematic) {
  if (kinematic_ != kinematic) {
    kinematic_ = kinematic;
    changed();
  }
}

void Body::add_force(const Vec3& force) {
  pending_force_ += force;
}

Vec3 Body::velocity() const {
  // Until the body has an entry in the world, a registered one reports the velocity set in
  // advance.
  if (!entry_) {
    return physics_ ? initial_velocity_ : Vec3(0.0f);
  }
  return to_vec(static_cast<const btRigidBody*>(entry_->bt.get())->getLinearVelocity());
}

void Body::set_velocity(const Vec3& velocity) {
  initial_velocity_ = velocity;
  if (entry_) {
    auto* rb = static_cast<btRigidBody*>(entry_->bt.get());
    if (!rb->isStaticOrKinematicObject()) {
      rb->setLinearVelocity(to_bt(velocity));
      // Bullet does not wake a sleeping body when its velocity is set, so without this it could
      // stay still.
      rb->activate(true);
    }
  }
}

const TypeInfo& Body::static_type() {
  static const TypeInfo info =
      describe<Body>("Body")
          .property("mass", &Body::mass, &Body::set_mass)
          .property("use_gravity", &Body::use_gravity, &Body::set_use_gravity)
          .property("kinematic", &Body::kinematic, &Body::set_kinematic)
          .build();
  return info;
}

}  // namespace wb
