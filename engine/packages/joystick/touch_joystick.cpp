#include "engine/packages/joystick/touch_joystick.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/character_mover.hpp"

namespace wb {

namespace {

constexpr std::string_view kHorizontal = TouchJoystick::kAxisNames[0];
constexpr std::string_view kVertical = TouchJoystick::kAxisNames[1];

float clamp_unit(float v) {
  return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
}

// The value kept for the named axis, or nullptr for a name that is no axis.
template <typename T>
T* of_axis(std::string_view name, T* horizontal, T* vertical) {
  if (name == kHorizontal) {
    return horizontal;
  }
  return name == kVertical ? vertical : nullptr;
}

}  // namespace

float TouchJoystick::axis(std::string_view name) const {
  if (name == kHorizontal) {
    return clamp_unit(held_horizontal_ + stick_.x);
  }
  if (name == kVertical) {
    return clamp_unit(held_vertical_ + stick_.y);
  }
  return 0.0f;
}

bool TouchJoystick::hold_axis(std::string_view name, float value) {
  float* held = of_axis(name, &held_horizontal_, &held_vertical_);
  if (held) {
    *held = clamp_unit(value);
  }
  return held != nullptr;
}

float TouchJoystick::axis_speed(std::string_view name) const {
  const float* speed = of_axis(name, &horizontal_speed, &vertical_speed);
  return speed ? *speed : 0.0f;
}

bool TouchJoystick::set_axis_speed(std::string_view name, float speed) {
  float* slot = of_axis(name, &horizontal_speed, &vertical_speed);
  if (slot) {
    *slot = speed;
  }
  return slot != nullptr;
}

void TouchJoystick::set_stick(const Vec2& offset) {
  stick_ = Vec2(clamp_unit(offset.x), clamp_unit(offset.y));
}

Vec2 TouchJoystick::stick_offset_from_drag(const Vec2& start, const Vec2& current, float radius) {
  if (!(radius > 0.0f)) {
    return Vec2(0.0f);
  }
  Vec2 offset = (current - start) / radius;
  offset.y = -offset.y;
  float length = glm::length(offset);
  if (length > 1.0f) {
    offset /= length;
  }
  return offset;
}

void TouchJoystick::on_frame() {
  Object* t = target.get();
  float dt = world().time().frame_time();
  if (!t || dt <= 0.0f) {
    return;
  }
  Transform& transform = t->transform();
  float turn = axis(kHorizontal) * horizontal_speed * dt;
  if (turn != 0.0f) {
    Quat yaw = glm::angleAxis(glm::radians(turn), kWorldUp);
    transform.set_rotation(glm::normalize(yaw * transform.rotation()));
  }
  Vec3 forward = transform.forward();
  forward.y = 0.0f;
  float flat = glm::length(forward);
  forward = flat > 1e-6f ? forward / flat : Vec3(0.0f);
  Vec3 delta = forward * (axis(kVertical) * vertical_speed * dt);

  CharacterMover* mover = t->get<CharacterMover>();
  if (!mover) {
    transform.set_position(transform.position() + delta);
    return;
  }
  fall_speed_ += gravity * dt;
  delta.y -= fall_speed_ * dt;
  mover->move(delta);
  if (mover->grounded()) {
    fall_speed_ = 0.0f;
  }
}

const TypeInfo& TouchJoystick::static_type() {
  static const TypeInfo info = describe<TouchJoystick>("TouchJoystick")
                                   .field("target", &TouchJoystick::target)
                                   .field("vertical_speed", &TouchJoystick::vertical_speed)
                                   .field("horizontal_speed", &TouchJoystick::horizontal_speed)
                                   .field("gravity", &TouchJoystick::gravity)
                                   .build();
  return info;
}

}  // namespace wb
