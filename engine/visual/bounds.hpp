#pragma once
// What a model covers in the world: an axis-aligned box and the sphere around it, with the
// two tests the view fade asks of them against a line of sight.

#include "engine/core/math.hpp"

namespace wb {

struct Bounds {
  Vec3 min{0.0f};
  Vec3 max{0.0f};

  bool contains(const Vec3& p) const;
  // True when the segment from `a` to `b` passes through (or starts or ends inside) the box.
  bool crosses(const Vec3& a, const Vec3& b) const;
};

// A segment from `from` to `from + delta`, with what the sphere test needs of it worked
// out once for the many spheres it is tested against.
struct Segment {
  Vec3 from{0.0f};
  Vec3 delta{0.0f};
  float inverse_length_squared = 0.0f;  // 0 for a segment of no length
  Vec3 low{0.0f};                       // the box around it
  Vec3 high{0.0f};

  static Segment between(const Vec3& a, const Vec3& b) {
    const Vec3 d = b - a;
    const float length_squared = glm::dot(d, d);
    return {a, d, length_squared > 0.0f ? 1.0f / length_squared : 0.0f, glm::min(a, b),
            glm::max(a, b)};
  }
};

// A sphere that holds a box: a segment that misses the sphere misses the box, so a line of
// sight is tested against the sphere first and against the box only when it comes near.
struct BoundingSphere {
  Vec3 centre{0.0f};
  float radius = 0.0f;

  static BoundingSphere around(const Bounds& box);
  // False only when the segment passes wholly outside the sphere. Asked of every prop each
  // frame, so it lives here to be inlined.
  bool may_cross(const Segment& segment) const {
    // Most spheres lie wide of the segment's own box, which a few comparisons tell.
    if (centre.x + radius < segment.low.x || centre.x - radius > segment.high.x ||
        centre.z + radius < segment.low.z || centre.z - radius > segment.high.z ||
        centre.y + radius < segment.low.y || centre.y - radius > segment.high.y) {
      return false;
    }
    const Vec3 to_centre = centre - segment.from;
    float t = glm::dot(to_centre, segment.delta) * segment.inverse_length_squared;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const Vec3 off = t * segment.delta - to_centre;
    return glm::dot(off, off) <= radius * radius;
  }
};

}  // namespace wb
