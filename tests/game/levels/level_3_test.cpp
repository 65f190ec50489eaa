/*
 * Tests the fox of level 3, which carries its own level_3 script, together with the goal that ends
 * its chase. Panel 7 is the running play: the fox chases while it is shown, whereas its bite
 * depends on distance alone. A test places the fox, opens panel 7 if it needs a chase, and then
 * moves the player, empties health or enters the goal.
 */
#include <gtest/gtest.h>

#include "engine/anim/clip_animation.hpp"
#include "game/levels/level_3.hpp"
#include "game/levels/ontriggerclear.hpp"
#include "tests/game/levels/mission_fixture.hpp"

namespace game {
namespace {

using test::kDt;

// One fox straight ahead of the player at `z`, facing it, and the goal.
class Level3 : public test::MissionTest {
 protected:
  void place(float z) {
    content = [this, z](wb::World& w) {
      wb::Object& fox = animal(w, "Fox", {0.0f, 0.0f, z}, 180.0f, {"run", "attack", "idle"});
      level_3& m = fox.add<level_3>();
      m.player = player;
      m.firepoint = firepoint_of(fox).ref();
      m.run = test::clip("run");
      m.attack = test::clip("attack");
      m.idle = test::clip("idle");
      w.create_object("Goal").add<ontriggerclear>();
    };
    start();
  }
  level_3& fox() { return *world.find<level_3>(); }
  float fox_z() { return find("/Fox").transform().position().z; }
  ontriggerclear& goal() { return *world.find<ontriggerclear>(); }
  // Calls the trigger handler directly instead of moving a body into the goal, so the moment of
  // entry is exact and the delays can be counted from it.
  void enter_goal(const std::string& who = "/Player") {
    find("/Goal").get<ontriggerclear>()->on_trigger_entry(find(who));
  }
};

TEST_F(Level3, ChasesOnlyWhilePlayRunsButBitesWithinTwoAnyway) {
  place(6.0f);
  run(1.0);
  EXPECT_FLOAT_EQ(fox_z(), 6.0f);
  play().onclickbutton(7);
  frame();
  // The chase covers the whole distance per second: one frame takes 6 to 6 * 59 / 60 = 5.9.
  EXPECT_NEAR(fox_z(), 6.0f * (1.0f - static_cast<float>(kDt)), 1e-4f);
  EXPECT_TRUE(find("/Fox").get<wb::ClipAnimation>()->is_playing("run"));

  place(1.5f);  // play not running
  set_health(1.0f);
  frame();
  // The bite drains 0.2 per second, about 0.0033 in one frame.
  EXPECT_NEAR(health(), 1.0f - 0.2f * static_cast<float>(kDt), 1e-6f);
  EXPECT_EQ(gameplay_ATTACK::class_wide(world).snakeattack, 0);  // level 3 bites do not report
}

TEST_F(Level3, ExactlyTwoBitesAndHoldsTheChaseAboveTwoReleasesIt) {
  place(2.0f);
  play().onclickbutton(7);
  frame();
  EXPECT_EQ(fox().stop, 0);
  EXPECT_FLOAT_EQ(fox().speed, 0.0f);
  // The player steps back to just over 2: released in this frame, chasing from the next.
  find("/Player").transform().set_position({0.0f, 0.0f, fox_z() - 2.01f});
  frame();
  EXPECT_EQ(fox().stop, 1);
  const float before = fox_z();
  // The offset is taken from the fox's present position, so the gap is 2.5 wherever the earlier
  // frames left it.
  find("/Player").transform().set_position({0.0f, 0.0f, before - 2.5f});
  frame();
  EXPECT_LT(fox_z(), before);
}

TEST_F(Level3, TheBiteRayReachesFromTheEdgeOfTheBand) {
  place(1.99f);
  set_health(1.0f);
  frame();
  EXPECT_LT(health(), 1.0f);
  EXPECT_EQ(fox().hit_object(), find("/Player").ref());
}

TEST_F(Level3, TheGoalPaysEveryEntryStopsTheChaseAndOpensTheClearPanelOnce) {
  place(6.0f);
  play().onclickbutton(7);
  enter_goal("/Fox");  // only the player counts
  EXPECT_EQ(goal().idlee, 1);
  enter_goal();
  EXPECT_EQ(coins(), 50);
  EXPECT_EQ(unlocked(), test::kLevelBuild);
  // Counted from the first entry, the second comes at 1.0 s and the panel checks at 1.9, 2.1, 3.9
  // and 4.1 s. The panels change near 2 s and 4 s, so the second entry pays again but does not
  // restart the delays.
  run(1.0);
  enter_goal();
  EXPECT_EQ(coins(), 100);
  const float stood = fox_z();
  run(0.9);
  EXPECT_EQ(shown_panel(), 7);
  run(0.2);
  EXPECT_EQ(shown_panel(), 6);
  EXPECT_FLOAT_EQ(fox_z(), stood);  // no chaser moves after the goal
  EXPECT_TRUE(find("/Fox").get<wb::ClipAnimation>()->is_playing("idle"));
  run(1.8);
  EXPECT_EQ(shown_panel(), 6);
  run(0.2);
  EXPECT_EQ(shown_panel(), 2);
}

TEST_F(Level3, ALateEntryDoesNotPutTheEmptyPanelOverTheClearPanel) {
  place(30.0f);
  play().onclickbutton(7);
  enter_goal();
  run(4.1);
  ASSERT_EQ(shown_panel(), 2);
  enter_goal();  // back over the goal while the clear panel is up
  EXPECT_EQ(coins(), 100);
  // This covers the 2 s after which a first entry would bring up the empty panel.
  run(2.2);
  EXPECT_EQ(shown_panel(), 2);
}

TEST_F(Level3, AfterTheGoalANearbyFoxStillBites) {
  place(1.5f);
  enter_goal();
  set_health(1.0f);
  run(0.5);
  EXPECT_LT(health(), 1.0f);
  EXPECT_EQ(fox().stop, 0);
}

TEST_F(Level3, ThePlayersDefeatStopsTheChaseAndCalmsTheFox) {
  place(8.0f);
  play().onclickbutton(7);
  frame();
  set_health(0.0f);
  frame();  // the controller turns to the empty panel: play stops
  // Read after the frame of the defeat, so a last step taken in that frame does not count against
  // the fox.
  const float stood = fox_z();
  run(0.5);
  EXPECT_FLOAT_EQ(fox_z(), stood);
  EXPECT_TRUE(find("/Fox").get<wb::ClipAnimation>()->is_playing("idle"));
}

}  // namespace
}  // namespace game
