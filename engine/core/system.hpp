#pragma once
// An engine facility that takes part in the frame (input, physics, navigation, animation,
// UI, the ad networks): the world runs its hooks in the order of its stage (stage.hpp).

#include "engine/core/stage.hpp"

namespace wb {

class Component;
class World;

class System {
 public:
  virtual ~System() = default;
  // Where the system runs among the others; fixed for its life.
  virtual Stage stage() const = 0;
  // Once, when the system joins its world (add_system); a system that keeps its own record
  // of certain components asks for their lifetimes here (World::watch_lifetimes).
  virtual void on_added(World& world) { (void)world; }
  // A component of a watched type became live (enabled, on an object active in the
  // hierarchy), before its own enable hook; and stopped being live (switched off, its
  // object deactivated or removed), after its disable hook. A world that goes tells its
  // watchers that every live component stops (without hooks) before its objects go.
  virtual void on_component_live(Component& component) { (void)component; }
  virtual void on_component_stopped(Component& component) { (void)component; }
  // First in the frame, before a requested scene load and before the clock moves: input
  // queued since the last frame is flushed here, so its presses run at one place.
  virtual void on_frame_begin(World& world) { (void)world; }
  virtual void on_physics_step(World& world, float step) { (void)world, (void)step; }
  virtual void on_frame(World& world, float frame_time) { (void)world, (void)frame_time; }
  virtual void on_after_frame(World& world, float frame_time) { (void)world, (void)frame_time; }
  // After a scene's objects have been created (navigation builds its walkable mesh here).
  virtual void on_scene_loaded(World& world) { (void)world; }
  // While any system holds the world still (the app in the background, a full-screen ad
  // over the game), a frame runs its frame-start pass and then nothing but every system's
  // on_still_frame: no scene load, no step, no hook, no delayed call; no time passes.
  virtual bool holds_still() const { return false; }
  virtual void on_still_frame(World& world, double real_seconds) {
    (void)world, (void)real_seconds;
  }
};

}  // namespace wb
