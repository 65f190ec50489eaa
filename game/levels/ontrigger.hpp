#pragma once
// The enemy trigger: a trigger volume (a fire projectile, a trap) that empties the enemy
// health bar of every "Enemy" that enters it at once. Anything else passes unaffected, and
// so does an "Enemy" without an enemy health on its object. What the death means is the
// mission script's.

#include "engine/core/component.hpp"

namespace game {

class ontrigger : public wb::Component {
  WB_TYPE(ontrigger)
 public:
  void on_trigger_entry(wb::Object& other) override;
};

}  // namespace game
