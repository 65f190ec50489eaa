/*
 * Runs an enemy that hunts, dies and helps to clear the level, steered by two separate flags. stop
 * covers the living behaviour: chase_step, then the health bar test that lowers the shared
 * counter. stop2 covers the right to clear and can outlast the enemy, so a dead enemy's script
 * goes on watching the counter. raise_clear pays at once and later calls emptyscreen and
 * clearscreen by name on this component.
 */
#include "game/levels/level_7.hpp"

#include "engine/anim/clip_animation.hpp"
#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/ui/elements.hpp"
#include "game/combat/enemyhealth.hpp"
#include "game/combat/randommove.hpp"
#include "game/levels/chase.hpp"
#include "game/levels/completelevel.hpp"
#include "game/play/gameplay.hpp"
#include "game/state/objects.hpp"

namespace game {

const wb::TypeInfo& level_7::static_type() {
  static const wb::TypeInfo info = wb::describe<level_7>("level_7")
                                       .field("player", &level_7::player)
                                       .field("distance1", &level_7::distance1)
                                       .field("stop2", &level_7::stop2)
                                       .reading("Hitt", &level_7::hit_object)
                                       .field("Walk", &level_7::Walk)
                                       .field("Run", &level_7::Run)
                                       .field("Die", &level_7::Die)
                                       .field("Attack", &level_7::Attack)
                                       .field("stop", &level_7::stop)
                                       .field("firepoint", &level_7::firepoint)
                                       .field("healthcanvas", &level_7::healthcanvas)
                                       .op("emptyscreen", &level_7::emptyscreen)
                                       .op("clearscreen", &level_7::clearscreen)
                                       .build();
  return info;
}

// Roaming and navigation are switched on explicitly, so an enemy whose two components were off
// beforehand still starts active.
void level_7::on_start() {
  switch_component<randommove>(object().ref(), true);
  switch_component<wb::NavAgent>(object().ref(), true);
  wb::ClipAnimation* clips = object().get<wb::ClipAnimation>();
  prepare_clip(clips, Walk, 30, true);
  prepare_clip(clips, Attack, 22, true);
  prepare_clip(clips, Run, 24, true);
  prepare_clip(clips, Die, 26, false);
  stop2 = 1;
  stop = 1;
}

void level_7::on_frame() {
  distance1 = distance_between(object().ref(), player);
  completelevel* counter = world().find<completelevel>();

  if (stop == 1) {
    const ChaseClips chase_clips{Walk, Run, Attack};
    chase_step(*this, player, distance1, chase_clips, firepoint, kBite, Hitt, healthcanvas);

    const enemyhealth* health = object().get<enemyhealth>();
    const wb::Image* bar = health ? health->enemy_health.get() : nullptr;
    // Follows chase_step so that the Die clip, the hidden display and the speed of 0 are set last
    // in the frame; with stop at 0 the chase does not run again to undo them.
    if (bar && bar->fill() == 0.0f) {
      fade_to(object().get<wb::ClipAnimation>(), Die);
      if (counter) {
        --counter->totalenemy;
      }
      show(healthcanvas, false);
      stop = 0;
      if (wb::NavAgent* agent = object().get<wb::NavAgent>()) {
        agent->set_speed(0.0f);
      }
    }
  }

  // Lies outside the stop block so that dead enemies reach it. With two enemies and an undefeated
  // player, the first death leaves the counter at 1 and that script's stop2 at 1; the second
  // leaves 0, and each script then raises once: 2 × 50 = 100 coins.
  if (stop2 == 1) {
    if (player_defeated(world())) {
      stop2 = 0;
      stop = 0;
      switch_component<wb::ClipAnimation>(object().ref(), false);
    }
    // Follows the defeat test in the same frame even when it has just spent stop2.
    if (counter && counter->totalenemy == 0) {
      // Spending stop2 along with this call keeps the next frame, which may still see 0, from
      // paying again.
      raise_clear(*this, kEmptyAfter, kClearAfter);
      stop = 0;
      stop2 = 0;
    }
  }
}

void level_7::emptyscreen() {
  open_empty_panel(level_controller(world()));
}

void level_7::clearscreen() {
  open_clear_panel(level_controller(world()));
}

void level_7::fail_screen() {
  gameplay* controller = level_controller(world());
  if (controller && controller->failcount == 1) {
    controller->failcount = 0;
    controller->onclickbutton(gameplay::kFailPanel);
  }
}

}  // namespace game
