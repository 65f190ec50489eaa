// The walkable mesh: what scene geometry gives ground, and the nearest-point search on it.
#include <gtest/gtest.h>

#include "engine/core/type_info.hpp"
#include "engine/nav/register.hpp"
#include "nav_world.hpp"

namespace wb::test {
namespace {

// An obstacle supplies no ground of its own, so rebuild() returns false and there is no mesh. A
// query is still allowed then: it answers with an empty optional, even with a radius of 100 and a
// mask that admits every area.
TEST(WalkableMesh, NothingWalkableGivesNoMeshAndNoPoints) {
  NavWorld t;
  t.obstacle({0, 1, 0}, {2, 2, 2});
  EXPECT_FALSE(t.nav.rebuild());
  EXPECT_FALSE(t.nav.has_mesh());
  EXPECT_FALSE(t.nav.nearest_point({0, 0, 0}, 100.0f, -1).has_value());
}

struct NearestCase {
  const char* name;
  Vec3 p;
  float radius;
  // One bit per area number: 1 admits area 0, 1 << 2 admits area 2, -1 has every bit set and 0
  // admits none.
  int mask;
  bool found;
  Vec3 expected;  // checked when found
};

// Ground of area 0 from x = -10 to 10, and ground of area 2 from x = 20 to 40 (both z -10..10).
class NearestPoint : public ::testing::TestWithParam<NearestCase> {};

// The horizontal tolerance of 0.3 is a little over one 0.25 cell. A mismatch in has_value() ends
// the case at the ASSERT, so an empty result is not dereferenced below it.
TEST_P(NearestPoint, FindsTheClosestPointWithinTheRadiusOnAllowedAreas) {
  NavWorld t;
  t.ground({0, 0, 0}, {20, 0, 20}, 0);
  t.ground({30, 0, 0}, {20, 0, 20}, 2);
  ASSERT_TRUE(t.nav.rebuild());
  const NearestCase& c = GetParam();
  std::optional<Vec3> got = t.nav.nearest_point(c.p, c.radius, c.mask);
  ASSERT_EQ(got.has_value(), c.found);
  if (c.found) {
    EXPECT_NEAR(got->x, c.expected.x, 0.3f);
    EXPECT_NEAR(got->y, c.expected.y, 0.15f);
    EXPECT_NEAR(got->z, c.expected.z, 0.3f);
    // The distance includes height. From {1, 3, 2} the ground is 3 units down, so a radius of 2.5
    // misses it and 3.1 reaches it.
    EXPECT_LE(distance(c.p, *got), c.radius);
  }
}

// The mesh keeps the agent radius (0.4, rounded up to two 0.25 cells) and the open edge's
// ledge cell from the ground's edges: area 0 ends at x = 9.25, area 2 begins at x = 20.75.
INSTANTIATE_TEST_SUITE_P(
    Cases, NearestPoint,
    ::testing::Values(
        NearestCase{"point_on_the_ground", {1, 0, 2}, 0.5f, 1, true, {1, 0, 2}},
        NearestCase{"point_above_drops_to_the_ground", {1, 1.5f, 2}, 2.0f, 1, true, {1, 0, 2}},
        NearestCase{"radius_too_small_for_the_height", {1, 3, 2}, 2.5f, 1, false, {}},
        NearestCase{"radius_just_reaches", {1, 3, 2}, 3.1f, 1, true, {1, 0, 2}},
        NearestCase{
            "beside_the_ground_comes_to_its_edge", {12, 0, 0}, 3.0f, 1, true, {9.25f, 0, 0}},
        NearestCase{"area_not_in_the_mask", {30, 0, 0}, 5.0f, 1, false, {}},
        NearestCase{"area_in_the_mask", {30, 0, 0}, 5.0f, 1 << 2, true, {30, 0, 0}},
        NearestCase{"mask_skips_the_closer_area", {19, 0, 0}, 15.0f, 1, true, {9.25f, 0, 0}},
        NearestCase{"every_area_takes_the_closer", {19, 0, 0}, 15.0f, -1, true, {20.75f, 0, 0}},
        NearestCase{"empty_mask_finds_nothing", {1, 0, 2}, 5.0f, 0, false, {}},
        NearestCase{"far_from_everything", {0, 0, 100}, 50.0f, -1, false, {}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(WalkableMesh, BoxTopsAreWalkableAtTheirHeightAndObstaclesAreCutOut) {
  NavWorld t;
  t.ground({0, 0, 0}, {30, 0, 30});
  // Centred at y = 0.5 and 1 high, the block has its top at y = 1.
  t.block({-8, 0.5f, 0}, {6, 1, 6});  // a low platform: its top is walkable
  t.obstacle({8, 1, 0}, {4, 2, 4});   // a crate: nothing on or under it
  ASSERT_TRUE(t.nav.rebuild());

  // The platform top lies 0.2 below this point and the ground 1.2 below, so with a radius of 0.5 a
  // hit can only come from the platform.
  std::optional<Vec3> top = t.nav.nearest_point({-8, 1.2f, 0}, 0.5f, -1);
  ASSERT_TRUE(top.has_value());
  EXPECT_NEAR(top->y, 1.0f, 0.15f);

  // The crate covers x 6 to 10 and z -2 to 2. A radius of 1.5 from its middle stays inside that
  // square, first at ground level and then at the crate's top, y = 2.
  EXPECT_FALSE(t.nav.nearest_point({8, 0, 0}, 1.5f, -1).has_value());
  EXPECT_FALSE(t.nav.nearest_point({8, 2, 0}, 1.5f, -1).has_value());
  // A radius of 4 reaches past the cut-out, whose rim is about 2.4 from the middle. The larger of
  // the x and z distances is checked because the crate is square.
  std::optional<Vec3> beside = t.nav.nearest_point({8, 0, 0}, 4.0f, -1);
  ASSERT_TRUE(beside.has_value());
  // Out of the crate (half size 2) and the agent radius (0.4) beyond.
  EXPECT_GE(std::max(std::abs(beside->x - 8.0f), std::abs(beside->z)), 2.3f);
}

TEST(WalkableMesh, ShapesFollowTheObjectTransform) {
  NavWorld t;
  Object& g = t.ground({50, 2, 0}, {10, 0, 4});
  // Turned, the ground covers x 48 to 52 and z -5 to 5. The point at z = 4 is on it only because
  // of the turn, and the one at x = 54 would be on it only without the turn.
  g.transform().set_rotation(euler_degrees({0, 90, 0}));  // now 4 along x, 10 along z
  ASSERT_TRUE(t.nav.rebuild());
  EXPECT_TRUE(t.nav.nearest_point({50, 2, 4}, 0.5f, -1).has_value());
  EXPECT_FALSE(t.nav.nearest_point({54, 2, 0}, 1.0f, -1).has_value());
}

TEST(WalkableMesh, SwitchedOffOrHiddenGeometryDoesNotCount) {
  NavWorld t;
  // This ground stays on so that rebuild() succeeds; the two misses below then come from the
  // geometry left out, not from a missing mesh.
  t.ground({0, 0, 0}, {10, 0, 10});
  Object& off = t.ground({30, 0, 0}, {10, 0, 10});
  Object& hidden = t.ground({60, 0, 0}, {10, 0, 10});
  // Two separate switches are covered: the component disabled on an active object, and the whole
  // object made inactive.
  off.get<Walkable>()->set_enabled(false);
  hidden.set_active(false);
  ASSERT_TRUE(t.nav.rebuild());
  EXPECT_TRUE(t.nav.nearest_point({0, 0, 0}, 1.0f, -1).has_value());
  EXPECT_FALSE(t.nav.nearest_point({30, 0, 0}, 1.0f, -1).has_value());
  EXPECT_FALSE(t.nav.nearest_point({60, 0, 0}, 1.0f, -1).has_value());
}

TEST(WalkableMesh, EachSceneLoadBuildsAndTheSameLevelComesFromTheCache) {
  NavWorld t;
  auto level = [](float width) {
    // The width is captured by value because the loader runs long after level() has returned.
    return [width](World& w) {
      Object& o = w.create_object("ground");
      auto& walk = o.add<Walkable>();
      walk.size = {width, 0, 20};
      w.create_object("walker").add<NavAgent>();  // a scene with agents builds as it loads
      return true;
    };
  };
  // The grounds reach x = 5 and x = 20, so a query at x = 15 tells which level's mesh is in use.
  t.world.build_list().add({0, "Narrow", level(10)});
  t.world.build_list().add({1, "Wide", level(40)});

  ASSERT_TRUE(t.world.load_scene(0));
  t.frames(1);
  ASSERT_TRUE(t.nav.has_mesh());
  EXPECT_FALSE(t.nav.last_build().from_cache);
  // Kept to compare with the later builds: Wide must give another hash, and Narrow loaded again
  // must give this one.
  const std::uint64_t narrow = t.nav.last_build().input_hash;
  EXPECT_FALSE(t.nav.nearest_point({15, 0, 0}, 1.0f, -1).has_value());

  ASSERT_TRUE(t.world.load_scene(1));
  t.frames(1);
  EXPECT_FALSE(t.nav.last_build().from_cache);
  EXPECT_NE(t.nav.last_build().input_hash, narrow);
  EXPECT_TRUE(t.nav.nearest_point({15, 0, 0}, 1.0f, -1).has_value());

  // The flag and the hash alone would not show that the mesh was swapped back. The miss at x = 15
  // rules out a leftover Wide mesh, and the hit at the origin shows there is a mesh to search.
  ASSERT_TRUE(t.world.load_scene(0));
  t.frames(1);
  EXPECT_TRUE(t.nav.last_build().from_cache);
  EXPECT_EQ(t.nav.last_build().input_hash, narrow);
  EXPECT_FALSE(t.nav.nearest_point({15, 0, 0}, 1.0f, -1).has_value());
  EXPECT_TRUE(t.nav.nearest_point({0, 0, 0}, 1.0f, -1).has_value());
}

TEST(WalkableMesh, DifferentSettingsAreADifferentMesh) {
  NavWorld t;
  t.ground({0, 0, 0}, {20, 0, 20});
  ASSERT_TRUE(t.nav.rebuild());
  const std::uint64_t first = t.nav.last_build().input_hash;
  // A copy of the current settings, so the agent radius is the one value that differs between the
  // two builds.
  NavSettings wider = t.nav.settings();
  wider.agent_radius = 1.5f;
  t.nav.set_settings(wider);
  ASSERT_TRUE(t.nav.rebuild());
  EXPECT_FALSE(t.nav.last_build().from_cache);
  EXPECT_NE(t.nav.last_build().input_hash, first);
  std::optional<Vec3> edge = t.nav.nearest_point({12, 0, 0}, 5.0f, -1);
  ASSERT_TRUE(edge.has_value());
  // The ground ends at x = 10, and 1.5 less gives 8.5. The edge for the default radius, 9.25,
  // falls outside the tolerance, so a mesh reused from the first build would fail here.
  EXPECT_NEAR(edge->x, 8.5f, 0.3f);
}

TEST(WalkableMesh, TypesAreRegisteredWithTheirFields) {
  TypeRegistry registry;
  register_nav_types(registry);
  // Types and fields are looked up by string, so renaming one in its registration breaks this test
  // even where the C++ still compiles.
  for (const char* name : {"Walkable", "NavObstacle", "NavAgent"}) {
    EXPECT_NE(registry.find(name), nullptr) << name;
  }
  EXPECT_NE(registry.find("Walkable")->find_field("area"), nullptr);
  EXPECT_NE(registry.find("NavAgent")->find_field("speed"), nullptr);
}

}  // namespace
}  // namespace wb::test
