#pragma once
// The geometry a scene gives the walkable mesh: surfaces to walk on, and obstacles to
// walk around.
//
// Both are read when the walkable mesh is built (each scene load, or
// Navigation::rebuild()); moving or changing them later has no effect until the next
// build. Only enabled components on active objects count. Shapes are given in the
// object's local space and placed in the world with its full transform (position,
// rotation, scale). Main thread only.

#include <cstdint>
#include <vector>

#include "engine/core/describe.hpp"
#include "engine/core/math.hpp"

namespace wb {

// Marks surfaces as walkable, with an area type that nearest-point searches and agents
// can include or leave out through area masks (bit i of a mask = area type i).
class Walkable : public Component {
  WB_TYPE(Walkable)
 public:
  enum class Shape : std::int32_t {
    plane,  // a flat quad of size.x by size.z in the local XZ plane (size.y is unused)
    box,    // a solid box; its upward faces are walkable, its sides block
  };

  // Largest area type; masks have one bit per type, 0..kMaxArea.
  static constexpr int kMaxArea = 15;

  Shape shape = Shape::plane;
  Vec3 size{10.0f, 1.0f, 10.0f};  // full extents in local units
  Vec3 center{0.0f};              // local offset of the shape's centre
  // Area type 0..kMaxArea; other values are clamped (with a warning) when the mesh is built.
  std::int32_t area = 0;
};

// A solid box cut out of the walkable mesh: agents walk around it, keeping their radius
// away. An obstacle lower than the mesh's climb height is stepped over instead.
class NavObstacle : public Component {
  WB_TYPE(NavObstacle)
 public:
  Vec3 size{1.0f};  // full extents in local units
  Vec3 center{0.0f};
};

// World-space triangles of a shape (three corners per triangle, counter-clockwise seen
// from the side the face points to). Used by the mesh build and by tests.
std::vector<Vec3> shape_triangles(Walkable::Shape shape, const Vec3& size, const Vec3& center,
                                  const Mat4& to_world);

}  // namespace wb
