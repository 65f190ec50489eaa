#pragma once
// Vector and rotation math with the semantics the game relies on.
//
// Space: Y is up, forward is +Z, right is +X. Rotations are unit quaternions.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace wb {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// A rectangle of the screen in pixels, y down (the UI's layout, the ads' buttons).
struct Rect {
  Vec2 min{0.0f};  // top-left corner
  Vec2 max{0.0f};  // bottom-right corner

  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  // Edges included.
  bool contains(const Vec2& p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

inline constexpr Vec3 kWorldUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};

inline Quat identity_rotation() {
  return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// Straight-line distance between two points.
float distance(const Vec3& a, const Vec3& b);

// The rotation whose forward (+Z) points along `direction` and whose up is as close to
// `up` as the direction allows. A zero direction gives the identity rotation; a
// direction parallel to `up` keeps a stable, arbitrary roll.
Quat look_rotation(const Vec3& direction, const Vec3& up = kWorldUp);

// Spherical interpolation from `from` to `to`, the factor clamped to 0..1, along the
// shorter arc.
Quat slerp_clamped(const Quat& from, const Quat& to, float t);

// Linear interpolation from `a` to `b` with the factor clamped to 0..1.
Vec3 lerp_clamped(const Vec3& a, const Vec3& b, float t);
float lerp_clamped(float a, float b, float t);

// Rotation from Euler angles in degrees, applied Z, then X, then Y (yaw last).
Quat euler_degrees(const Vec3& degrees);
Vec3 to_euler_degrees(const Quat& rotation);

}  // namespace wb
