#pragma once
// The physics world: colliders, trigger volumes, rigid bodies and character movers on
// Bullet, and ray casts against them.
//
// Install one per World (app::install_engine_systems does), before the scene's objects wake.
// It watches the lifetimes of the physics components (colliders.hpp, body.hpp,
// character_mover.hpp) through the world: they join it when they become live and leave when
// they stop being live; on a world without a PhysicsWorld they do nothing physical.
//
// Each fixed step (World's physics step, 0.02 s), in this order:
//   1. everything whose object moved since the physics world last placed it (compared by
//      Transform::version) is moved there: static colliders, trigger volumes, kinematic
//      bodies, character movers, and dynamic bodies, which keep their velocity;
//   2. forces added with Body::add_force are applied for this one step;
//   3. the Bullet world steps once by the step length (gravity (0, -9.81, 0));
//   4. dynamic bodies that are awake write their pose back to their object;
//   5. trigger volumes are tested for overlaps. For every trigger volume and object that
//      began to overlap in this step, where at least one of the two carries a Body or a
//      CharacterMover, World::dispatch_trigger_entry(trigger object, other object) runs once,
//      after every such pair of the step is known. A pair fires again only after the object
//      has left the volume entirely (an object with several colliders counts once).
//
// Queries (ray_cast, CharacterMover::move) first bring the Bullet world up to date with the
// objects' transforms, so an object moved in this frame's per-frame hooks is found where it
// now stands.
//
// Colliders on an object that carries a Body, or under it in the hierarchy (down to the next
// Body), form that body's shape, placed as they stood when the shape was made; rays report
// the object of the part they hit, and the body's layer is that of its first collider.
// Trigger volumes and mesh colliders always stand on their own. Moving a collider to another
// parent takes effect when a physics component of that tree is next switched on or off.
// Two trigger volumes never enter each other.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/handles.hpp"
#include "engine/core/math.hpp"
#include "engine/core/world.hpp"

namespace wb {

class Collider;
class Body;
class CharacterMover;

// Layer 2 is left out of the default ray layers; every other layer (0..31) is in them.
inline constexpr int kIgnoreRayLayer = 2;
inline constexpr std::uint32_t kDefaultRayLayers = ~(std::uint32_t{1} << kIgnoreRayLayer);

// The first collider a ray met.
struct RayHit {
  ObjectRef object;       // the object of the collider that was hit
  Vec3 point{0.0f};       // world-space point where the ray met it
  float distance = 0.0f;  // from the ray's origin to `point`, in units
  std::string tag;        // the tag of `object` when it was hit
  Vec3 normal{0.0f};      // unit surface normal at `point`, facing the ray's origin
};

class PhysicsWorld : public System {
 public:
  Stage stage() const override { return Stage::physics; }
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void on_added(World& world) override;
  void on_component_live(Component& component) override;
  void on_component_stopped(Component& component) override;
  void on_physics_step(World& world, float step) override;

  // The first collider along the ray from `origin` in `direction` (any length, normalised
  // here) within `max_length` units, among the layers of `layer_mask` (bit n = layer n).
  // Trigger volumes are never hit, and a collider the ray starts inside is not hit. Returns
  // nothing for a zero direction or a length that is not positive.
  std::optional<RayHit> ray_cast(const Vec3& origin, const Vec3& direction, float max_length,
                                 std::uint32_t layer_mask = kDefaultRayLayers) const;

  // The objects whose colliders hold `point` (inside them or on their surface), among the
  // layers of `layer_mask`; trigger volumes never. A ray that starts there meets none of
  // them, so a caller to whom touching counts asks here first. For a body, the object of
  // the part that holds it; in the order the colliders joined the world.
  std::vector<ObjectRef> colliders_at(const Vec3& point,
                                      std::uint32_t layer_mask = kDefaultRayLayers) const;

  // Gravity for bodies that use it, in units per second squared; (0, -9.81, 0) by default.
  Vec3 gravity() const;
  void set_gravity(const Vec3& gravity);

  // Number of Bullet collision objects standing in the world (after bringing it up to date).
  int collision_object_count() const;

  // The Bullet state behind this facade, seen only by wb_physics itself.
  struct Impl;

 private:
  friend class Collider;
  friend class Body;
  friend class CharacterMover;
  Impl& impl() const { return *impl_; }

  std::unique_ptr<Impl> impl_;
};

}  // namespace wb
