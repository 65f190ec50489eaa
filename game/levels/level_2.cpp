/*
 * Runs a mission with two animals from one frame step: refresh the label, test for the win,
 * measure both distances, then drive each animal by its own band. The flag stop is true while the
 * mission is open; win() clears it, which ends the driving and keeps the win from repeating. The
 * two closing panels follow as delayed calls.
 */
#include "game/levels/level_2.hpp"

#include <string>

#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/elements.hpp"
#include "game/combat/PatrolBehavior.hpp"
#include "game/combat/enemyhealth.hpp"
#include "game/play/gameplay.hpp"
#include "game/state/keys.hpp"
#include "game/state/objects.hpp"
#include "game/state/progress.hpp"

namespace game {

// The two op names are the same strings that win() passes to call_later, so rename them together.
const wb::TypeInfo& level_2::static_type() {
  static const wb::TypeInfo info = wb::describe<level_2>("level_2")
                                       .field("player", &level_2::player)
                                       .field("enemy", &level_2::enemy)
                                       .field("enemy2", &level_2::enemy2)
                                       .field("distance1", &level_2::distance1)
                                       .field("distance2", &level_2::distance2)
                                       .field("firepoint", &level_2::firepoint)
                                       .field("firepoint2", &level_2::firepoint2)
                                       .reading("Hitt", &level_2::hit_object)
                                       .reading("hit2", &level_2::hit2_object)
                                       .field("gm", &level_2::gm)
                                       .field("stop", &level_2::stop)
                                       .field("enemyleft", &level_2::enemyleft)
                                       .field("totalenemy", &level_2::totalenemy)
                                       .field("health_canvas", &level_2::health_canvas)
                                       .op("emptyscreen", &level_2::emptyscreen)
                                       .op("clearscreen", &level_2::clearscreen)
                                       .build();
  return info;
}

void level_2::on_start() {
  show(health_canvas, false);
  totalenemy = 1;
  stop = true;
}

void level_2::on_frame() {
  if (wb::Text* label = enemyleft.get()) {
    label->set_text(std::to_string(totalenemy));
  }

  // The search is by type across the world, so the mission expects the goat's health to be the one
  // that is found. Without a health component or a bar the win is not tested.
  const enemyhealth* goat_health = world().find<enemyhealth>();
  const wb::Image* bar = goat_health ? goat_health->enemy_health.get() : nullptr;
  // Testing stop as well pays the reward once, even though the bar may still read 0 in later
  // frames.
  if (bar && bar->fill() == 0.0f && stop) {
    win();
  }

  distance1 = distance_between(player, enemy);
  distance2 = distance_between(player, enemy2);
  // In the winning frame stop is already false here, so neither animal is driven again and the die
  // and idle clips are not replaced by walk or attack.
  if (!stop) {
    return;
  }
  drive_goat();
  drive_second();
}

void level_2::win() {
  record_cleared_level(world());
  stop = false;
  play_clip(enemy, "Goat_die");
  play_clip(enemy2, "idle");
  switch_component<PatrolBehavior>(enemy2, false);
  // With the scale staying at 0.5, the delays of 1 and 3 scaled seconds last 2 and 6 real seconds.
  world().time().set_scale(kSlowMotion);
  call_later("emptyscreen", kEmptyAfter);
  call_later("clearscreen", kClearAfter);
  // The label was already written in this frame, so the 0 appears in the next one.
  totalenemy = 0;
  change_balance(world(), keys::coins, kClearReward);
}

void level_2::drive_goat() {
  wb::Object* goat = enemy.get();
  const wb::Object* target = player.get();
  if (!goat || !target) {
    return;
  }
  const float d = distance1;
  if (d < kGoatEngage && d > kBiteReach) {
    show(health_canvas, true);
    switch_component<PatrolBehavior>(enemy, false);
    play_clip(enemy, "Goat_walk");
    close_in(*goat, *target, kClosing);
    // Both band limits are exclusive: d = 3 closes in, d = 5 falls through to the patrol and d = 1
    // to the bite.
    face_player(*goat, *target);
  } else if (d <= kBiteReach) {
    // The health display and the patrol are not touched while biting; they keep the state the
    // previous band gave them.
    stop_clip(enemy, "Goat_walk");
    play_clip(enemy, "Goat_attack");
    bite(firepoint, kGoatBite, Hitt, world());
  } else {
    show(health_canvas, false);
    switch_component<PatrolBehavior>(enemy, true);
  }
}

void level_2::drive_second() {
  wb::Object* second = enemy2.get();
  const wb::Object* target = player.get();
  if (!second || !target) {
    return;
  }
  const float d = distance2;
  if (d < kSecondEngage && d > kBiteReach) {
    switch_component<PatrolBehavior>(enemy2, false);
    play_clip(enemy2, "walk");
    close_in(*second, *target, kClosing);
    face_player(*second, *target);
  } else if (d <= kBiteReach) {
    bite(firepoint2, kSecondBite, hit2, world());
    stop_clip(enemy2, "walk");
    play_clip(enemy2, "attack");
  } else {
    switch_component<PatrolBehavior>(enemy2, true);
  }
}

void level_2::emptyscreen() {
  // The controller wired into the scene's field, not a search.
  open_empty_panel(gm.get());
}

// Looks the controller up through the world, while emptyscreen uses the wired field gm.
void level_2::clearscreen() {
  open_clear_panel(level_controller(world()));
}

}  // namespace game
