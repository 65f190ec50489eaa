/*
 * Implements the setters of the collider shapes and describes their fields to the registry. A
 * setter stores the cleaned-up value and calls changed(), which builds nothing: it marks the
 * collider, and the body it belongs to, as out of date. The physics world rebuilds the Bullet
 * shape the next time it prepares for a query or a step, so several edits in a row cost one
 * rebuild.
 */
#include "engine/physics/colliders.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "physics_internal.hpp"

namespace wb {

// physics_ is null while the collider is not registered. The new value is then just stored, and
// registration marks the collider dirty anyway.
void Collider::changed() {
  if (physics_) {
    physics_->impl().changed(*this);
  }
}

void Collider::set_center(const Vec3& center) {
  center_ = center;
  changed();
}

void Collider::set_trigger(bool trigger) {
  // Writing the same value must leave overlapping_ alone: clearing it would make objects already
  // inside the volume fire their entry hooks again.
  if (trigger_ != trigger) {
    trigger_ = trigger;
    overlapping_.clear();
    changed();
  }
}

void Collider::set_layer(std::int32_t layer) {
  // Queries test a layer with `mask >> layer` on a 32-bit mask, which is only defined for shifts
  // of 0 to 31.
  layer_ = std::clamp(layer, 0, 31);
  changed();
}

void BoxCollider::set_size(const Vec3& size) {
  size_ = Vec3(std::fabs(size.x), std::fabs(size.y), std::fabs(size.z));
  changed();
}

void SphereCollider::set_radius(float radius) {
  radius_ = std::fabs(radius);
  changed();
}

void CapsuleCollider::set_radius(float radius) {
  radius_ = std::fabs(radius);
  changed();
}

void CapsuleCollider::set_height(float height) {
  height_ = std::fabs(height);
  changed();
}

void MeshCollider::set_triangles(const std::vector<Vec3>& corners) {
  triangles_ = corners;
  changed();
}

namespace {

// The fields every collider shares, after the shape's own.
template <typename T>
TypeInfo with_shared_fields(TypeBuilder<T> builder) {
  // The casts turn pointers to Collider's members into pointers to members of T, the type this
  // builder describes.
  return builder
      .property("center", static_cast<const Vec3& (T::*)() const>(&T::center),
                static_cast<void (T::*)(const Vec3&)>(&T::set_center))
      .property("trigger", static_cast<bool (T::*)() const>(&T::trigger),
                static_cast<void (T::*)(bool)>(&T::set_trigger))
      .property("layer", static_cast<std::int32_t (T::*)() const>(&T::layer),
                static_cast<void (T::*)(std::int32_t)>(&T::set_layer))
      .build();
}

}  // namespace

const TypeInfo& BoxCollider::static_type() {
  static const TypeInfo info =
      with_shared_fields(describe<BoxCollider>("BoxCollider")
                             .property("size", &BoxCollider::size, &BoxCollider::set_size));
  return info;
}

const TypeInfo& SphereCollider::static_type() {
  static const TypeInfo info = with_shared_fields(
      describe<SphereCollider>("SphereCollider")
          .property("radius", &SphereCollider::radius, &SphereCollider::set_radius));
  return info;
}

const TypeInfo& CapsuleCollider::static_type() {
  static const TypeInfo info = with_shared_fields(
      describe<CapsuleCollider>("CapsuleCollider")
          .property("radius", &CapsuleCollider::radius, &CapsuleCollider::set_radius)
          .property("height", &CapsuleCollider::height, &CapsuleCollider::set_height));
  return info;
}

const TypeInfo& MeshCollider::static_type() {
  static const TypeInfo info = with_shared_fields(
      describe<MeshCollider>("MeshCollider")
          .property("triangles", &MeshCollider::triangles, &MeshCollider::set_triangles));
  return info;
}

}  // namespace wb
