// The procedural shapes: every shape fits its size, has unit normals pointing out of it and
// indices that stay inside its vertices.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/patterns.hpp"
#include "engine/render/primitives.hpp"

namespace {

TEST(Shapes, FitTheirSizeWithOutwardUnitNormals) {
  const wb::Vec3 sizes[] = {{1, 1, 1}, {0.4f, 2.0f, 0.6f}, {3, 0.2f, 1}};
  for (wb::Shape shape : {wb::Shape::box, wb::Shape::sphere, wb::Shape::capsule,
                          wb::Shape::cylinder, wb::Shape::cone, wb::Shape::plane}) {
    for (const wb::Vec3& size : sizes) {
      wb::MeshData m = wb::make_shape(shape, size);
      SCOPED_TRACE(std::string(wb::to_string(shape)) + " " + std::to_string(size.x) + " " +
                   std::to_string(size.y) + " " + std::to_string(size.z));
      ASSERT_FALSE(m.vertices.empty());
      ASSERT_EQ(m.indices.size() % 3, 0u);
      wb::Vec3 low(1e9f), high(-1e9f);
      for (const wb::MeshVertex& v : m.vertices) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        // Outward: a normal never points towards the centre (the plane's faces up).
        if (glm::length(v.position) > 1e-3f && shape != wb::Shape::plane) {
          EXPECT_GE(glm::dot(v.normal, v.position), -1e-4f);
        }
      }
      for (int axis = 0; axis < 3; ++axis) {
        if (shape == wb::Shape::plane && axis == 1) {
          continue;
        }
        // Round shapes are polygons: they may fall short of their size by a few percent.
        EXPECT_NEAR(high[axis] - low[axis], size[axis], size[axis] * 0.02f + 1e-3f)
            << "axis " << axis;
        EXPECT_NEAR(high[axis] + low[axis], 0.0f, 1e-3f) << "centred, axis " << axis;
      }
      for (std::uint32_t i : m.indices) {
        EXPECT_LT(i, m.vertices.size());
      }
    }
  }
}

TEST(Shapes, ASimpleMeshIsFlatShadedAndSkipsBrokenTriangles) {
  wb::MeshPart part;
  part.shape = wb::Shape::triangles;
  part.points = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {2, 0, 0}};
  part.triangles = {{0, 2, 1}, {0, 1, 3}, {0, 1, 9}};  // the second is flat, the third broken
  wb::MeshData m = wb::make_triangles(part);
  ASSERT_EQ(m.vertices.size(), 3u);
  ASSERT_EQ(m.indices.size(), 3u);
  for (const wb::MeshVertex& v : m.vertices) {
    EXPECT_NEAR(std::abs(v.normal.y), 1.0f, 1e-6f);
  }
}

TEST(Patterns, EveryKnownPatternTilesAndUnknownOnesAreEmpty) {
  for (const char* name : {"scales", "stripes", "spots", "checker", "noise", "bricks", "grass"}) {
    std::vector<std::uint8_t> image = wb::make_pattern(name);
    ASSERT_EQ(image.size(), static_cast<std::size_t>(wb::kPatternSize * wb::kPatternSize)) << name;
    int low = 255, high = 0;
    for (std::uint8_t b : image) {
      low = std::min<int>(low, b);
      high = std::max<int>(high, b);
    }
    EXPECT_GT(high - low, 100) << name << " shows a pattern";
  }
  EXPECT_TRUE(wb::make_pattern("plaid").empty());
}

}  // namespace
