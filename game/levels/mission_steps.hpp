#pragma once
// The steps every mission script of the levels shares, each with the numbers of its level:
// the distance to the player, the facing and closing steps, the bite ray, the test for the
// player's defeat, the clear event and the two screens that follow it.
//
// Main thread only; every step works on the world of the component or object it is given.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/handles.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/physics_world.hpp"

namespace wb {
class Clip;
class ClipAnimation;
class Object;
class World;
}  // namespace wb

namespace game {

class gameplay;

// One member of the family's bite: the ray's reach and the drain it causes.
struct BiteRay {
  float length;  // maximum length of the ray from the fire point, in units
  float rate;    // share of the player health bar lost per second of biting
  bool report;   // a connecting bite sets gameplay_ATTACK's bite report
};

// Fade of every cross-fade a mission script asks for (stopping all other clips).
inline constexpr float kMissionFade = 0.1f;

// Straight-line 3D distance between the positions of two objects; a missing object gives
// an infinite distance, so no band holds for it.
float distance_between(const wb::ObjectRef& a, const wb::ObjectRef& b);

// Facing step: the enemy turns towards the player along the full 3D direction with the
// world up axis, by the spherical interpolation factor 2 × frame time.
void face_player(wb::Object& enemy, const wb::Object& player);

// Closing step: the enemy covers the share k × frame time (clamped to 0..1) of the
// remaining distance to the player.
void close_in(wb::Object& enemy, const wb::Object& player, float k);

// Bite ray: one ray from the fire point along its forward axis, `bite.length` long, against
// the default layers. When its first hit is tagged "Player", the player health bar loses
// `bite.rate` × frame time (the image keeps it at 0 or above) and, where the level says so,
// the bite report is set. The hit, if any, is kept in `hit`. True when the bite connected.
bool bite(const wb::ObjectRef& firepoint, const BiteRay& bite, std::optional<wb::RayHit>& hit,
          wb::World& world);

// The scene's level play controller, or nullptr.
gameplay* level_controller(wb::World& world);
const gameplay* level_controller(const wb::World& world);

// The player health bar is exactly 0.
bool player_defeated(const wb::World& world);

// Clear event of a script: the level's clear event (clear_event: +50 "coins", the level
// stored as cleared), then `emptyscreen` after `empty_after` and `clearscreen` after
// `clear_after` seconds of scaled time, both called by name on `script`.
void raise_clear(wb::Component& script, double empty_after, double clear_after);

// What `emptyscreen` does: the empty panel (6), unless the clear panel has already opened
// in this level load. A repeated goal or finish contact schedules its `emptyscreen` after
// the clear panel may be up; the empty panel must not take that panel's place (nor the
// loading panel's that its next button opened).
void open_empty_panel(gameplay* controller);
// What `clearscreen` does: the clear panel (2), once per level load (`clearcount`).
void open_clear_panel(gameplay* controller);

// The object's clip animation, or nullptr.
wb::ClipAnimation* clips_of(const wb::ObjectRef& object);
// Sets a clip's layer and wrap mode by the name of the referenced clip.
void prepare_clip(wb::ClipAnimation* clips, const std::shared_ptr<const wb::Clip>& clip, int layer,
                  bool loop);
// Cross-fades to the referenced clip over kMissionFade, stopping every other clip.
void fade_to(wb::ClipAnimation* clips, const std::shared_ptr<const wb::Clip>& clip);
// Plays a clip by name (stopping the others of its layer) / stops it.
void play_clip(const wb::ObjectRef& object, std::string_view name);
void stop_clip(const wb::ObjectRef& object, std::string_view name);

// Switches the first component of type T on the object on or off.
template <typename T>
void switch_component(const wb::ObjectRef& object, bool on) {
  if (wb::Object* o = object.get()) {
    if (T* c = o->get<T>()) {
      c->set_enabled(on);
    }
  }
}

}  // namespace game
