// Each level builds its walkable mesh only when animals walk in it: levels 1 to 3, where
// nothing walks, build none and keep none on disk; the levels with agents have one as soon
// as they are in play, and their animals walk on it. An animal brought into a level that had
// none finds its way as the game's wandering asks for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/scene.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/navigation.hpp"
#include "tests/app/real_game.hpp"

namespace app {
namespace {

using test::TempDir;

struct LevelCase {
  const char* scene;
  bool walks;  // the level has navigation agents
};

class LevelMesh : public ::testing::TestWithParam<LevelCase> {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_SOURCE();
    Options o = test::real_game_options(data_.path());
    o.scene = GetParam().scene;
    std::string reason;
    ASSERT_TRUE(session_.open(o, reason)) << reason;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      session_.world().frame(1.0 / 60.0);
    }
  }
  wb::Navigation& nav() { return *session_.world().system<wb::Navigation>(); }

  TempDir data_;
  Session session_;
};

TEST_P(LevelMesh, BuildsTheMeshOnlyWhereAnimalsWalk) {
  frames(120);
  EXPECT_EQ(nav().has_mesh(), GetParam().walks);
  EXPECT_EQ(nav().mesh_pending(), !GetParam().walks);
  const std::filesystem::path kept = data_.path() / "cache" / "walkable";
  std::error_code ec;
  EXPECT_EQ(std::filesystem::exists(kept, ec) && !std::filesystem::is_empty(kept, ec),
            GetParam().walks);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelMesh,
                         ::testing::Values(LevelCase{"Menu", false}, LevelCase{"Level1", false},
                                           LevelCase{"Level2", false}, LevelCase{"Level3", false},
                                           LevelCase{"Level4", true}, LevelCase{"Level5", true},
                                           LevelCase{"Level6", true}, LevelCase{"Level7", true}),
                         [](const ::testing::TestParamInfo<LevelCase>& p) {
                           return std::string(p.param.scene);
                         });

class LevelWithoutAnimals : public LevelMesh {};

TEST_P(LevelWithoutAnimals, AnAnimalBroughtInLaterWandersOnTheMesh) {
  frames(2);
  auto rat = session_.content()->find_template("templates/enemy_rat");
  ASSERT_NE(rat, nullptr);
  wb::Object* spawned = rat->build(session_.world());
  ASSERT_NE(spawned, nullptr);
  spawned->transform().set_position({3, 0, 3});
  session_.world().awaken(*spawned);
  const wb::Vec3 from = spawned->transform().position();
  frames(180);
  const wb::NavAgent* agent = spawned->get<wb::NavAgent>();
  ASSERT_NE(agent, nullptr);
  EXPECT_TRUE(nav().has_mesh());
  EXPECT_TRUE(agent->on_mesh());
  EXPECT_GT(wb::distance(from, spawned->transform().position()), 0.5f) << "it wandered";
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelWithoutAnimals,
                         ::testing::Values(LevelCase{"Level1", false}, LevelCase{"Level2", false},
                                           LevelCase{"Level3", false}),
                         [](const ::testing::TestParamInfo<LevelCase>& p) {
                           return std::string(p.param.scene);
                         });

}  // namespace
}  // namespace app
