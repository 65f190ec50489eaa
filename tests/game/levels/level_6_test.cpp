/*
 * Tests the hunt of level 6: prey with a level_6 script that speed up near the player, a bear with
 * level_6b that chases and bites, and the completelevel counter shared by the prey. The payout is
 * made by two separate checks in a prey's script, so the total depends on which scripts still
 * reach both of them. Because animals stand side by side, a test that needs an exact distance
 * first moves the animal onto the player's axis and then runs a frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/clip_animation.hpp"
#include "engine/nav/nav_agent.hpp"
#include "game/combat/randommove.hpp"
#include "game/levels/completelevel.hpp"
#include "game/levels/level_6.hpp"
#include "tests/game/levels/mission_fixture.hpp"

namespace game {
namespace {

using test::kDt;

// Prey at the given distances ahead of the player (side by side), a hunter at `hunter`
// facing the player, and the counter starting at `counted`.
class Level6 : public test::MissionTest {
 protected:
  // The default hunter distance of 40 keeps the bear well outside its chase limit of 10 in tests
  // about prey.
  void place(const std::vector<float>& prey, int counted, float hunter = 40.0f) {
    content = [this, prey, counted, hunter](wb::World& w) {
      for (std::size_t i = 0; i < prey.size(); ++i) {
        wb::Object& animal_i =
            animal(w, "Prey" + std::to_string(i), {3.0f * static_cast<float>(i), 0.0f, prey[i]},
                   180.0f, {"Walk", "Run", "Die"}, "Enemy");
        health_of(w, animal_i);
        animal_i.add<wb::NavAgent>();
        animal_i.add<randommove>();
        level_6& m = animal_i.add<level_6>();
        m.player = player;
        m.health_canvas = w.create_object("Bar" + std::to_string(i)).ref();
        m.Walk = test::clip("Walk");
        m.Run = test::clip("Run");
        m.Die = test::clip("Die");
      }
      wb::Object& bear =
          animal(w, "Bear", {-3.0f, 0.0f, hunter}, 180.0f, {"BWalk", "BRun", "BDie", "BAttack"});
      bear.add<wb::NavAgent>();
      bear.add<randommove>();
      level_6b& h = bear.add<level_6b>();
      h.player = player;
      h.firepoint = firepoint_of(bear).ref();
      h.Walk = test::clip("BWalk");
      h.Run = test::clip("BRun");
      h.Die = test::clip("BDie");
      h.Attack = test::clip("BAttack");
      completelevel& c = w.create_object("Counter").add<completelevel>();
      c.enemy_left = label->get<wb::Text>();
      c.totalenemy = counted;
    };
    start();
  }
  wb::Object& prey(int i = 0) { return find("/Prey" + std::to_string(i)); }
  wb::Object& bear() { return find("/Bear"); }
  float speed_of(wb::Object& o) { return o.get<wb::NavAgent>()->speed(); }
};

TEST_F(Level6, PreyRunsOnlyStrictlyInsideFive) {
  place({5.0f, 4.99f}, 2);
  EXPECT_FLOAT_EQ(speed_of(prey(0)), 1.0f);
  EXPECT_FALSE(find("/Bar0").active_self());
  EXPECT_TRUE(prey(0).get<wb::ClipAnimation>()->is_playing("Walk"));
  // The second one stands 3 to the side: sqrt(4.99² + 9) is over 5, so move it in line.
  place({5.0f, 30.0f}, 2);
  // The two swap roles: this one takes the place in line, and the first is sent to 30 so that they
  // do not stand close together.
  prey(1).transform().set_position({0.0f, 0.0f, 4.99f});
  prey(0).transform().set_position({3.0f, 0.0f, 30.0f});
  frame();
  EXPECT_FLOAT_EQ(speed_of(prey(1)), 1.5f);
  EXPECT_TRUE(find("/Bar1").active_self());
  EXPECT_TRUE(prey(1).get<wb::ClipAnimation>()->is_playing("Run"));
}

TEST_F(Level6, ThreePreyPayFiftyTimesFourAndTheClearPanelOpensOnce) {
  place({20.0f, 20.0f, 20.0f}, 3);
  bar_of(prey(0)).set_fill(0.0f);
  bar_of(prey(1)).set_fill(0.0f);
  // Both deaths fall in the same frame and both are counted, taking the counter from 3 to 1.
  frame();
  EXPECT_EQ(world.find<completelevel>()->totalenemy, 1);
  EXPECT_FLOAT_EQ(speed_of(prey(0)), 0.0f);
  EXPECT_FALSE(prey(0).get<randommove>()->enabled());
  EXPECT_EQ(coins(), 0);
  bar_of(prey(2)).set_fill(0.0f);
  frame();
  // The first two died while the counter was above zero and lack one check's pay. The last gets 2
  // * 50 = 100 now, the others 50 each later: 200 in all.
  EXPECT_EQ(coins(), 100);  // both checks of the last prey's script
  run(1.0);
  EXPECT_EQ(coins(), 200);  // and the second check of each other one
  EXPECT_EQ(unlocked(), test::kLevelBuild);
  // This ends about 4.2 s after the last death, past the point at which the clear panel opens.
  run(3.2);
  EXPECT_EQ(shown_panel(), 2);
}

TEST_F(Level6, ACounterAtZeroFromTheStartPaysBothChecksOfEveryLivingPrey) {
  place({20.0f, 20.0f}, 0);
  // Two prey with two checks of 50 each make 200, all paid in the frame that place() runs.
  EXPECT_EQ(coins(), 200);
}

TEST_F(Level6, HunterChasesAtTenAndBitesAtTwo) {
  place({30.0f}, 1, 10.0f);
  // Moves the bear from x = -3 onto the axis, where its distance is exactly 10 and the inclusive
  // limit can be tested.
  bear().transform().set_position({0.0f, 0.0f, 10.0f});
  frame();
  EXPECT_FALSE(bear().get<randommove>()->enabled());
  EXPECT_TRUE(bear().get<wb::NavAgent>()->enabled());
  EXPECT_FLOAT_EQ(speed_of(bear()), 2.0f);
  EXPECT_TRUE(bear().get<wb::ClipAnimation>()->is_playing("BRun"));

  // Set again before the frame, since the bear may have moved while chasing; 0.01 over the limit
  // must be enough to send it roaming.
  bear().transform().set_position({0.0f, 0.0f, 10.01f});
  frame();
  EXPECT_TRUE(bear().get<randommove>()->enabled());
  EXPECT_TRUE(bear().get<wb::ClipAnimation>()->is_playing("BWalk"));

  bear().transform().set_position({0.0f, 0.0f, 2.0f});
  set_health(1.0f);
  frame();
  EXPECT_FALSE(bear().get<wb::NavAgent>()->enabled());
  EXPECT_FLOAT_EQ(speed_of(bear()), 0.0f);
  // The bite drains 0.15 per second, 0.0025 in this frame.
  EXPECT_NEAR(health(), 1.0f - 0.15f * static_cast<float>(kDt), 1e-6f);
  EXPECT_EQ(gameplay_ATTACK::class_wide(world).snakeattack, 1);
}

TEST_F(Level6, ThePlayersDefeatFreezesTheHunters) {
  place({30.0f}, 1, 2.0f);
  bear().transform().set_position({0.0f, 0.0f, 2.0f});
  set_health(0.0f);
  frame();
  EXPECT_EQ(bear().get<level_6b>()->stop, 0);
  EXPECT_FALSE(bear().get<wb::ClipAnimation>()->enabled());
  set_health(0.5f);  // shows that it bites no more
  // Half a second of biting at 0.15 per second would take 0.075, far more than rounding could
  // hide.
  run(0.5);
  EXPECT_FLOAT_EQ(health(), 0.5f);
}

}  // namespace
}  // namespace game
