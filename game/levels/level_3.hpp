#pragma once
// The level 3 chaser, one on every enemy that runs after the player: while play runs and it
// did not bite in the last frame it runs after the player (closing k 1) and turns; within
// 2 units it bites (ray 10, 0.2 per second, not reported), whatever the play state; a bite
// keeps it from chasing until its distance is above 2 again. On the player's defeat or once
// the goal is reached it stands idle; after the goal it never chases again.

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/component.hpp"
#include "engine/core/handles.hpp"
#include "engine/physics/physics_world.hpp"
#include "game/levels/mission_steps.hpp"

namespace wb {
class Clip;
}

namespace game {

class level_3 : public wb::Component {
  WB_TYPE(level_3)
 public:
  static constexpr BiteRay kBite{10.0f, 0.2f, false};
  static constexpr float kBiteReach = 2.0f;

  wb::ObjectRef player;
  float distance = 0.0f;
  std::optional<wb::RayHit> Hitt;
  // Closing factor: 1 just before each closing step, 0 once the enemy bites.
  float speed = 0.0f;
  wb::ObjectRef firepoint;
  std::shared_ptr<const wb::Clip> run;
  std::shared_ptr<const wb::Clip> attack;
  std::shared_ptr<const wb::Clip> idle;
  // 1: may chase in the next frame; 0: bit in this frame, or the goal is reached.
  std::int32_t stop = 1;

  void on_start() override;
  void on_frame() override;

  // Delayed call: cross-fade to the idle clip.
  void idle_animation();

  wb::ObjectRef hit_object() const { return Hitt ? Hitt->object : wb::ObjectRef(); }
};

}  // namespace game
