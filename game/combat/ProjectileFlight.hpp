#pragma once
// The fire projectile's own motion: from where it was spawned it flies straight along its
// forward direction at `speed` units per second, and it is removed after `lifetime` seconds
// or in the frame after it first touches anything that is not tagged "Player" (its trigger
// volume meets the thing; a trigger behaviour on the same object, such as the missions'
// enemy trigger, hears the same contact before the removal takes effect).

#include "engine/core/component.hpp"

namespace game {

class ProjectileFlight : public wb::Component {
  WB_TYPE(ProjectileFlight)
 public:
  // Units per second along the spawn-time forward direction.
  float speed = 14.0f;
  // Seconds of scaled time before the projectile is removed without a hit.
  float lifetime = 3.0f;

  void on_start() override;
  void on_frame() override;
  void on_trigger_entry(wb::Object& other) override;

  // True once it has touched something and its removal is under way.
  bool hit() const { return hit_; }

 private:
  bool hit_ = false;
};

}  // namespace game
