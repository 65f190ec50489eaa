#pragma once
// The level 7 enemy, one on every enemy of the group: it roams under its wanderer; within
// 10 units it shows its health display and navigates to the player, within 2 it stops,
// turns and bites (ray 2, 0.15 per second, reported); at an enemy health bar of exactly 0
// it dies and lowers the enemy counter once. Every script that sees the counter at 0 while
// it still holds its clear right raises the clear event (50 coins each, the clear panel
// once). At the player's defeat the enemy stops and its pose freezes, and its script can no
// longer clear (the counter test of that same frame still runs).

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

class level_7 : public wb::Component {
  WB_TYPE(level_7)
 public:
  static constexpr BiteRay kBite{2.0f, 0.15f, true};
  static constexpr double kEmptyAfter = 2.0;
  static constexpr double kClearAfter = 4.0;

  wb::ObjectRef player;
  float distance1 = 0.0f;
  // 1: this script may still raise the clear event.
  std::int32_t stop2 = 1;
  std::optional<wb::RayHit> Hitt;
  std::shared_ptr<const wb::Clip> Walk;
  std::shared_ptr<const wb::Clip> Run;
  std::shared_ptr<const wb::Clip> Die;
  std::shared_ptr<const wb::Clip> Attack;
  // 1: alive and active.
  std::int32_t stop = 1;
  wb::ObjectRef firepoint;
  wb::ObjectRef healthcanvas;

  void on_start() override;
  void on_frame() override;

  void emptyscreen();
  void clearscreen();

  wb::ObjectRef hit_object() const { return Hitt ? Hitt->object : wb::ObjectRef(); }

 private:
  // Opens the fail panel once per level load (shares failcount with the controller).
  [[maybe_unused]] void fail_screen();
};

}  // namespace game
