#pragma once
// The level 4 rat, one on every rat: it roams under its wanderer at speed 1.5; within 2 units
// (strictly) it stops, turns to the player and bites (ray 2, 0.1 per second, reported,
// "fffffffffffffffff" in the log); at an enemy health bar of exactly 0 it dies and lowers
// the enemy counter once. Every rat script that sees the counter at 0 raises the clear
// event once (50 coins each). From the player's defeat on no rat bites and no clear follows.

#include <cstdint>
#include <optional>

#include "engine/core/component.hpp"
#include "engine/core/handles.hpp"
#include "engine/physics/physics_world.hpp"
#include "game/levels/mission_steps.hpp"

namespace game {

class level_4 : public wb::Component {
  WB_TYPE(level_4)
 public:
  static constexpr BiteRay kBite{2.0f, 0.1f, true};
  static constexpr float kBiteReach = 2.0f;
  static constexpr float kRoamSpeed = 1.5f;
  static constexpr double kEmptyAfter = 2.0;
  static constexpr double kClearAfter = 4.0;

  wb::ObjectRef player;
  float distance1 = 0.0f;
  wb::ObjectRef firepoint;
  std::optional<wb::RayHit> Hitt;
  // 1: this script may still raise the clear event.
  std::int32_t stop = 1;
  wb::ObjectRef health_canvas;

  void on_start() override;
  void on_frame() override;

  void emptyscreen();
  void clearscreen();
  // Removes this rat (for a binding at the end of its die clip).
  void destroy();

  wb::ObjectRef hit_object() const { return Hitt ? Hitt->object : wb::ObjectRef(); }
  std::int32_t alive_flag() const { return stop2; }

 private:
  // 1: the rat is alive and its behaviour runs.
  std::int32_t stop2 = 1;
};

}  // namespace game
