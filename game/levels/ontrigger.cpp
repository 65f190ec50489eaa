/*
 * Takes health from an enemy when a trigger contact with an object tagged "Enemy" begins.
 */
#include "game/levels/ontrigger.hpp"

#include "engine/core/describe.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/elements.hpp"
#include "game/combat/enemyhealth.hpp"

namespace game {

const wb::TypeInfo& ontrigger::static_type() {
  static const wb::TypeInfo info = wb::describe<ontrigger>("ontrigger").build();
  return info;
}

void ontrigger::on_trigger_entry(wb::Object& other) {
  if (other.tag() != "Enemy") {
    return;
  }
  const enemyhealth* health = other.get<enemyhealth>();
  // Taking off 1 empties a bar that holds 1 or less, since the image keeps its fill at 0 or above.
  if (wb::Image* bar = health ? health->enemy_health.get() : nullptr) {
    bar->set_fill(bar->fill() - 1.0f);
  }
}

}  // namespace game
