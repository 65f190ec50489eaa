#include "engine/core/transform.hpp"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"

namespace wb {
namespace {
std::uint64_t g_transform_clock = 1;
}

void Transform::touched() {
  own_version_ = ++g_transform_clock;
  if (!move_listed_) {
    owner_.world().transform_moved(owner_);
  }
}

std::uint64_t Transform::version() const {
  std::uint64_t v = own_version_;
  for (const Object* p = owner_.parent(); p; p = p->parent()) {
    v = std::max(v, p->transform().own_version_);
  }
  return v;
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
  const Object* parent = owner_.parent();
  return parent ? parent->transform().world_matrix() * local : local;
}

Vec3 Transform::position() const {
  const Object* parent = owner_.parent();
  if (!parent) {
    return local_position_;
  }
  return Vec3(parent->transform().world_matrix() * Vec4(local_position_, 1.0f));
}

Quat Transform::rotation() const {
  const Object* parent = owner_.parent();
  return parent ? glm::normalize(parent->transform().rotation() * local_rotation_)
                : local_rotation_;
}

Vec3 Transform::lossy_scale() const {
  const Object* parent = owner_.parent();
  return parent ? parent->transform().lossy_scale() * local_scale_ : local_scale_;
}

void Transform::set_position(const Vec3& p) {
  const Object* parent = owner_.parent();
  if (!parent) {
    set_local_position(p);
    return;
  }
  set_local_position(Vec3(glm::inverse(parent->transform().world_matrix()) * Vec4(p, 1.0f)));
}

void Transform::set_rotation(const Quat& r) {
  const Object* parent = owner_.parent();
  if (!parent) {
    set_local_rotation(r);
    return;
  }
  set_local_rotation(glm::inverse(parent->transform().rotation()) * r);
}

void Transform::translate_local(const Vec3& v) {
  set_position(position() + rotation() * v);
}

}  // namespace wb
