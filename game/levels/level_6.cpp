/*
 * Drives two kinds of animal whose speed and clips follow the distance to the player. level_6
 * handles its distance bands here, watches its own health bar and lowers the enemy counter held by
 * completelevel; a count of 0 leads to raise_clear and, by delayed calls, to the two panel
 * methods. level_6b hands its distance, clips and bite ray to chase_step and adds only the stop at
 * the player's defeat.
 */
#include "game/levels/level_6.hpp"

#include "engine/anim/clip_animation.hpp"
#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/ui/elements.hpp"
#include "game/combat/enemyhealth.hpp"
#include "game/combat/randommove.hpp"
#include "game/levels/chase.hpp"
#include "game/levels/completelevel.hpp"
#include "game/state/objects.hpp"

namespace game {

const wb::TypeInfo& level_6::static_type() {
  static const wb::TypeInfo info = wb::describe<level_6>("level_6")
                                       .field("player", &level_6::player)
                                       .field("distance1", &level_6::distance1)
                                       .field("stop2", &level_6::stop2)
                                       .field("health_canvas", &level_6::health_canvas)
                                       .field("Walk", &level_6::Walk)
                                       .field("Run", &level_6::Run)
                                       .field("Die", &level_6::Die)
                                       .field("stop", &level_6::stop)
                                       .op("emptyscreen", &level_6::emptyscreen)
                                       .op("clearscreen", &level_6::clearscreen)
                                       .build();
  return info;
}

// Both flags start at 1: stop gates the behaviour and the first clear check, stop2 the second
// check alone, so the second still works after the animal's death.
void level_6::on_start() {
  wb::ClipAnimation* clips = object().get<wb::ClipAnimation>();
  prepare_clip(clips, Walk, 21, true);
  prepare_clip(clips, Run, 22, true);
  prepare_clip(clips, Die, 23, false);
  stop2 = 1;
  show(health_canvas, false);
  stop = 1;
}

// The order within a frame matters: band, death, counter. Death follows the band so that its speed
// of 0, Die clip and hidden display override what the band has just set.
void level_6::on_frame() {
  distance1 = distance_between(object().ref(), player);
  wb::ClipAnimation* clips = object().get<wb::ClipAnimation>();
  wb::NavAgent* agent = object().get<wb::NavAgent>();
  completelevel* counter = world().find<completelevel>();

  if (stop == 1) {
    if (distance1 < kNear) {
      show(health_canvas, true);
      if (agent) {
        agent->set_speed(kRunSpeed);
      }
      fade_to(clips, Run);
    } else {
      fade_to(clips, Walk);
      if (agent) {
        agent->set_speed(kWalkSpeed);
      }
      show(health_canvas, false);
    }

    const enemyhealth* health = object().get<enemyhealth>();
    const wb::Image* bar = health ? health->enemy_health.get() : nullptr;
    // The exact comparison works because the image keeps its fill at 0 or above: a loss larger
    // than what is left ends on 0, not below it.
    if (bar && bar->fill() == 0.0f) {
      switch_component<randommove>(object().ref(), false);
      fade_to(clips, Die);
      // Without a counter the animal still dies, but nothing is counted and neither clear check
      // passes.
      if (counter) {
        --counter->totalenemy;
      }
      show(health_canvas, false);
      stop = 0;
      if (agent) {
        agent->set_speed(0.0f);
      }
    }

    // Still inside the block entered with stop at 1, so an animal that has just died runs it too.
    // With two prey, the first death leaves 1 and no check passes; the second leaves 0, and its
    // script raises here and again below, while the first prey's script raises only below: 3 × 50
    // = 150 coins.
    if (counter && counter->totalenemy == 0) {
      raise_clear(*this, kEmptyAfter, kClearAfter);
      stop = 0;
    }
  }

  if (counter && counter->totalenemy == 0 && stop2 == 1) {
    raise_clear(*this, kEmptyAfter, kClearAfter);
    stop2 = 0;
  }
}

void level_6::emptyscreen() {
  open_empty_panel(level_controller(world()));
}

void level_6::clearscreen() {
  open_clear_panel(level_controller(world()));
}

const wb::TypeInfo& level_6b::static_type() {
  static const wb::TypeInfo info = wb::describe<level_6b>("level_6b")
                                       .field("player", &level_6b::player)
                                       .field("distance1", &level_6b::distance1)
                                       .reading("Hitt", &level_6b::hit_object)
                                       .field("Walk", &level_6b::Walk)
                                       .field("Run", &level_6b::Run)
                                       .field("Die", &level_6b::Die)
                                       .field("Attack", &level_6b::Attack)
                                       .field("stop", &level_6b::stop)
                                       .field("firepoint", &level_6b::firepoint)
                                       .build();
  return info;
}

void level_6b::on_start() {
  switch_component<randommove>(object().ref(), true);
  switch_component<wb::NavAgent>(object().ref(), true);
  wb::ClipAnimation* clips = object().get<wb::ClipAnimation>();
  prepare_clip(clips, Walk, 21, true);
  prepare_clip(clips, Run, 2, true);
  prepare_clip(clips, Attack, 2, true);
  prepare_clip(clips, Die, 23, false);
  stop = 1;
}

void level_6b::on_frame() {
  distance1 = distance_between(object().ref(), player);
  if (stop != 1) {
    return;
  }
  const ChaseClips chase_clips{Walk, Run, Attack};
  chase_step(*this, player, distance1, chase_clips, firepoint, kBite, Hitt);
  // Tested after chase_step so that a bite that empties the bar is noticed in the same frame;
  // later frames then update only the distance.
  if (player_defeated(world())) {
    stop = 0;
    switch_component<wb::ClipAnimation>(object().ref(), false);
  }
}

}  // namespace game
