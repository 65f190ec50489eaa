/*
 * Describes the two geometry components to the type system and turns a shape into world-space
 * triangles. shape_triangles works in one pass: it places the local corners through the transform,
 * joins them by a fixed corner order, then corrects that order for mirroring transforms. Corners
 * are repeated, not indexed, so each run of three entries is one triangle.
 */
#include "engine/nav/walkable.hpp"

#include <utility>

namespace wb {

const TypeInfo& Walkable::static_type() {
  static const TypeInfo info = describe<Walkable>("Walkable")
                                   .enum_field("shape", &Walkable::shape, {"plane", "box"})
                                   .field("size", &Walkable::size)
                                   .field("center", &Walkable::center)
                                   .field("area", &Walkable::area)
                                   .build();
  return info;
}

const TypeInfo& NavObstacle::static_type() {
  static const TypeInfo info = describe<NavObstacle>("NavObstacle")
                                   .field("size", &NavObstacle::size)
                                   .field("center", &NavObstacle::center)
                                   .build();
  return info;
}

namespace {

// Box corners: index bits x (1), y (2), z (4); each face lists its corners
// counter-clockwise seen from outside.
constexpr int kBoxFaces[6][4] = {
    {2, 6, 7, 3},  // +y
    {0, 1, 5, 4},  // -y
    {1, 3, 7, 5},  // +x
    {0, 4, 6, 2},  // -x
    {4, 5, 7, 6},  // +z
    {0, 2, 3, 1},  // -z
};

}  // namespace

std::vector<Vec3> shape_triangles(Walkable::Shape shape, const Vec3& size, const Vec3& center,
                                  const Mat4& to_world) {
  // Corners are given as -1 or 1 per axis, so they scale by half the size: 10 about centre 0 spans
  // -5 to 5.
  const Vec3 h = size * 0.5f;
  auto place = [&](float x, float y, float z) {
    return Vec3(to_world * Vec4(center + Vec3(x * h.x, y * h.y, z * h.z), 1.0f));
  };
  std::vector<Vec3> out;
  if (shape == Walkable::Shape::plane) {
    const Vec3 a = place(-1, 0, -1), b = place(1, 0, -1), c = place(1, 0, 1), d = place(-1, 0, 1);
    // Both triangles share the diagonal a-c, and this order makes their normals point to local +Y.
    out = {a, d, c, a, c, b};
  } else {
    Vec3 k[8];
    for (int i = 0; i < 8; ++i) {
      // Corner 5 has bits x and z set, so it lies at (+1, -1, +1).
      k[i] = place(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f);
    }
    out.reserve(36);
    for (const auto& f : kBoxFaces) {
      out.insert(out.end(), {k[f[0]], k[f[1]], k[f[2]], k[f[0]], k[f[2]], k[f[3]]});
    }
  }
  // A mirroring transform turns the faces inside out; put the winding back.
  if (glm::determinant(glm::mat3(to_world)) < 0.0f) {
    for (std::size_t i = 0; i + 2 < out.size(); i += 3) {
      // Swapping two corners reverses the winding and moves nothing; a scale of (-1, 1, 1) needs
      // it.
      std::swap(out[i + 1], out[i + 2]);
    }
  }
  return out;
}

}  // namespace wb
