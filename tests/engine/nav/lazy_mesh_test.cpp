// A scene where nothing walks builds no walkable mesh, and reads none from disk; the first
// thing that needs the mesh (an agent arriving, a path, a nearest-point search) builds it
// from the scene's geometry, and never gets the mesh of the scene before.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/nav/moving_obstacle.hpp"
#include "nav_world.hpp"

namespace wb::test {
namespace {

// Ground of `width` × 20 round the origin; with `walker`, an agent stands on it.
std::function<bool(World&)> level(float width, bool walker) {
  return [width, walker](World& w) {
    Object& o = w.create_object("ground");
    o.add<Walkable>().size = {width, 0, 20};
    if (walker) {
      w.create_object("walker").add<NavAgent>();
    }
    return true;
  };
}

class LazyMesh : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/wb_lazy_mesh_XXXXXX";
    folder_ = mkdtemp(pattern);
    t.nav.set_cache_folder(folder_);
    t.world.build_list().add({0, "Still", level(10, false)});
    t.world.build_list().add({1, "Walking", level(40, true)});
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  void load(int build) {
    ASSERT_TRUE(t.world.load_scene(build));
    t.frames(1);
  }
  bool cache_is_empty() const { return std::filesystem::is_empty(folder_); }

  NavWorld t;
  std::filesystem::path folder_;
};

TEST_F(LazyMesh, ASceneWithoutAgentsNeitherBuildsNorReadsAMesh) {
  load(0);
  // The player's moving obstacle is avoided by agents only; alone it asks for nothing.
  Object& player = t.world.create_object("player");
  player.add<MovingObstacle>();
  t.world.awaken(player);
  t.frames(30);
  EXPECT_TRUE(t.nav.mesh_pending());
  EXPECT_FALSE(t.nav.has_mesh());
  EXPECT_EQ(t.nav.last_build().input_hash, 0u);  // no hash taken, so no cache looked up
  EXPECT_TRUE(cache_is_empty());
}

TEST_F(LazyMesh, ASceneWithAnAgentBuildsAsItLoads) {
  load(1);
  EXPECT_FALSE(t.nav.mesh_pending());
  EXPECT_TRUE(t.nav.has_mesh());
  EXPECT_FALSE(cache_is_empty());
}

// Each way the mesh may first be needed in a scene that loaded without agents; each must
// answer for the scene's own ground (10 wide), not the 40-wide one loaded before it.
struct FirstNeed {
  const char* name;
  std::function<void(NavWorld&)> need;
};

class LazyMeshFirstNeed : public LazyMesh, public ::testing::WithParamInterface<FirstNeed> {};

TEST_P(LazyMeshFirstNeed, BuildsTheScenesOwnMesh) {
  load(1);
  load(0);
  ASSERT_FALSE(t.nav.has_mesh());
  GetParam().need(t);
  EXPECT_FALSE(t.nav.mesh_pending());
  ASSERT_TRUE(t.nav.has_mesh());
  EXPECT_TRUE(t.nav.nearest_point({0, 0, 0}, 1.0f, -1).has_value());
  EXPECT_FALSE(t.nav.nearest_point({15, 0, 0}, 1.0f, -1).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Needs, LazyMeshFirstNeed,
    ::testing::Values(FirstNeed{"AnAgentArrives",
                                [](NavWorld& w) {
                                  w.agent({0, 0, 0});
                                  w.frames(1);
                                }},
                      FirstNeed{"AnAgentAsksForAPath",
                                [](NavWorld& w) {
                                  // Before any frame has run with it: the path is planned at once.
                                  EXPECT_TRUE(w.agent({-3, 0, 0}).set_destination({3, 0, 0}));
                                }},
                      FirstNeed{"ANearestPointSearch",
                                [](NavWorld& w) {
                                  EXPECT_TRUE(w.nav.nearest_point({1, 0, 1}, 0.5f, -1).has_value());
                                }},
                      FirstNeed{"EnsureMesh",
                                [](NavWorld& w) { EXPECT_TRUE(w.nav.ensure_mesh()); }}),
    [](const ::testing::TestParamInfo<FirstNeed>& p) { return p.param.name; });

TEST_F(LazyMesh, AnAgentAddedLaterWalksToItsDestination) {
  load(0);
  t.frames(10);
  NavAgent& late = t.agent({-4, 0, 0}, 4.0f);
  ASSERT_TRUE(late.set_destination({4, 0, 0}));
  t.frames(180);
  EXPECT_LT(flat_distance(position_of(late), {4, 0, 0}), 0.5f);
}

TEST_F(LazyMesh, APendingSceneStillFindsItsMeshOnDisk) {
  {
    NavWorld first;
    first.nav.set_cache_folder(folder_);
    first.ground({0, 0, 0}, {10, 0, 20});
    ASSERT_TRUE(first.nav.rebuild());
  }
  load(0);
  ASSERT_TRUE(t.nav.ensure_mesh());
  EXPECT_TRUE(t.nav.last_build().from_cache);
}

}  // namespace
}  // namespace wb::test
