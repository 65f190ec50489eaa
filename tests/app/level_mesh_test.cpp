// Each level builds its walkable mesh only when animals walk in it: levels 1 to 3, where
// nothing walks, build none and keep none on disk; the levels with agents have one as soon
// as they are in play, and their animals walk on it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/options.hpp"
#include "app/session.hpp"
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

  std::filesystem::path data_;
};

TEST_P(LevelMesh, BuildsTheMeshOnlyWhereAnimalsWalk) {
  Options o;
  o.headless = true;
  o.content_dir = source_dir() / "content";
  o.data_dir = data_;
  o.scene = GetParam().scene;
  Session session;
  std::string reason;
  ASSERT_TRUE(session.open(o, reason)) << reason;
  for (int i = 0; i < 120; ++i) {
    session.world().frame(1.0 / 60.0);
  }
  wb::Navigation* nav = session.world().system<wb::Navigation>();
  ASSERT_NE(nav, nullptr);
  EXPECT_EQ(nav->has_mesh(), GetParam().walks);
  EXPECT_EQ(nav->mesh_pending(), !GetParam().walks);
  std::error_code ec;
  const bool kept = std::filesystem::exists(data_ / "walkable", ec) &&
                    !std::filesystem::is_empty(data_ / "walkable", ec);
  EXPECT_EQ(kept, GetParam().walks);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelMesh,
                         ::testing::Values(LevelCase{"Menu", false}, LevelCase{"Level1", false},
                                           LevelCase{"Level2", false}, LevelCase{"Level3", false},
                                           LevelCase{"Level4", true}, LevelCase{"Level5", true},
                                           LevelCase{"Level6", true}, LevelCase{"Level7", true}),
                         [](const ::testing::TestParamInfo<LevelCase>& p) {
                           return std::string(p.param.scene);
                         });

}  // namespace
}  // namespace app
