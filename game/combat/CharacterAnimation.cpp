/*
 * Picks the player's locomotion clip from plain values and cross-fades to it late in the frame.
 * The start hook finds the mover and the clip animation; the after-frame hook gathers the inputs
 * from the mover, the joystick and the level and passes them to a function without state, which
 * returns a clip name. An empty name leaves the running clip alone.
 */
#include "game/combat/CharacterAnimation.hpp"

#include "engine/anim/clip_animation.hpp"
#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "engine/packages/joystick/touch_joystick.hpp"
#include "engine/physics/character_mover.hpp"
#include "game/play/gameplay.hpp"

namespace game {

namespace {
constexpr std::string_view kMove = "move";
constexpr std::string_view kIdle = "idle";
constexpr std::string_view kDeath = "death";
}  // namespace

const wb::TypeInfo& CharacterAnimation::static_type() {
  static const wb::TypeInfo info = wb::describe<CharacterAnimation>("CharacterAnimation")
                                       .field("cc", &CharacterAnimation::cc)
                                       .field("anim", &CharacterAnimation::anim)
                                       .build();
  return info;
}

// A test that holds overwrites the earlier ones, so their order is their priority. Grounded and
// dead with vertical 0.5 sets "move", then "death"; the last two tests need vertical 0, so "death"
// is returned.
std::string_view locomotion_clip(bool grounded, float vertical, float horizontal, bool dead) {
  std::string_view requested;
  if (grounded && vertical != 0.0f) {
    requested = kMove;
  }
  if (grounded && vertical == 0.0f && horizontal == 0.0f) {
    requested = kIdle;
  }
  if (dead) {
    requested = kDeath;
  }
  if (grounded && vertical == 0.0f && horizontal > 0.0f) {
    requested = kMove;
  }
  if (grounded && vertical == 0.0f && horizontal < 0.0f) {
    requested = kMove;
  }
  return requested;
}

void CharacterAnimation::on_start() {
  cc = object().get_in_subtree<wb::CharacterMover>();
  anim = object().get_in_subtree<wb::ClipAnimation>();
}

void CharacterAnimation::on_after_frame() {
  wb::ClipAnimation* clips = anim.get();
  if (!clips) {
    return;
  }
  const wb::CharacterMover* mover = cc.get();
  const auto* stick = world().find<wb::TouchJoystick>();
  const gameplay* level = world().find<gameplay>();
  // A missing mover counts as airborne, a missing joystick as centred and a missing level as
  // alive, so without a mover "death" is the one clip that can be requested.
  const bool grounded = mover && mover->grounded();
  const float vertical = stick ? stick->axis("Vertical") : 0.0f;
  const float horizontal = stick ? stick->axis("Horizontal") : 0.0f;
  const bool dead = level && level->tester2;
  // Only the last request of the frame shows, so asking once for it is the same as asking
  // for each in turn: a cross-fade to the clip already fading in continues it.
  const std::string_view clip = locomotion_clip(grounded, vertical, horizontal, dead);
  if (!clip.empty()) {
    clips->cross_fade(clip);
  }
}

}  // namespace game
