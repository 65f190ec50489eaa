/*
 * Runs one chaser through a row of separate checks, not exclusive branches: chase, bite, defeat,
 * release, goal. They communicate through stop, which a later check may overwrite, so their order
 * decides whether the next frame may chase.
 */
#include "game/levels/level_3.hpp"

#include "engine/anim/clip_animation.hpp"
#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "game/levels/ontriggerclear.hpp"
#include "game/play/gameplay.hpp"

namespace game {

namespace {
constexpr int kAttackLayer = 11;
constexpr int kRunLayer = 12;
constexpr int kIdleLayer = 12;
}  // namespace

const wb::TypeInfo& level_3::static_type() {
  static const wb::TypeInfo info = wb::describe<level_3>("level_3")
                                       .field("player", &level_3::player)
                                       .field("distance", &level_3::distance)
                                       .reading("Hitt", &level_3::hit_object)
                                       .field("speed", &level_3::speed)
                                       .field("firepoint", &level_3::firepoint)
                                       .field("run", &level_3::run)
                                       .field("attack", &level_3::attack)
                                       .field("idle", &level_3::idle)
                                       .field("stop", &level_3::stop)
                                       .op("idle_animation", &level_3::idle_animation)
                                       .build();
  return info;
}

void level_3::on_start() {
  wb::ClipAnimation* clips = object().get<wb::ClipAnimation>();
  prepare_clip(clips, attack, kAttackLayer, true);
  prepare_clip(clips, run, kRunLayer, true);
  prepare_clip(clips, idle, kIdleLayer, true);
  stop = 1;
}

void level_3::on_frame() {
  wb::ClipAnimation* clips = object().get<wb::ClipAnimation>();
  const wb::Object* target = player.get();
  // Measured before the chase moves the enemy, so the bite test below uses the distance from
  // before this frame's step.
  distance = distance_between(object().ref(), player);

  const gameplay* controller = level_controller(world());
  if (controller && controller->stooper && stop == 1 && target) {
    speed = 1.0f;
    fade_to(clips, run);
    close_in(object(), *target, speed);
    face_player(object(), *target);
  }

  if (distance <= kBiteReach) {
    speed = 0.0f;
    stop = 0;
    fade_to(clips, attack);
    bite(firepoint, kBite, Hitt, world());
  }

  // Defeat leaves stop alone; whether the enemy still chases then depends on the controller's
  // stooper flag.
  if (player_defeated(world())) {
    call_later("idle_animation", 0.0);
  }

  // Releases the chase for the next frame only: if the distance grows from 1.5 to 3, this frame
  // still stands, sets stop to 1, and the following one runs.
  if (distance > kBiteReach) {
    stop = 1;
  }

  // Must stay after the release above, which would otherwise set stop back to 1 for an enemy
  // farther than 2 units away.
  const ontriggerclear* goal = world().find<ontriggerclear>();
  if (goal && goal->idlee == 0) {
    call_later("idle_animation", 0.0);
    stop = 0;
  }
}

void level_3::idle_animation() {
  fade_to(object().get<wb::ClipAnimation>(), idle);
}

}  // namespace game
