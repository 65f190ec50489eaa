#pragma once
// The level 2 mission, one per scene: a patrolling goat that can be killed and a second
// patrolling animal that cannot. Each notices the player inside its band, closes in and
// turns, and bites when it is near. The level is won when the scene's enemy health (the
// goat's) is exactly 0: the goat dies, the second animal calms, the game slows to half
// speed, the label drops to 0, 50 coins are paid and the empty and clear panels follow.
//
// Bands (d = distance to the player, chosen afresh every frame):
//   goat:   1 < d < 5 close in (k 0.5) and turn, health display shown; d <= 1 bite
//           (ray 0.2, 0.15 per second, reported); d >= 5 back to its patrol, display hidden.
//   second: 1 < d < 8 close in (k 0.5) and turn; d <= 1 bite (ray 1, 0.3 per second,
//           reported); d >= 8 back to its patrol.
// The mission keeps going after the player's defeat (the level play controller fails it).

#include <cstdint>
#include <optional>

#include "engine/core/component.hpp"
#include "engine/core/handles.hpp"
#include "engine/physics/physics_world.hpp"
#include "game/levels/mission_steps.hpp"

namespace wb {
class Text;
}

namespace game {

class gameplay;

class level_2 : public wb::Component {
  WB_TYPE(level_2)
 public:
  static constexpr BiteRay kGoatBite{0.2f, 0.15f, true};
  static constexpr BiteRay kSecondBite{1.0f, 0.3f, true};
  static constexpr float kGoatEngage = 5.0f;
  static constexpr float kSecondEngage = 8.0f;
  static constexpr float kBiteReach = 1.0f;
  static constexpr float kClosing = 0.5f;
  // Seconds of scaled time (at half speed) from the win to the empty and clear panels.
  static constexpr double kEmptyAfter = 1.0;
  static constexpr double kClearAfter = 3.0;
  static constexpr float kSlowMotion = 0.5f;

  wb::ObjectRef player;
  // The goat ("Goat_walk", "Goat_attack", "Goat_die", a PatrolBehavior, the enemy health).
  wb::ObjectRef enemy;
  // The second animal ("walk", "attack", "idle", a PatrolBehavior).
  wb::ObjectRef enemy2;
  float distance1 = 0.0f;
  float distance2 = 0.0f;
  wb::ObjectRef firepoint;
  wb::ObjectRef firepoint2;
  std::optional<wb::RayHit> Hitt;
  std::optional<wb::RayHit> hit2;
  wb::ComponentRef<gameplay> gm;
  bool stop = true;
  wb::ComponentRef<wb::Text> enemyleft;
  std::int32_t totalenemy = 1;
  wb::ObjectRef health_canvas;

  void on_start() override;
  void on_frame() override;

  void emptyscreen();
  void clearscreen();

  wb::ObjectRef hit_object() const { return Hitt ? Hitt->object : wb::ObjectRef(); }
  wb::ObjectRef hit2_object() const { return hit2 ? hit2->object : wb::ObjectRef(); }

 private:
  void win();
  void drive_goat();
  void drive_second();
};

}  // namespace game
