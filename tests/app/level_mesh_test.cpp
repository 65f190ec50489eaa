// Each level builds its walkable mesh only when animals walk in it: levels 1 to 3, where
// nothing walks, build none and keep none on disk; the levels with agents have one as soon
// as they are in play, and their animals walk on it. An animal brought into a level that had
// none finds its way as the game's wandering asks for it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/options.hpp"
#include "app/session.hpp"
#include "engine/core/scene.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/navigation.hpp"

namespace app {
namespace {

std::filesystem::path source_dir() {
  const char* dir = std::getenv("WB_SOURCE_DIR");
  return dir ? std::filesystem::path(dir) : std::filesystem::path();
}

struct LevelCase {
  const char* scene;
  bool walks;  // the level has navigation agents
};

class LevelMesh : public ::testing::TestWithParam<LevelCase> {
 protected:
  void SetUp() override {
    if (source_dir().empty()) {
      GTEST_SKIP() << "WB_SOURCE_DIR is not set";
    }
    data_ = std::filesystem::temp_directory_path() /
            ("wb_level_mesh_" + std::string(GetParam().scene) + "_" + std::to_string(::getpid()));
  }
  void TearDown() override { std::filesystem::remove_all(data_); }

  bool open(Session& session) {
    Options o;
    o.headless = true;
    o.content_dir = source_dir() / "content";
    o.data_dir = data_;
    o.scene = GetParam().scene;
    std::string reason;
    EXPECT_TRUE(session.open(o, reason)) << reason;
    return reason.empty();
  }
  static void frames(Session& session, int n) {
    for (int i = 0; i < n; ++i) {
      session.world().frame(1.0 / 60.0);
    }
  }

  std::filesystem::path data_;
};

TEST_P(LevelMesh, BuildsTheMeshOnlyWhereAnimalsWalk) {
  Session session;
  ASSERT_TRUE(open(session));
  frames(session, 120);
  wb::Navigation* nav = session.world().system<wb::Navigation>();
  ASSERT_NE(nav, nullptr);
  EXPECT_EQ(nav->has_mesh(), GetParam().walks);
  EXPECT_EQ(nav->mesh_pending(), !GetParam().walks);
  std::error_code ec;
  const bool kept = std::filesystem::exists(data_ / "walkable", ec) &&
                    !std::filesystem::is_empty(data_ / "walkable", ec);
  EXPECT_EQ(kept, GetParam().walks);
}

class LevelWithoutAnimals : public LevelMesh {};

TEST_P(LevelWithoutAnimals, AnAnimalBroughtInLaterWandersOnTheMesh) {
  Session session;
  ASSERT_TRUE(open(session));
  frames(session, 2);
  auto rat = session.content()->find_template("templates/enemy_rat");
  ASSERT_NE(rat, nullptr);
  wb::Object* spawned = rat->build(session.world());
  ASSERT_NE(spawned, nullptr);
  spawned->transform().set_position({3, 0, 3});
  session.world().awaken(*spawned);
  const wb::Vec3 from = spawned->transform().position();
  frames(session, 180);
  const wb::NavAgent* agent = spawned->get<wb::NavAgent>();
  ASSERT_NE(agent, nullptr);
  EXPECT_TRUE(session.world().system<wb::Navigation>()->has_mesh());
  EXPECT_TRUE(agent->on_mesh());
  EXPECT_GT(wb::distance(from, spawned->transform().position()), 0.5f) << "it wandered";
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelMesh,
                         ::testing::Values(LevelCase{"Menu", false}, LevelCase{"Level1", false},
                                           LevelCase{"Level2", false}, LevelCase{"Level3", false},
                                           LevelCase{"Level4", true}, LevelCase{"Level5", true},
                                           LevelCase{"Level6", true}, LevelCase{"Level7", true}),
                         [](const ::testing::TestParamInfo<LevelCase>& p) {
                           return std::string(p.param.scene);
                         });
INSTANTIATE_TEST_SUITE_P(Levels, LevelWithoutAnimals,
                         ::testing::Values(LevelCase{"Level1", false}, LevelCase{"Level2", false},
                                           LevelCase{"Level3", false}),
                         [](const ::testing::TestParamInfo<LevelCase>& p) {
                           return std::string(p.param.scene);
                         });

}  // namespace
}  // namespace app
