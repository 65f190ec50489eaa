// The walkable mesh built a strip of grid rows at a time is, byte for byte, the mesh built
// from the whole level at once: strips only bound the memory of a build.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/nav/mesh_file.hpp"
#include "nav_world.hpp"

namespace wb::test {
namespace {

// A level with what lies across strip edges at odd places: a turned ramp, a raised block
// with a step up to it, turned obstacles, walls a strip's edge runs along, and two pads off
// opposite corners, so that rows begin and end in cells with nothing in them.
void lay_out(NavWorld& t, const Vec3& offset) {
  t.ground(offset + Vec3(0, 0, 0), {20, 0, 20}, 0);
  t.ground(offset + Vec3(13.6f, 0, -13.9f), {3, 0, 3}, 0);
  t.ground(offset + Vec3(-13.2f, 0, 13.4f), {3, 0, 3}, 0);
  Object& ramp = t.block(offset + Vec3(3.37f, 0.6f, -2.11f), {2.5f, 0.3f, 7.3f}, 1);
  ramp.transform().set_rotation(euler_degrees({11.3f, 27.9f, 0}));
  t.block(offset + Vec3(-4.1f, 0.35f, 4.93f), {3.3f, 0.7f, 3.1f}, 0);
  t.block(offset + Vec3(-4.1f, 0.2f, 2.93f), {1.3f, 0.4f, 0.9f}, 0);
  Object& turned = t.obstacle(offset + Vec3(1.19f, 1, 5.77f), {1.7f, 2, 0.61f});
  turned.transform().set_rotation(euler_degrees({0, 33.3f, 0}));
  t.obstacle(offset + Vec3(-6.0f, 1, -5.0f), {4.0f, 2, 0.5f});
  t.obstacle(offset + Vec3(6.3f, 1, 7.25f), {0.5f, 2, 4.0f});
}

std::vector<char> stored_mesh(const std::filesystem::path& folder, std::uint64_t hash) {
  std::ifstream in(folder / mesh_file_name(hash), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class StripBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/wb_strip_build_XXXXXX";
    folder_ = mkdtemp(pattern);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Builds the level with `rows_per_pass`; the stored mesh and the build's strips.
  std::pair<std::vector<char>, int> build(const Vec3& offset, int rows_per_pass,
                                          float cell_size = NavSettings{}.cell_size) {
    const std::filesystem::path folder = folder_ / std::to_string(rows_per_pass);
    NavWorld t;
    NavSettings settings;
    settings.rows_per_pass = rows_per_pass;
    settings.cell_size = cell_size;
    t.nav.set_settings(settings);
    t.nav.set_cache_folder(folder);
    lay_out(t, offset);
    EXPECT_TRUE(t.nav.rebuild());
    EXPECT_FALSE(t.nav.last_build().from_cache);
    return {stored_mesh(folder, t.nav.last_build().input_hash), t.nav.last_build().strips};
  }

  std::filesystem::path folder_;
};

TEST_F(StripBuild, GivesTheMeshOfTheWholeLevelAtOnce) {
  // At the origin, and from an odd start across 512, where floats get coarser.
  for (const Vec3& offset : {Vec3(0, 0, 0), Vec3(0.1234567f, 0, 505.1234567f)}) {
    const auto [whole, one] = build(offset, 0);
    ASSERT_FALSE(whole.empty());
    EXPECT_EQ(one, 1);
    for (int rows : {1, 2, 5, 16, 79}) {
      SCOPED_TRACE(rows);
      const auto [by_strips, strips] = build(offset, rows);
      EXPECT_GT(strips, 1);
      EXPECT_TRUE(by_strips == whole);
    }
  }
}

TEST_F(StripBuild, ALevelWhoseRowEdgesAStripWouldMoveIsBuiltWhole) {
  // Cells of a size floats do not hold, from an odd start: a strip's row edges would not all
  // fall where the whole grid's do, so the build keeps to one pass rather than risk another
  // mesh.
  const Vec3 offset(0.1234567f, 0, 505.1234567f);
  const auto [whole, one] = build(offset, 0, 0.3f);
  const auto [by_strips, strips] = build(offset, 8, 0.3f);
  EXPECT_TRUE(by_strips == whole);
  EXPECT_EQ(strips, 1);
}

}  // namespace
}  // namespace wb::test
