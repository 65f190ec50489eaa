/*
 * Combines held axis values and the on-screen stick into steering, and applies it to the target
 * once per frame. The setters only store clamped values; on_frame reads them, turns the target
 * first, gathers one movement vector and hands it over in a single move. Held values and the stick
 * offset stay as they are between frames, so steering goes on until a source sets them back to 0.
 */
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
constexpr std::string_view kTurn = TouchJoystick::kAxisNames[2];
constexpr std::string_view kWalk = TouchJoystick::kAxisNames[3];

float clamp_unit(float v) {
  // std::clamp would let NaN through, and one NaN would spread into the target's position, so
  // non-finite input counts as 0.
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

Vec3 flat(const Vec3& v) {
  Vec3 out(v.x, 0.0f, v.z);
  const float length = glm::length(out);
  // A vector that is nearly vertical has no ground direction and gives zero, which callers must
  // expect; (3, 5, 4) gives (0.6, 0, 0.8).
  return length > 1e-6f ? out / length : Vec3(0.0f);
}

}  // namespace

float TouchJoystick::axis(std::string_view name) const {
  if (name == kHorizontal) {
    return clamp_unit(held_horizontal_ + stick_.x + held_turn_);
  }
  if (name == kVertical) {
    // Clamped after adding: 0.8 held plus 0.5 from the stick reads 1, not 1.3.
    return clamp_unit(held_vertical_ + stick_.y + held_walk_);
  }
  if (name == kTurn) {
    return held_turn_;
  }
  return name == kWalk ? held_walk_ : 0.0f;
}

bool TouchJoystick::hold_axis(std::string_view name, float value) {
  float* held = of_axis(name, &held_horizontal_, &held_vertical_);
  if (!held) {
    held = name == kTurn ? &held_turn_ : name == kWalk ? &held_walk_ : nullptr;
  }
  if (held) {
    *held = clamp_unit(value);
  }
  return held != nullptr;
}

float TouchJoystick::axis_speed(std::string_view name) const {
  // The keys' axes have no speed of their own, so "Turn" and "Walk" give 0 here although on_frame
  // scales them by these same two speeds.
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
  // Written as a negated test so that a NaN radius is turned away along with zero and negative
  // ones.
  if (!(radius > 0.0f)) {
    return Vec2(0.0f);
  }
  Vec2 offset = (current - start) / radius;
  // A drag from (100, 100) to (100, 50) with radius 100 gives (0, -0.5), turned here into (0,
  // 0.5).
  offset.y = -offset.y;
  float length = glm::length(offset);
  if (length > 1.0f) {
    offset /= length;
  }
  return offset;
}

Vec2 TouchJoystick::stick_travel() const {
  Vec2 travel(clamp_unit(held_horizontal_ + stick_.x), clamp_unit(held_vertical_ + stick_.y));
  const float length = glm::length(travel);
  // Keeps diagonals from being faster: (1, 1) has length 1.41 and becomes (0.71, 0.71), while
  // shorter travel keeps its length.
  return length > 1.0f ? travel / length : travel;
}

Vec3 TouchJoystick::up_the_stick() const {
  const Object* eye = view.get();
  const Vec3 up = eye ? flat(eye->transform().forward()) : kForward;
  // A view looking straight down says nothing of a heading: the world's forward then.
  return up == Vec3(0.0f) ? kForward : up;
}

void TouchJoystick::on_frame() {
  Object* t = target.get();
  float dt = world().time().frame_time();
  // A paused frame leaves everything as it is, the built-up fall speed included.
  if (!t || dt <= 0.0f) {
    return;
  }
  Transform& transform = t->transform();
  const Vec2 stick = stick_travel();
  float turn_axis = held_turn_;
  float walk_axis = held_walk_;
  Vec3 delta(0.0f);
  if (steering == Steering::turn) {
    // Turn steering merges stick and keys per component, without the length limit of
    // stick_travel(), so full turn and full walk can be held together.
    turn_axis = clamp_unit(turn_axis + held_horizontal_ + stick_.x);
    walk_axis = clamp_unit(walk_axis + held_vertical_ + stick_.y);
  } else if (glm::length(stick) > 1e-4f) {
    // Up the stick is the camera's way on the ground, right its right (Y up, +Z forward).
    const Vec3 up = up_the_stick();
    const Vec3 right = glm::cross(kWorldUp, up);
    const Vec3 way = up * stick.y + right * stick.x;
    const Vec3 facing = flat(transform.forward());
    const float heading = std::atan2(facing.x, facing.z);
    const float wanted = std::atan2(way.x, way.z);
    // Takes the shorter way round: from heading 170° to -170° the difference is -340°, which
    // becomes 20°.
    float off = std::remainder(wanted - heading, 2.0f * glm::pi<float>());
    // At 720 degrees per second a frame of 1/60 s turns at most 12°.
    const float most = glm::radians(face_speed) * dt;
    off = std::clamp(off, -most, most);
    if (off != 0.0f) {
      transform.set_rotation(glm::normalize(glm::angleAxis(off, kWorldUp) * transform.rotation()));
    }
    // Movement follows the stick at once, even while the target is still turning to face that way.
    delta += way * (vertical_speed * dt);
  }
  float turn = turn_axis * horizontal_speed * dt;
  if (turn != 0.0f) {
    Quat yaw = glm::angleAxis(glm::radians(turn), kWorldUp);
    transform.set_rotation(glm::normalize(yaw * transform.rotation()));
  }
  // The forward direction is read after the rotations above, so walking follows this frame's new
  // heading.
  delta += flat(transform.forward()) * (walk_axis * vertical_speed * dt);

  CharacterMover* mover = t->get<CharacterMover>();
  if (!mover) {
    transform.set_position(transform.position() + delta);
    return;
  }
  // The speed grows before it is used, so a standing target still gets a small downward move each
  // frame.
  fall_speed_ += gravity * dt;
  delta.y -= fall_speed_ * dt;
  mover->move(delta);
  // Must be asked after move(), which updates the grounded state.
  if (mover->grounded()) {
    fall_speed_ = 0.0f;
  }
}

const TypeInfo& TouchJoystick::static_type() {
  static const TypeInfo info =
      describe<TouchJoystick>("TouchJoystick")
          .field("target", &TouchJoystick::target)
          .field("view", &TouchJoystick::view)
          .enum_field("steering", &TouchJoystick::steering, {"direct", "turn"})
          .field("vertical_speed", &TouchJoystick::vertical_speed)
          .field("horizontal_speed", &TouchJoystick::horizontal_speed)
          .field("face_speed", &TouchJoystick::face_speed)
          .field("gravity", &TouchJoystick::gravity)
          .build();
  return info;
}

}  // namespace wb
