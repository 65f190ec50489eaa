#include "engine/visual/bounds.hpp"

#include <algorithm>
#include <cmath>

namespace wb {

bool Bounds::contains(const Vec3& p) const {
  return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z &&
         p.z <= max.z;
}

bool Bounds::crosses(const Vec3& a, const Vec3& b) const {
  // Slabs: the part of the segment (0..1) inside each pair of planes, narrowed axis by axis.
  Vec3 d = b - a;
  float enter = 0.0f;
  float leave = 1.0f;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-7f) {
      if (a[i] < min[i] || a[i] > max[i]) {
        return false;
      }
      continue;
    }
    float t0 = (min[i] - a[i]) / d[i];
    float t1 = (max[i] - a[i]) / d[i];
    if (t0 > t1) {
      std::swap(t0, t1);
    }
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) {
      return false;
    }
  }
  return true;
}

BoundingSphere BoundingSphere::around(const Bounds& box) {
  // A little room beyond the corners, so that rounding never puts a corner outside.
  const Vec3 half = 0.5f * (box.max - box.min);
  return {0.5f * (box.min + box.max), glm::length(half) * 1.0001f + 1e-4f};
}

}  // namespace wb
