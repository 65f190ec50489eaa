/*
 * Runs a level from three proximity prompts to a delayed end sequence. The frame step measures the
 * distance to each enemy and shows the prompts of those in reach and not yet defeated. The prompt
 * handlers all go through defeat(), which clears the enemy's flag and lowers the count. When the
 * frame step finds the count at zero, it fires the clear event once and books empty_screen and
 * ClearGame, which open their panels through the gameplay controller.
 */
#include "game/combat/attack.hpp"

#include <string>

#include "engine/anim/clip.hpp"
#include "engine/anim/clip_animation.hpp"
#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/packages/minimap/minimap.hpp"
#include "engine/ui/elements.hpp"
#include "game/play/gameplay.hpp"
#include "game/state/objects.hpp"
#include "game/state/progress.hpp"
#include "game/state/sounds.hpp"

namespace game {

namespace {

// Layers of the level's attack clips; all play once.
constexpr int kAttackLayer = 11;
constexpr int kAttack1Layer = 2;
constexpr int kAttack2Layer = 3;
// First and last layout variant that may be drawn (position 0 is never chosen).
constexpr std::int32_t kFirstVariant = 1;
constexpr std::int32_t kLastVariant = 4;
// Length of the diagnostic ray, in units.
constexpr float kDebugRayLength = 10.0f;

// Layer and wrap mode are set under the clip's name, the same name the later cross-fades use. A
// null clip is skipped, so the clip fields may stay unset.
void set_clip(wb::ClipAnimation& clips, const std::shared_ptr<const wb::Clip>& clip, int layer) {
  if (clip) {
    clips.set_layer(clip->name(), layer);
    clips.set_wrap(clip->name(), wb::WrapMode::once);
  }
}

// Measures between the two objects' positions; a result of 0 stands for a missing object as well
// as for no distance.
float distance_between(const wb::ObjectRef& a, const wb::ObjectRef& b) {
  const wb::Object* from = a.get();
  const wb::Object* to = b.get();
  if (!from || !to) {
    return 0.0f;
  }
  return wb::distance(from->transform().position(), to->transform().position());
}

}  // namespace

const wb::TypeInfo& attack::static_type() {
  static const wb::TypeInfo info =
      wb::describe<attack>("attack")
          .field("Attack", &attack::Attack)
          .field("Attack1", &attack::Attack1)
          .field("Attack2", &attack::Attack2)
          .field("enemyleft", &attack::enemyleft)
          .field("projectile", &attack::projectile)
          .field("projectile1", &attack::projectile1)
          .field("player", &attack::player)
          .field("enemy", &attack::enemy)
          .field("enemy2", &attack::enemy2)
          .field("enemy3", &attack::enemy3)
          .field("pick", &attack::pick)
          .field("pick1", &attack::pick1)
          .field("pick2", &attack::pick2)
          .field("attack1", &attack::attack1)
          .field("attackfire", &attack::attackfire)
          .field("objective", &attack::objective)
          .field("run_button", &attack::run_button)
          .field("gm", &attack::gm)
          .field("distance", &attack::distance)
          .field("distance2", &attack::distance2)
          .field("distance3", &attack::distance3)
          .field("run", &attack::run)
          .field("attak", &attack::attak)
          .field("attakfire", &attack::attakfire)
          .field("counter", &attack::counter)
          .field("tes", &attack::tes)
          .field("tes2", &attack::tes2)
          .field("tes3", &attack::tes3)
          .field("tes4", &attack::tes4)
          .field("totalenemy", &attack::totalenemy)
          .op("unlockbuttonsattack", &attack::unlockbuttonsattack)
          .op("unlockbuttonsrun", &attack::unlockbuttonsrun)
          .op("unlockbuttonsattackfire", &attack::unlockbuttonsattackfire)
          .op("onclickattack2", &attack::onclickattack2)
          .op("onclickattack1", &attack::onclickattack1)
          .op("ok", &attack::ok)
          .op("empty_screen", &attack::empty_screen)
          .op("ClearGame", &attack::ClearGame)
          .build();
  return info;
}

void attack::on_create() {
  show(objective, true);
  // The + 1 keeps variant 4 in the draw, as the upper bound itself is left out.
  counter = world().random().range_int(kFirstVariant, kLastVariant + 1);
  // The loop visits the whole run list, so the layouts not drawn are hidden too, position 0 among
  // them. With a draw of 3, run[3], attak[3] and attakfire[3] are shown and the other visited
  // entries hidden. The length of run sets the limit: the other lists may be shorter, but entries
  // they have beyond it are not touched.
  for (std::size_t i = 0; i < run.size(); ++i) {
    const bool chosen = static_cast<std::int64_t>(i) == counter;
    show(run[i], chosen);
    if (i < attak.size()) {
      show(attak[i], chosen);
    }
    if (i < attakfire.size()) {
      show(attakfire[i], chosen);
    }
  }
}

void attack::on_start() {
  // The count and the flags are registered fields, so values they were given before the start are
  // overwritten here.
  totalenemy = kEnemies;
  tes = tes2 = tes3 = tes4 = true;
  show(run_button, false);
  show(pick, false);
  show(pick1, false);
  show(attack1, false);
  show(attackfire, false);
  // The tag lookups replace whatever the three enemy fields held before.
  enemy = world().find_with_tag("Enemy");
  enemy2 = world().find_with_tag("Enemy2");
  enemy3 = world().find_with_tag("Enemy3");
  // The delays of the end sequence count scaled time, so a scale left at 0 would hold them back.
  world().time().set_scale(1.0f);
  if (auto* clips = object().get<wb::ClipAnimation>()) {
    set_clip(*clips, Attack, kAttackLayer);
    set_clip(*clips, Attack1, kAttack1Layer);
    set_clip(*clips, Attack2, kAttack2Layer);
  }
}

void attack::on_frame() {
  if (wb::Text* label = enemyleft.get()) {
    label->set_text(std::to_string(totalenemy));
  }
  // The count stays at zero on later frames, so tes4 is what limits this block to one run. Both
  // delays count from this same frame, which puts the clear panel 2 s after the empty one. The
  // calls are booked by the names registered as ops in static_type, so a renamed op has to be
  // changed here as well.
  if (totalenemy <= 0 && tes4) {
    tes4 = false;
    call_later("empty_screen", kEmptyDelay);
    call_later("ClearGame", kClearDelay);
    clear_event(world());
  }
  distance = distance_between(player, enemy);
  distance2 = distance_between(player, enemy2);
  distance3 = distance_between(player, enemy3);
  show(pick, distance <= kPromptReach && tes);
  show(pick1, distance2 <= kPromptReach && tes2);
  show(pick2, distance3 <= kPromptReach && tes3);
}

// Shared path of the three prompt handlers. The flag comes in by reference: clearing it here is
// what stops on_frame from showing the prompt again while the player still stands in reach.
void attack::defeat(bool& flag, const wb::ObjectRef& target, const wb::ObjectRef& prompt,
                    const wb::ObjectRef& control) {
  // A prompt hides itself at once, but a call from elsewhere (a second press queued in the
  // same frame, the console) must not count the same enemy twice.
  if (!flag) {
    return;
  }
  if (auto* clips = object().get<wb::ClipAnimation>(); clips && Attack) {
    clips->cross_fade(Attack->name(), kAttackFade, wb::FadeMode::all_layers);
  }
  flag = false;
  // An empty target skips the effects, the sound and the map icon, but the prompt, the control and
  // the count below are still handled, so the level can reach its end.
  if (wb::Object* foe = target.get()) {
    // Both effects use the position and rotation read here, before the enemy is switched off.
    const wb::Vec3 where = foe->transform().position();
    const wb::Quat facing = foe->transform().rotation();
    if (projectile) {
      world().spawn(*projectile, where, facing);
    }
    if (projectile1) {
      world().spawn(*projectile1, where, facing);
    }
    foe->set_active(false);
    play_sound(world(), sounds::enemy_death);
    if (auto* marker = foe->get<wb::MapMarker>()) {
      marker->hide_icon();
    }
  }
  show(prompt, false);
  show(control, true);
  totalenemy -= 1;
}

void attack::unlockbuttonsattack() {
  defeat(tes, enemy, pick, attack1);
}

void attack::unlockbuttonsrun() {
  defeat(tes2, enemy2, pick1, run_button);
}

void attack::unlockbuttonsattackfire() {
  defeat(tes3, enemy3, pick2, attackfire);
}

void attack::onclickattack2() {
  if (auto* clips = object().get<wb::ClipAnimation>(); clips && Attack2) {
    clips->cross_fade(Attack2->name(), kAttackFade, wb::FadeMode::all_layers);
  }
}

void attack::onclickattack1() {
  // The engine has no debug drawing; the ray goes to the debug log instead.
  const wb::Vec3 from = object().transform().position();
  const wb::Vec3 to = from + object().transform().forward() * kDebugRayLength;
  wb::log_debug("debug ray (red, 0.5 s) from {} {} {} to {} {} {}", from.x, from.y, from.z, to.x,
                to.y, to.z);
}

// Prefers the wired controller and otherwise searches the world for one. The result can be null,
// which ok, empty_screen and ClearGame each check before using it.
gameplay* attack::controller() const {
  if (gameplay* wired = gm.get()) {
    return wired;
  }
  return world().find<gameplay>();
}

void attack::ok() {
  show(objective, false);
  if (gameplay* level = controller()) {
    level->onclickbutton(gameplay::kPlayPanel);
  }
}

void attack::empty_screen() {
  if (gameplay* level = controller()) {
    level->onclickbutton(gameplay::kEmptyPanel);
  }
}

// Opens the clear panel only while the controller's clearcount is 1. Setting it to 0 first makes a
// repeated call do nothing until the count is 1 again.
void attack::ClearGame() {
  gameplay* level = controller();
  if (level && level->clearcount == 1) {
    level->clearcount = 0;
    level->onclickbutton(gameplay::kClearPanel);
  }
}

}  // namespace game
