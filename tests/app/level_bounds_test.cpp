// Every level keeps its player on the playable ground: walking into the border stops at
// the bounds, and a player that still ends up below the ground is put back.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/packages/joystick/touch_joystick.hpp"
#include "engine/physics/fall_rescue.hpp"
#include "tests/app/real_game.hpp"

namespace app {
namespace {

constexpr double kDt = 1.0 / 60.0;
// The inner faces of the bounds stand at ±59; the snake is 0.45 wide either side.
constexpr float kInnerFace = 59.0f;
constexpr float kSnakeRadius = 0.45f;

class LevelBounds : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_SOURCE();
    game_.emplace(1, std::to_string(GetParam()));
    ASSERT_TRUE(game_->opened());
    frames(1);
    player_ = game_->world().find_with_tag("Player");
    ASSERT_NE(player_, nullptr);
    stick_ = game_->world().find<wb::TouchJoystick>();
    ASSERT_NE(stick_, nullptr);
  }
  void frames(int n) { game_->frames(n, kDt); }
  // Puts the player at `at`, facing `heading`, and holds the stick forward for `seconds`.
  wb::Vec3 walk(const wb::Vec3& at, const wb::Vec3& heading, double seconds) {
    player_->transform().set_position(at);
    player_->transform().set_rotation(wb::look_rotation(heading));
    stick_->hold_axis("Vertical", 1.0f);
    frames(static_cast<int>(seconds / kDt));
    stick_->hold_axis("Vertical", 0.0f);
    return player_->transform().position();
  }

  std::optional<test::FreshGame> game_;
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
