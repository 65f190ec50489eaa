#pragma once
// Private to wb_nav: turns world-space triangles into Detour mesh data with Recast.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/nav/navigation.hpp"

namespace wb::nav_detail {

// Triangles to build from. Walkable triangles carry their area type; obstacle triangles
// (and walkable ones too steep to stand on) block without giving ground.
class MeshInput {
 public:
  // `triangles`: three corners each. `area`: 0..Walkable::kMaxArea for a walkable surface
  // whose upward faces (within the slope limit) can be walked on; kObstacle for a solid.
  void add(const std::vector<Vec3>& triangles, int area, bool two_sided, float max_slope_degrees);
  static constexpr int kObstacle = -1;

  bool empty() const { return areas_.empty(); }
  // Hash of the geometry, its areas and the build settings (FNV-1a over the exact bits).
  std::uint64_t hash(const NavSettings& settings) const;

  const std::vector<float>& vertices() const { return vertices_; }
  const std::vector<unsigned char>& areas() const { return areas_; }
  int triangle_count() const { return static_cast<int>(areas_.size()); }

 private:
  std::vector<float> vertices_;       // x, y, z of each corner, three corners per triangle
  std::vector<unsigned char> areas_;  // Recast area id per triangle (0 = blocks)
};

struct BuiltMesh {
  std::vector<unsigned char> data;  // Detour single-tile mesh data; empty when nothing walkable
  int polygons = 0;
  int strips = 0;     // strips of rows the level was rasterized in (1: all at once)
  std::string error;  // why the build failed, when it did
};

BuiltMesh build_mesh(const MeshInput& input, const NavSettings& settings);

}  // namespace wb::nav_detail
