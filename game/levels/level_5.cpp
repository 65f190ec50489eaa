/*
 * Runs a rescue mission as a per-frame check followed by a chain of delayed calls. While stooper
 * is 0, on_frame switches the guard between patrol and biting by distance and then looks at its
 * health bar. An empty bar leads once to guard_dies, which sets stooper and schedules the death
 * clip, the door and the brother's release by method name. Winning does not pass through that
 * chain: a trigger contact raises the clear event, whose two panel calls come back to this
 * component.
 */
#include "game/levels/level_5.hpp"

#include <string>

#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/ui/elements.hpp"
#include "engine/visual/material.hpp"
#include "engine/visual/model.hpp"
#include "game/combat/PatrolBehavior.hpp"
#include "game/combat/childFollowScript2.hpp"
#include "game/combat/enemyhealth.hpp"
#include "game/state/keys.hpp"
#include "game/state/objects.hpp"
#include "game/state/progress.hpp"

namespace game {

// The op names equal the strings that guard_dies and raise_clear hand to call_later, so a rename
// has to reach both places.
const wb::TypeInfo& level_5::static_type() {
  static const wb::TypeInfo info = wb::describe<level_5>("level_5")
                                       .field("snakematerial", &level_5::snakematerial)
                                       .field("skinn", &level_5::skinn)
                                       .field("enemy", &level_5::enemy)
                                       .field("player", &level_5::player)
                                       .field("distance", &level_5::distance)
                                       .reading("hitt", &level_5::hit_object)
                                       .field("firepoint2", &level_5::firepoint2)
                                       .field("enemy_left", &level_5::enemy_left)
                                       .field("totalenemy", &level_5::totalenemy)
                                       .field("cage", &level_5::cage)
                                       .field("brother", &level_5::brother)
                                       .field("health_canvas", &level_5::health_canvas)
                                       .field("finishline", &level_5::finishline)
                                       .field("stooper", &level_5::stooper)
                                       .op("emptyscreen", &level_5::emptyscreen)
                                       .op("clearscreen", &level_5::clearscreen)
                                       .op("dead", &level_5::dead)
                                       .op("doorpen", &level_5::doorpen)
                                       .op("nev_mesh_open", &level_5::nev_mesh_open)
                                       .build();
  return info;
}

// Overwrites whatever the described fields held before. The brother's agent and follow script go
// off here, and nev_mesh_open later switches the same two on.
void level_5::on_start() {
  stooper = 0;
  show(finishline, false);
  show(health_canvas, false);
  totalenemy = 2;
  switch_component<wb::NavAgent>(brother, false);
  switch_component<childFollowScript2>(brother, false);
  switch_component<PatrolBehavior>(enemy, true);
  dress_player();
}

void level_5::dress_player() {
  const std::int32_t chosen = read_int(world(), keys::skin);
  const wb::Object* model_holder = skinn.get();
  wb::Model* model = model_holder ? model_holder->get_in_subtree<wb::Model>() : nullptr;
  for (std::size_t i = 0; i < snakematerial.size(); ++i) {
    // Compared as signed 64-bit values, so a negative choice matches no index: with 3 materials, a
    // stored 3 or -1 leaves the model as it is.
    if (model && static_cast<std::int64_t>(chosen) == static_cast<std::int64_t>(i)) {
      model->set_material(snakematerial[i]);
    }
  }
}

void level_5::on_frame() {
  // Runs before the stooper test so that the label still updates after the guard's death: the
  // count falls to 1 late in one frame and is written at the start of the next.
  if (wb::Text* label = enemy_left.get()) {
    label->set_text(std::to_string(totalenemy));
  }
  if (stooper != 0) {
    return;
  }
  distance = distance_between(player, enemy);
  wb::Object* guard = enemy.get();
  const wb::Object* target = player.get();
  // A missing object makes the distance infinite, so the reach test fails too; the pointer tests
  // protect the dereferences below.
  if (distance <= kBiteReach && guard && target) {
    show(health_canvas, true);
    switch_component<PatrolBehavior>(enemy, false);
    face_player(*guard, *target);
    play_clip(enemy, "attack");
    bite(firepoint2, kBite, hitt, world());
  } else {
    show(health_canvas, false);
    switch_component<PatrolBehavior>(enemy, true);
  }

  // Placed after the attack branch so that, once the player is defeated, the idle clip is the last
  // one requested in the frame.
  if (player_defeated(world())) {
    play_clip(enemy, "zombieidle");
  }

  const enemyhealth* health = guard ? guard->get<enemyhealth>() : nullptr;
  const wb::Image* bar = health ? health->enemy_health.get() : nullptr;
  if (bar && bar->fill() == 0.0f && stooper == 0) {
    guard_dies();
  }
}

void level_5::guard_dies() {
  // From the next frame on_frame stops after the label, so patrol is not switched back on and this
  // method does not run twice.
  stooper = 1;
  switch_component<PatrolBehavior>(enemy, false);
  --totalenemy;
  call_later("dead", kDeadAfter);
  call_later("doorpen", kDoorAfter);
  // Removal after 4 s leaves the death clip, started after 1 s, up to 3 s to play.
  if (wb::Object* guard = enemy.get()) {
    world().remove(*guard, kRemoveGuardAfter);
  }
  show(finishline, true);
  call_later("nev_mesh_open", kFollowAfter);
}

void level_5::on_trigger_entry(wb::Object& other) {
  if (other.tag() == "Finish") {
    raise_clear(*this, kEmptyAfter, kClearAfter);
  }
}

void level_5::emptyscreen() {
  open_empty_panel(level_controller(world()));
}

void level_5::clearscreen() {
  open_clear_panel(level_controller(world()));
}

void level_5::dead() {
  play_clip(enemy, "zombiedead");
}

void level_5::doorpen() {
  play_clip(cage, "door");
}

void level_5::nev_mesh_open() {
  switch_component<wb::NavAgent>(brother, true);
  switch_component<childFollowScript2>(brother, true);
}

}  // namespace game
