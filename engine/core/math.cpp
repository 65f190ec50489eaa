/*
 * Builds and blends rotations and points with GLM, clamping the interpolation factors.
 */
#include "engine/core/math.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtx/euler_angles.hpp>

namespace wb {

float distance(const Vec3& a, const Vec3& b) {
  return glm::length(b - a);
}

Quat look_rotation(const Vec3& direction, const Vec3& up) {
  float len = glm::length(direction);
  // Written as a negation so that a NaN length also takes the identity path.
  if (!(len > 1e-6f)) {
    return identity_rotation();
  }
  Vec3 f = direction / len;
  Vec3 r = glm::cross(up, f);
  // With f and up both (0, 1, 0) the cross product is zero; crossing +Z with f then gives (-1, 0,
  // 0).
  if (glm::length(r) < 1e-6f) {
    // Looking straight up or down: any right axis perpendicular to f will do.
    r = glm::cross(Vec3(0.0f, 0.0f, 1.0f), f);
    // Reached when f lies along Z, which takes an `up` along Z as well.
    if (glm::length(r) < 1e-6f) {
      r = glm::cross(Vec3(1.0f, 0.0f, 0.0f), f);
    }
  }
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 basis(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(basis));
}

Quat slerp_clamped(const Quat& from, const Quat& to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  Quat target = to;
  // q and -q are the same rotation, so negating one end changes the arc but not the destination.
  if (glm::dot(from, to) < 0.0f) {
    target = -to;
  }
  return glm::normalize(glm::slerp(from, target, t));
}

Vec3 lerp_clamped(const Vec3& a, const Vec3& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return a + (b - a) * t;
}

float lerp_clamped(float a, float b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return a + (b - a) * t;
}

Quat euler_degrees(const Vec3& degrees) {
  Vec3 r = glm::radians(degrees);
  Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
  Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
  Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

Vec3 to_euler_degrees(const Quat& rotation) {
  glm::mat4 m = glm::mat4_cast(rotation);
  float x = 0, y = 0, z = 0;
  // Uses the same Y, X, Z factor order as euler_degrees; note that the outputs are passed as y, x,
  // z.
  glm::extractEulerAngleYXZ(m, y, x, z);
  return glm::degrees(Vec3(x, y, z));
}

}  // namespace wb
