#pragma once
// A health bar floating over a creature: it holds a number and its maximum, shows the bar
// only while the player is closer than 8 units (exactly 8 hides it) and lowers the number by
// the damage passed to Hit. There is no death at 0.

#include "engine/core/component.hpp"
#include "engine/core/handles.hpp"

namespace wb {
class Image;
}

namespace game {

class floatinghealth : public wb::Component {
  WB_TYPE(floatinghealth)
 public:
  // The bar shows while the player is nearer than this.
  static constexpr float kShowDistance = 8.0f;

  // Current health, in the unit of Hit's damage.
  float health = 100.0f;
  // Health at a full bar; must be above 0.
  float maxHealth = 100.0f;
  // The bar; its fill shows health / maxHealth.
  wb::ComponentRef<wb::Image> healthBar;
  // The object tagged "Player", looked up again every frame.
  wb::ObjectRef Player;
  // The bar's root object, shown only near the player.
  wb::ObjectRef LifeEnemy;

  void on_start() override;
  void on_frame() override;

  // health -= damage; the bar shows health / maxHealth (within 0..1).
  void Hit(float damage);
};

}  // namespace game
