/*
 * Runs one animal that stands and bites when the player is near and roams otherwise, until its
 * health bar is empty. Its death lowers the completelevel count shared through the world, and a
 * count of 0 raises the clear sequence. Two flags belong to each instance: stop2 is 1 while the
 * animal acts, stop is 1 while it may still raise the clear.
 */
#include "game/levels/level_4.hpp"

#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/ui/elements.hpp"
#include "game/combat/enemyhealth.hpp"
#include "game/combat/randommove.hpp"
#include "game/levels/completelevel.hpp"
#include "game/state/objects.hpp"

namespace game {

const wb::TypeInfo& level_4::static_type() {
  static const wb::TypeInfo info = wb::describe<level_4>("level_4")
                                       .field("player", &level_4::player)
                                       .field("distance1", &level_4::distance1)
                                       .field("firepoint", &level_4::firepoint)
                                       .reading("Hitt", &level_4::hit_object)
                                       .field("stop", &level_4::stop)
                                       .field("health_canvas", &level_4::health_canvas)
                                       .reading("stop2", &level_4::alive_flag)
                                       .op("emptyscreen", &level_4::emptyscreen)
                                       .op("clearscreen", &level_4::clearscreen)
                                       .op("destroy", &level_4::destroy)
                                       .build();
  return info;
}

void level_4::on_start() {
  stop2 = 1;
  show(health_canvas, false);
  stop = 1;
}

void level_4::on_frame() {
  distance1 = distance_between(object().ref(), player);
  wb::NavAgent* agent = object().get<wb::NavAgent>();
  randommove* wanderer = object().get<randommove>();
  completelevel* counter = world().find<completelevel>();

  if (stop2 == 1) {
    const wb::Object* target = player.get();
    // The limit is exclusive, and a missing player counts as out of reach, so the animal roams.
    if (distance1 < kBiteReach && target) {
      show(health_canvas, true);
      if (agent) {
        agent->set_speed(0.0f);
      }
      if (wanderer) {
        wanderer->set_enabled(false);
      }
      face_player(object(), *target);
      play_clip(object().ref(), "Rat_idle");
      if (bite(firepoint, kBite, Hitt, world())) {
        wb::log_line(wb::LogLevel::debug, "fffffffffffffffff");
      }
    } else {
      show(health_canvas, false);
      if (wanderer) {
        wanderer->set_enabled(true);
      }
      // Undoes the speed of 0 set while biting, without which the wanderer could pick destinations
      // but the agent would not walk.
      if (agent) {
        agent->set_speed(kRoamSpeed);
      }
      play_clip(object().ref(), "Rat_walk");
    }

    const enemyhealth* health = object().get<enemyhealth>();
    const wb::Image* bar = health ? health->enemy_health.get() : nullptr;
    // Tested after the behaviour above, so death has the last word in this frame: a roaming animal
    // has its wanderer switched on and then off again, and the die clip is requested last.
    if (bar && bar->fill() == 0.0f) {
      if (wanderer) {
        wanderer->set_enabled(false);
      }
      if (agent) {
        agent->set_speed(0.0f);
      }
      play_clip(object().ref(), "Rat_die");
      if (counter) {
        --counter->totalenemy;
      }
      // Closes the whole block, so one death lowers the count once, from 3 to 2, and not again in
      // every frame with an empty bar.
      stop2 = 0;
    }
  }

  // Outside the stop2 block, because a dead animal must still notice the count reaching 0. The
  // last kill takes it from 1 to 0 and gets here in the same frame.
  if (counter && counter->totalenemy == 0 && stop == 1) {
    raise_clear(*this, kEmptyAfter, kClearAfter);
    stop = 0;
    stop2 = 0;
  }

  // After a defeat this animal is no longer steered, its death no longer counts and it cannot
  // raise the clear.
  if (player_defeated(world())) {
    stop = 0;
    stop2 = 0;
  }
}

void level_4::emptyscreen() {
  open_empty_panel(level_controller(world()));
}

void level_4::clearscreen() {
  open_clear_panel(level_controller(world()));
}

// Removes the whole animal from the world, not just this script.
void level_4::destroy() {
  world().remove(object());
}

}  // namespace game
