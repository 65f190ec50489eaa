/*
 * Turns a melee hit into a lower health bar, a sound, a blood effect and a log line. The bar image
 * itself holds the health, so there is no second number to keep in step: start fills it, and each
 * hit reads the fill and writes back a smaller one.
 */
#include "game/combat/enemyhealth.hpp"

#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/elements.hpp"
#include "game/state/sounds.hpp"

namespace game {

const wb::TypeInfo& enemyhealth::static_type() {
  static const wb::TypeInfo info = wb::describe<enemyhealth>("enemyhealth")
                                       .field("enemy_health", &enemyhealth::enemy_health)
                                       .field("projectile2", &enemyhealth::projectile2)
                                       .op("enemyhealthloose", &enemyhealth::enemyhealthloose)
                                       .build();
  return info;
}

void enemyhealth::on_start() {
  if (wb::Image* bar = enemy_health.get()) {
    bar->set_fill(1.0f);
  }
}

void enemyhealth::enemyhealthloose() {
  if (wb::Image* bar = enemy_health.get()) {
    // A full bar drops to 0.85 and then to about 0.7. Without a bar the sound, effect and log line
    // still follow.
    bar->set_fill(bar->fill() - kMeleeDamage);
  }
  play_sound(world(), sounds::hit);
  if (projectile2) {
    world().spawn(*projectile2, object().transform().position(), object().transform().rotation());
  }
  wb::log_line(wb::LogLevel::debug, "bloddd");
}

}  // namespace game
