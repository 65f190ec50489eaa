/*
 * Stores position, rotation and scale relative to the parent and works out world values on demand
 * by walking up the parents, caching nothing. The world setters convert into the parent's space
 * and finish in the local setters. Those end in touched(), which stamps the change for version().
 */
#include "engine/core/transform.hpp"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"

namespace wb {
namespace {
// Shared by all transforms, so a new stamp exceeds every earlier one and the maximum that
// version() takes rises: parent at 7, child at 5, the child's next change gives 8.
std::uint64_t g_transform_clock = 1;
}

void Transform::touched() {
  own_version_ = ++g_transform_clock;
  if (mirrored_below_ > 0) {
    owner_.world().transform_moved(owner_);
  }
}

void Transform::set_local_position(const Vec3& p) {
  local_position_ = p;
  touched();
}

void Transform::set_local_rotation(const Quat& r) {
  local_rotation_ = glm::normalize(r);
  touched();
}

void Transform::set_local_scale(const Vec3& s) {
  local_scale_ = s;
  touched();
}

Mat4 Transform::world_matrix() const {
  Mat4 local = glm::translate(Mat4(1.0f), local_position_) * glm::mat4_cast(local_rotation_) *
               glm::scale(Mat4(1.0f), local_scale_);
  return parent_ ? parent_->world_matrix() * local : local;
}

Vec3 Transform::position() const {
  if (!parent_) {
    return local_position_;
  }
  return Vec3(parent_->world_matrix() * Vec4(local_position_, 1.0f));
}

Quat Transform::rotation() const {
  return parent_ ? glm::normalize(parent_->rotation() * local_rotation_) : local_rotation_;
}

Vec3 Transform::lossy_scale() const {
  return parent_ ? parent_->lossy_scale() * local_scale_ : local_scale_;
}

void Transform::set_position(const Vec3& p) {
  if (!parent_) {
    set_local_position(p);
    return;
  }
  set_local_position(Vec3(glm::inverse(parent_->world_matrix()) * Vec4(p, 1.0f)));
}

void Transform::set_rotation(const Quat& r) {
  if (!parent_) {
    set_local_rotation(r);
    return;
  }
  // Parent turned 90 degrees, 120 asked about the same axis: 30 is stored.
  set_local_rotation(glm::inverse(parent_->rotation()) * r);
}

void Transform::translate_local(const Vec3& v) {
  set_position(position() + rotation() * v);
}

}  // namespace wb
