// Every level keeps its player on the playable ground: walking into the border stops at
// the bounds, and a player that still ends up below the ground is put back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/options.hpp"
#include "app/session.hpp"
#include "engine/packages/joystick/touch_joystick.hpp"
#include "engine/physics/fall_rescue.hpp"

namespace app {
namespace {

constexpr double kDt = 1.0 / 60.0;
// The inner faces of the bounds stand at ±59; the snake is 0.45 wide either side.
constexpr float kInnerFace = 59.0f;
constexpr float kSnakeRadius = 0.45f;

std::filesystem::path source_dir() {
  const char* dir = std::getenv("WB_SOURCE_DIR");
  return dir ? std::filesystem::path(dir) : std::filesystem::path();
}

class LevelBounds : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (source_dir().empty()) {
      GTEST_SKIP() << "WB_SOURCE_DIR is not set";
    }
    data_ = std::filesystem::temp_directory_path() /
            ("wb_bounds_" + std::to_string(GetParam()) + "_" + std::to_string(::getpid()));
    Options o;
    o.headless = true;
    o.content_dir = source_dir() / "content";
    o.data_dir = data_;
    o.scene = std::to_string(GetParam());
    std::string reason;
    ASSERT_TRUE(session_.open(o, reason)) << reason;
    frames(1);
    player_ = session_.world().find_with_tag("Player");
    ASSERT_NE(player_, nullptr);
    stick_ = session_.world().find<wb::TouchJoystick>();
    ASSERT_NE(stick_, nullptr);
  }
  void TearDown() override { std::filesystem::remove_all(data_); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      session_.world().frame(kDt);
    }
  }
  // Puts the player at `at`, facing `heading`, and holds the stick forward for `seconds`.
  wb::Vec3 walk(const wb::Vec3& at, const wb::Vec3& heading, double seconds) {
    player_->transform().set_position(at);
    player_->transform().set_rotation(wb::look_rotation(heading));
    stick_->hold_axis("Vertical", 1.0f);
    frames(static_cast<int>(seconds / kDt));
    stick_->hold_axis("Vertical", 0.0f);
    return player_->transform().position();
  }

  std::filesystem::path data_;
  Session session_;
  wb::Object* player_ = nullptr;
  wb::TouchJoystick* stick_ = nullptr;
};

TEST_P(LevelBounds, WalkingIntoTheBorderStopsAtTheBounds) {
  // Straight at each wall from a little inside it, and into a corner.
  for (const wb::Vec3 heading : {wb::Vec3(1, 0, 0), wb::Vec3(-1, 0, 0), wb::Vec3(0, 0, 1),
                                 wb::Vec3(0, 0, -1), glm::normalize(wb::Vec3(1, 0, 1))}) {
    const wb::Vec3 start = heading * (52.0f / std::max(std::abs(heading.x), std::abs(heading.z)));
    const wb::Vec3 end = walk(start, heading, 8.0);
    const float reach = std::max(std::abs(end.x), std::abs(end.z));
    EXPECT_LE(reach, kInnerFace - kSnakeRadius + 0.01f) << heading.x << " " << heading.z;
    EXPECT_GT(reach, kInnerFace - kSnakeRadius - 0.5f)
        << heading.x << " " << heading.z << ": stopped before the bounds";
    EXPECT_NEAR(end.y, 0.0f, 0.05f) << "on the ground";
  }
}

TEST_P(LevelBounds, APlayerBelowTheGroundIsPutBackWhereItLastStood) {
  walk({10, 0, 10}, {0, 0, 1}, 1.0);
  frames(5);  // and stands
  const wb::Vec3 stood = player_->transform().position();
  const auto* rescue = player_->get<wb::FallRescue>();
  ASSERT_NE(rescue, nullptr);
  player_->transform().set_position({10, -30, 10});  // through the ground
  frames(1);
  EXPECT_EQ(rescue->rescues(), 1);
  frames(30);
  const wb::Vec3 back = player_->transform().position();
  EXPECT_LT(glm::length(wb::Vec3(back.x - stood.x, 0, back.z - stood.z)), 0.05f);
  EXPECT_NEAR(back.y, 0.0f, 0.05f);
  EXPECT_EQ(rescue->rescues(), 1) << "it stays on the ground";
}

// The level builds: 1 (the test scene) to 8 (level 7).
INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelBounds, ::testing::Range(1, 9));

}  // namespace
}  // namespace app
