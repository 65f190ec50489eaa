#pragma once
// Geometry of the procedural shapes that model parts are made of, in the part's own
// space and at its real size (so normals stay right without scaling). CPU side only;
// the renderer uploads each (shape, size) once.

#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/visual/mesh.hpp"

namespace wb {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside
};

// Box, sphere (an ellipsoid of the size), capsule (radius from the smaller of x and z,
// ends rounded, standing along y), cylinder and cone (along y, base at -y/2), plane (x by
// z, facing +y). Every shape is centred on the origin and fits in `size`.
MeshData make_shape(Shape shape, const Vec3& size);

// A part of shape triangles: each triangle with its own flat normal.
MeshData make_triangles(const MeshPart& part);

}  // namespace wb
