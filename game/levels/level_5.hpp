#pragma once
// The level 5 rescue, one per scene. A guard patrols; within 4 units it stands, turns and
// bites (ray 1, 0.3 per second, not reported) and shows its health display. When its enemy
// health bar is exactly 0 it dies once: the label drops from 2 to 1, the finish line shows,
// and as delayed calls the guard plays its death clip (1 s), the cage door opens and the
// guard is removed (4 s), and the brother starts to follow the player (6 s). The level is
// won when this script's object touches a trigger tagged "Finish": every such contact pays
// 50 coins, stores the level and schedules the empty panel after 2 s and the clear panel
// after 6 s (which opens once per level load; a later empty panel does not replace it).
// The script also dresses the player's model in the chosen skin.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handles.hpp"
#include "engine/physics/physics_world.hpp"
#include "game/levels/mission_steps.hpp"

namespace wb {
class Material;
class Text;
}  // namespace wb

namespace game {

class level_5 : public wb::Component {
  WB_TYPE(level_5)
 public:
  static constexpr BiteRay kBite{1.0f, 0.3f, false};
  static constexpr float kBiteReach = 4.0f;
  static constexpr double kDeadAfter = 1.0;
  static constexpr double kDoorAfter = 4.0;
  static constexpr double kRemoveGuardAfter = 4.0;
  static constexpr double kFollowAfter = 6.0;
  static constexpr double kEmptyAfter = 2.0;
  static constexpr double kClearAfter = 6.0;

  std::vector<std::shared_ptr<const wb::Material>> snakematerial;
  wb::ObjectRef skinn;
  // The guard ("attack", "zombieidle", "zombiedead", a PatrolBehavior, an enemyhealth).
  wb::ObjectRef enemy;
  wb::ObjectRef player;
  float distance = 0.0f;
  std::optional<wb::RayHit> hitt;
  wb::ObjectRef firepoint2;
  wb::ComponentRef<wb::Text> enemy_left;
  std::int32_t totalenemy = 2;
  // The cage ("door" clip) and the brother (a NavAgent and a childFollowScript2).
  wb::ObjectRef cage;
  wb::ObjectRef brother;
  wb::ObjectRef health_canvas;
  // A trigger volume tagged "Finish".
  wb::ObjectRef finishline;
  // 0 while the guard lives; 1 from its death on.
  std::int32_t stooper = 0;

  void on_start() override;
  void on_frame() override;
  void on_trigger_entry(wb::Object& other) override;

  void emptyscreen();
  void clearscreen();
  void dead();
  void doorpen();
  void nev_mesh_open();

  wb::ObjectRef hit_object() const { return hitt ? hitt->object : wb::ObjectRef(); }

 private:
  void dress_player();
  void guard_dies();
};

}  // namespace game
