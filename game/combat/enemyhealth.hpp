#pragma once
// An enemy's health: the fill amount of its `enemy_health` image, full (1) when the scene
// starts and dead at exactly 0. A melee hit takes 0.15 off (the image clamps at 0, so the
// seventh hit on a full bar leaves exactly 0), spawns the blood effect at the enemy and
// writes "bloddd". What a bar at 0 means is the level mission's to decide.

#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/handles.hpp"
#include "engine/core/scene.hpp"

namespace wb {
class Image;
}

namespace game {

class enemyhealth : public wb::Component {
  WB_TYPE(enemyhealth)
 public:
  // Health lost per melee hit.
  static constexpr float kMeleeDamage = 0.15f;

  // The enemy's health bar: 1 full, 0 dead.
  wb::ComponentRef<wb::Image> enemy_health;
  // Blood effect spawned at the enemy on every melee hit.
  std::shared_ptr<const wb::Template> projectile2;

  void on_start() override;

  // One melee hit.
  void enemyhealthloose();
};

}  // namespace game
