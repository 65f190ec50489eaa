/*
 * Keeps a health number, mirrors it on a bar as a share of the maximum, and shows the bar's root
 * only near the player. The frame step handles visibility alone; the fill is written in Hit, and
 * start leaves it as it is.
 */
#include "game/combat/floatinghealth.hpp"

#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/elements.hpp"
#include "game/state/objects.hpp"

namespace game {

namespace {
constexpr std::string_view kPlayerTag = "Player";
}

const wb::TypeInfo& floatinghealth::static_type() {
  static const wb::TypeInfo info = wb::describe<floatinghealth>("floatinghealth")
                                       .field("health", &floatinghealth::health)
                                       .field("maxHealth", &floatinghealth::maxHealth)
                                       .field("healthBar", &floatinghealth::healthBar)
                                       .field("Player", &floatinghealth::Player)
                                       .field("LifeEnemy", &floatinghealth::LifeEnemy)
                                       .build();
  return info;
}

void floatinghealth::on_start() {
  Player = world().find_with_tag(kPlayerTag);
}

void floatinghealth::on_frame() {
  Player = world().find_with_tag(kPlayerTag);
  const wb::Object* player = Player.get();
  // With no player found, the root keeps the visibility it had.
  if (!player) {
    return;
  }
  const float apart = wb::distance(object().transform().position(), player->transform().position());
  show(LifeEnemy, apart < kShowDistance);
}

void floatinghealth::Hit(float damage) {
  // The number has no floor: 20 health less 30 damage leaves -10, while the bar stays at 0. With
  // the defaults, a first hit of 25 gives a fill of 0.75.
  health -= damage;
  if (wb::Image* bar = healthBar.get()) {
    bar->set_fill(health / maxHealth);
  }
}

}  // namespace game
