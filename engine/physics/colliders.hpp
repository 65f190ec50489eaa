#pragma once
// Collider shapes: box, sphere, capsule and triangle mesh.
//
// A collider takes part in physics while it is live and its world has a PhysicsWorld. On its
// own it is a static obstacle that follows its object's transform (and its scale); under a
// Body it is part of that body's shape (see physics_world.hpp). With `trigger` set it is a
// trigger volume: nothing collides with it and rays pass through it, and objects entering it
// fire trigger-entry hooks.
//
// Registry fields, shared: "center" (offset from the object's origin, in its local axes),
// "trigger" (bool, false), "layer" (0..31, 0; layer 2 is left out of the default ray layers).

#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/physics/physics_world.hpp"

namespace wb {

class Body;

namespace physics_detail {
struct Entry;
template <typename T>
class Registered;
}  // namespace physics_detail

class Collider : public Component {
 public:
  enum class Shape { box, sphere, capsule, mesh };

  Shape shape() const { return shape_; }

  const Vec3& center() const { return center_; }
  void set_center(const Vec3& center);
  bool trigger() const { return trigger_; }
  void set_trigger(bool trigger);
  std::int32_t layer() const { return layer_; }
  // Clamped to 0..31.
  void set_layer(std::int32_t layer);

 protected:
  explicit Collider(Shape shape) : shape_(shape) {}
  // Tells the physics world to rebuild the shape (after a size change).
  void changed();

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorld::Impl;
  template <typename T>
  friend class physics_detail::Registered;

  Shape shape_;
  Vec3 center_{0.0f};
  bool trigger_ = false;
  std::int32_t layer_ = 0;

  // Kept by the physics world while registered.
  PhysicsWorld* physics_ = nullptr;
  physics_detail::Entry* entry_ = nullptr;  // its own Bullet object, when it stands alone
  Body* owner_ = nullptr;                   // the body whose shape it is part of
  std::uint64_t serial_ = 0;
  bool dirty_ = true;
  std::uint32_t registered_at_ = 0;    // its place in the physics world's list
  std::vector<ObjectId> overlapping_;  // trigger volumes: objects inside since their entry
};

// A box of `size` (full extents along the object's axes; "size", default 1 1 1).
class BoxCollider final : public Collider {
  WB_TYPE(BoxCollider)
 public:
  BoxCollider() : Collider(Shape::box) {}
  const Vec3& size() const { return size_; }
  // Each extent is taken as its absolute value.
  void set_size(const Vec3& size);

 private:
  Vec3 size_{1.0f};
};

// A sphere ("radius", default 0.5).
class SphereCollider final : public Collider {
  WB_TYPE(SphereCollider)
 public:
  SphereCollider() : Collider(Shape::sphere) {}
  float radius() const { return radius_; }
  void set_radius(float radius);

 private:
  float radius_ = 0.5f;
};

// A capsule along the object's Y axis: "radius" (0.5) and "height" (2, end to end including
// both caps; a height below twice the radius makes it a sphere).
class CapsuleCollider final : public Collider {
  WB_TYPE(CapsuleCollider)
 public:
  CapsuleCollider() : Collider(Shape::capsule) {}
  float radius() const { return radius_; }
  void set_radius(float radius);
  float height() const { return height_; }
  void set_height(float height);

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
};

// A static triangle mesh: "triangles", a list of corner points in the object's local space,
// three per triangle (a trailing incomplete triangle is ignored). Never part of a body's
// shape. Rays meet only the front face (counter-clockwise corners seen from the ray).
class MeshCollider final : public Collider {
  WB_TYPE(MeshCollider)
 public:
  MeshCollider() : Collider(Shape::mesh) {}
  const std::vector<Vec3>& triangles() const { return triangles_; }
  void set_triangles(const std::vector<Vec3>& corners);

 private:
  std::vector<Vec3> triangles_;
};

}  // namespace wb
