#include <gtest/gtest.h>

#include <optional>

#include "game/levels/mission_steps.hpp"
#include "tests/game/levels/mission_fixture.hpp"

namespace game {
namespace {

using test::kDt;

// A fire point alone in front of the player, facing it, `gap` units from the front of the
// player's body (radius 0.45), and possibly a thin wall in between.
class MissionSteps : public test::MissionTest {
 protected:
  void place(float gap, bool wall = false) {
    content = [gap, wall](wb::World& w) {
      wb::Object& fire = w.create_object("FirePoint");
      fire.transform().set_position({0.0f, 0.5f, 0.45f + gap});
      fire.transform().set_rotation(wb::euler_degrees({0.0f, 180.0f, 0.0f}));
      if (wall) {
        wb::Object& rock = w.create_object("Wall");
        rock.transform().set_position({0.0f, 0.5f, 0.45f + gap / 2.0f});
        rock.add<wb::BoxCollider>().set_size({2.0f, 2.0f, 0.02f});
      }
    };
    start();
  }
  bool bite_once(const BiteRay& ray) {
    std::optional<wb::RayHit> hit;
    return bite(find("/FirePoint").ref(), ray, hit, world);
  }
};

TEST_F(MissionSteps, ABiteReachesExactlyAsFarAsItsRay) {
  place(0.95f);
  EXPECT_TRUE(bite_once({1.0f, 0.3f, false}));
  EXPECT_FALSE(bite_once({0.9f, 0.3f, false}));
}

TEST_F(MissionSteps, ABiteDrainsRateTimesFrameTimeAndReportsOnlyWhereAsked) {
  place(0.1f);
  set_health(1.0f);
  world.frame(kDt);  // a frame so that the frame time is kDt
  set_health(1.0f);
  ASSERT_TRUE(bite_once({1.0f, 0.2f, false}));
  EXPECT_NEAR(health(), 1.0f - 0.2f * static_cast<float>(kDt), 1e-6f);
  EXPECT_EQ(gameplay_ATTACK::class_wide(world).snakeattack, 0);
  ASSERT_TRUE(bite_once({1.0f, 0.2f, true}));
  EXPECT_EQ(gameplay_ATTACK::class_wide(world).snakeattack, 1);
}

TEST_F(MissionSteps, ABiteThatWouldGoBelowZeroLeavesExactlyZero) {
  place(0.1f);
  set_health(0.001f);
  ASSERT_TRUE(bite_once({1.0f, 0.3f, true}));
  EXPECT_EQ(health(), 0.0f);
  EXPECT_TRUE(player_defeated(world));
}

TEST_F(MissionSteps, AWallTakesTheBite) {
  place(0.5f, true);
  set_health(1.0f);
  EXPECT_FALSE(bite_once({2.0f, 0.3f, true}));
  EXPECT_FLOAT_EQ(health(), 1.0f);
  EXPECT_EQ(gameplay_ATTACK::class_wide(world).snakeattack, 0);
}

TEST_F(MissionSteps, FacingAndClosingMoveByTheirShareOfTheFrame) {
  place(5.0f);
  wb::Object& enemy = world.create_object("Enemy");
  world.awaken(enemy);
  enemy.transform().set_position({4.0f, 0.0f, 0.0f});
  close_in(enemy, *player.get(), 0.5f);
  EXPECT_NEAR(enemy.transform().position().x, 4.0f * (1.0f - 0.5f * static_cast<float>(kDt)),
              1e-5f);
  // Turning from +Z towards the player at -X: 2 × frame time of the 90 degrees.
  face_player(enemy, *player.get());
  const float yaw = wb::to_euler_degrees(enemy.transform().rotation()).y;
  EXPECT_NEAR(std::abs(yaw), 90.0f * 2.0f * static_cast<float>(kDt), 0.05f);
}

TEST_F(MissionSteps, TheEmptyPanelNeverReplacesAnOpenClearPanel) {
  place(5.0f);
  open_empty_panel(&play());
  EXPECT_EQ(play().numberpausefailclear, 6);
  open_clear_panel(&play());
  EXPECT_EQ(play().numberpausefailclear, 2);
  open_empty_panel(&play());
  EXPECT_EQ(play().numberpausefailclear, 2);
  play().Onclick_NExt();  // leaving: a late empty panel must not stop the loading bar
  open_empty_panel(&play());
  EXPECT_EQ(play().numberpausefailclear, 4);
  open_clear_panel(&play());
  EXPECT_EQ(play().numberpausefailclear, 4);
}

}  // namespace
}  // namespace game
