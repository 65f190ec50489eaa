/*
 * Provides the steps from which level scripts build their frames: measure, turn, close in, bite,
 * test for defeat and clear. The steps keep no state of their own; their effects land in the
 * objects and clips passed in, in the controller's health bar and clearcount, and in the
 * class-wide bite report. A reference that no longer resolves gives an infinite distance, a false
 * result or no action, rather than an error.
 */
#include "game/levels/mission_steps.hpp"

#include <limits>

#include "engine/anim/clip.hpp"
#include "engine/anim/clip_animation.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/elements.hpp"
#include "game/combat/gameplay_ATTACK.hpp"
#include "game/play/gameplay.hpp"
#include "game/state/progress.hpp"

namespace game {

namespace {
constexpr std::string_view kPlayerTag = "Player";
// Factor of the facing step per second of frame time.
constexpr float kTurnFactor = 2.0f;
}  // namespace

float distance_between(const wb::ObjectRef& a, const wb::ObjectRef& b) {
  const wb::Object* first = a.get();
  const wb::Object* second = b.get();
  if (!first || !second) {
    return std::numeric_limits<float>::infinity();
  }
  return wb::distance(first->transform().position(), second->transform().position());
}

// Each frame covers a share of the angle still left, so the turn slows as it nears the player: at
// 0.02 s the factor is 0.04, or 4 percent, and from 0.5 s per frame the clamp completes the turn
// at once.
void face_player(wb::Object& enemy, const wb::Object& player) {
  wb::Transform& t = enemy.transform();
  const wb::Quat look =
      wb::look_rotation(player.transform().position() - t.position(), wb::kWorldUp);
  t.set_rotation(
      wb::slerp_clamped(t.rotation(), look, kTurnFactor * enemy.world().time().frame_time()));
}

void close_in(wb::Object& enemy, const wb::Object& player, float k) {
  wb::Transform& t = enemy.transform();
  t.set_position(wb::lerp_clamped(t.position(), player.transform().position(),
                                  k * enemy.world().time().frame_time()));
}

bool bite(const wb::ObjectRef& firepoint, const BiteRay& ray, std::optional<wb::RayHit>& hit,
          wb::World& world) {
  const wb::Object* origin = firepoint.get();
  const wb::PhysicsWorld* physics = world.system<wb::PhysicsWorld>();
  if (!origin || !physics) {
    hit.reset();
    return false;
  }
  // Only the first hit counts, so another object in front of the player blocks the bite, yet it
  // stays in hit for the caller to read.
  hit =
      physics->ray_cast(origin->transform().position(), origin->transform().forward(), ray.length);
  if (!hit || hit->tag != kPlayerTag) {
    return false;
  }
  if (gameplay* controller = level_controller(world)) {
    if (wb::Image* health = controller->health.get()) {
      // Scaling by frame time keeps the drain independent of the frame rate: a rate of 0.3 takes
      // 0.006 in a 0.02 s frame, and a bar filled to 1 empties in about 3.3 s.
      health->set_fill(health->fill() - ray.rate * world.time().frame_time());
    }
  }
  if (ray.report) {
    gameplay_ATTACK::class_wide(world).snakeattack = 1;
  }
  return true;
}

gameplay* level_controller(wb::World& world) {
  return world.find<gameplay>();
}

const gameplay* level_controller(const wb::World& world) {
  return world.find<gameplay>();
}

// A missing controller or health bar counts as not defeated.
bool player_defeated(const wb::World& world) {
  const gameplay* controller = level_controller(world);
  const wb::Image* health = controller ? controller->health.get() : nullptr;
  return health && health->fill() == 0.0f;
}

// Nothing here limits repeats: the coins follow each call, and only the clear panel is held to one
// opening, by clearcount. The script needs methods under both names.
void raise_clear(wb::Component& script, double empty_after, double clear_after) {
  wb::World& world = script.world();
  clear_event(world);
  script.call_later("emptyscreen", empty_after);
  script.call_later("clearscreen", clear_after);
}

void open_empty_panel(gameplay* controller) {
  // Only reads clearcount; spending it here would keep the later clear panel from opening.
  if (!controller || controller->clearcount != 1) {
    return;
  }
  controller->onclickbutton(gameplay::kEmptyPanel);
}

void open_clear_panel(gameplay* controller) {
  if (controller && controller->clearcount == 1) {
    controller->clearcount = 0;
    controller->onclickbutton(gameplay::kClearPanel);
  }
}

wb::ClipAnimation* clips_of(const wb::ObjectRef& object) {
  const wb::Object* o = object.get();
  return o ? o->get<wb::ClipAnimation>() : nullptr;
}

void prepare_clip(wb::ClipAnimation* clips, const std::shared_ptr<const wb::Clip>& clip, int layer,
                  bool loop) {
  if (clips && clip) {
    clips->set_layer(clip->name(), layer);
    clips->set_wrap(clip->name(), loop ? wb::WrapMode::loop : wb::WrapMode::once);
  }
}

void fade_to(wb::ClipAnimation* clips, const std::shared_ptr<const wb::Clip>& clip) {
  if (clips && clip) {
    clips->cross_fade(clip->name(), kMissionFade, wb::FadeMode::all_layers);
  }
}

void play_clip(const wb::ObjectRef& object, std::string_view name) {
  if (wb::ClipAnimation* clips = clips_of(object)) {
    clips->play(name);
  }
}

void stop_clip(const wb::ObjectRef& object, std::string_view name) {
  if (wb::ClipAnimation* clips = clips_of(object)) {
    clips->stop(name);
  }
}

}  // namespace game
