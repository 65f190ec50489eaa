#pragma once
// Level 6 animals on the walkable mesh, roaming under their wanderers.
//
// level_6, the prey: within 5 units (strictly) of the player it runs (speed 1.5, the run
// clip, its health display shown), otherwise it walks (speed 1); at an enemy health bar of
// exactly 0 it dies and lowers the enemy counter once. A script that finds the counter at 0
// raises the clear event in each of two checks, the first only while its animal is alive,
// the second once per script: the prey that dies last pays 100 coins, every other prey 50,
// so n prey pay 50 × (n + 1); the clear panel opens once.
//
// level_6b, the hunter: within 10 units it navigates to the player (speed 2, run clip);
// within 2 it stops, turns and bites (ray 2, 0.15 per second, reported); beyond 10 it roams
// and walks. From the player's defeat on it does nothing more and its pose freezes. It is
// not counted and raises no clear.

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

class level_6 : public wb::Component {
  WB_TYPE(level_6)
 public:
  static constexpr float kNear = 5.0f;
  static constexpr float kRunSpeed = 1.5f;
  static constexpr float kWalkSpeed = 1.0f;
  static constexpr double kEmptyAfter = 2.0;
  static constexpr double kClearAfter = 4.0;

  wb::ObjectRef player;
  float distance1 = 0.0f;
  // 1: the second clear check may still run.
  std::int32_t stop2 = 1;
  wb::ObjectRef health_canvas;
  std::shared_ptr<const wb::Clip> Walk;
  std::shared_ptr<const wb::Clip> Run;
  std::shared_ptr<const wb::Clip> Die;
  // 1: alive and running; 0 after its death or the first clear check.
  std::int32_t stop = 1;

  void on_start() override;
  void on_frame() override;

  void emptyscreen();
  void clearscreen();
};

class level_6b : public wb::Component {
  WB_TYPE(level_6b)
 public:
  static constexpr BiteRay kBite{2.0f, 0.15f, true};

  wb::ObjectRef player;
  float distance1 = 0.0f;
  std::optional<wb::RayHit> Hitt;
  std::shared_ptr<const wb::Clip> Walk;
  std::shared_ptr<const wb::Clip> Run;
  std::shared_ptr<const wb::Clip> Die;
  std::shared_ptr<const wb::Clip> Attack;
  // 1: active; 0 from the player's defeat on.
  std::int32_t stop = 1;
  wb::ObjectRef firepoint;

  void on_start() override;
  void on_frame() override;

  wb::ObjectRef hit_object() const { return Hitt ? Hitt->object : wb::ObjectRef(); }
};

}  // namespace game
