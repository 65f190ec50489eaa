/*
 * Tests rats that each carry a level_4 script and share one completelevel counter. A rat whose bar
 * empties lowers the counter once; when the counter is at zero, the scripts still entitled to it
 * pay their coins, and the panels follow. The player's defeat takes that right away, so the order
 * of deaths and defeat across frames decides the payout. place() has already run one frame when it
 * returns.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/clip_animation.hpp"
#include "engine/log/log.hpp"
#include "engine/nav/nav_agent.hpp"
#include "game/combat/randommove.hpp"
#include "game/levels/completelevel.hpp"
#include "game/levels/level_4.hpp"
#include "tests/game/levels/mission_fixture.hpp"

namespace game {
namespace {

using test::kDt;

// Rats at the given distances straight ahead of the player (or beside one another),
// facing it, and the enemy counter starting at `counted`.
class Level4 : public test::MissionTest {
 protected:
  // counted is separate from the number of rats, so a test can start with a counter that does not
  // match the scene.
  void place(const std::vector<float>& distances, int counted) {
    content = [this, distances, counted](wb::World& w) {
      for (std::size_t i = 0; i < distances.size(); ++i) {
        // Rats stand 3 apart, so a listed distance is exact for the first one only: the second at
        // 9 ahead is really sqrt(81 + 9) = 9.49 away.
        const float side = 3.0f * static_cast<float>(i);
        wb::Object& rat = animal(w, "Rat" + std::to_string(i), {side, 0.0f, distances[i]}, 180.0f,
                                 {"Rat_idle", "Rat_walk", "Rat_die"}, "Enemy");
        health_of(w, rat);
        rat.add<wb::NavAgent>();
        rat.add<randommove>();
        level_4& m = rat.add<level_4>();
        m.player = player;
        m.firepoint = firepoint_of(rat).ref();
        m.health_canvas = w.create_object("Bar" + std::to_string(i)).ref();
      }
      completelevel& c = w.create_object("Counter").add<completelevel>();
      c.enemy_left = label->get<wb::Text>();
      c.totalenemy = counted;
    };
    start();
  }
  wb::Object& rat(int i = 0) { return find("/Rat" + std::to_string(i)); }
  level_4& script(int i = 0) { return *rat(i).get<level_4>(); }
  completelevel& counter() { return *world.find<completelevel>(); }
};

TEST_F(Level4, ExactlyTwoRoamsAndOnlyNearerBites) {
  // The capture opens before the first scene so that it covers both placements; the rat at exactly
  // 2 must add no line to the count checked at the end.
  wb::LogCapture log;
  place({2.0f}, 1);
  EXPECT_FLOAT_EQ(rat().get<wb::NavAgent>()->speed(), 1.5f);
  EXPECT_TRUE(rat().get<randommove>()->enabled());
  EXPECT_TRUE(rat().get<wb::ClipAnimation>()->is_playing("Rat_walk"));
  EXPECT_FALSE(find("/Bar0").active_self());

  place({1.99f}, 1);
  set_health(1.0f);
  frame();
  EXPECT_NEAR(health(), 1.0f - 0.1f * static_cast<float>(kDt), 1e-6f);
  EXPECT_EQ(gameplay_ATTACK::class_wide(world).snakeattack, 1);
  EXPECT_FLOAT_EQ(rat().get<wb::NavAgent>()->speed(), 0.0f);
  EXPECT_FALSE(rat().get<randommove>()->enabled());
  EXPECT_TRUE(rat().get<wb::ClipAnimation>()->is_playing("Rat_idle"));
  EXPECT_TRUE(find("/Bar0").active_self());
  EXPECT_EQ(log.count("fffffffffffffffff"), 2);  // one per frame of a connecting bite
}

TEST_F(Level4, EachRatDiesOnceAndEveryScriptPaysWhenTheCounterIsEmpty) {
  place({9.0f, 9.0f, 9.0f}, 3);
  write_int(world, "unlocklevel", test::kLevelBuild + 2);  // a later level was cleared before
  EXPECT_EQ(label->get<wb::Text>()->text(), "3");
  bar_of(rat(0)).set_fill(0.0f);
  // The bar stays empty for 30 frames, yet the counter drops only from 3 to 2: a death is counted
  // once.
  run(0.5);
  EXPECT_EQ(counter().totalenemy, 2);
  EXPECT_EQ(label->get<wb::Text>()->text(), "2");
  EXPECT_TRUE(rat(0).get<wb::ClipAnimation>()->is_playing("Rat_die"));
  EXPECT_FLOAT_EQ(rat(0).get<wb::NavAgent>()->speed(), 0.0f);
  bar_of(rat(1)).set_fill(0.0f);
  frame();
  EXPECT_EQ(coins(), 0);
  bar_of(rat(2)).set_fill(0.0f);
  frame();  // the last rat's own script clears in the frame of its death
  EXPECT_EQ(counter().totalenemy, 0);
  EXPECT_EQ(script(2).stop, 0);
  frame();
  EXPECT_EQ(coins(), 150);                       // 50 from each rat script, dead ones included
  EXPECT_EQ(unlocked(), test::kLevelBuild + 2);  // progress only grows
  frame();
  EXPECT_EQ(label->get<wb::Text>()->text(), "0");
  // Two frames have passed since the frame of the last death, so this check falls near 1.93 s, the
  // next near 2.13 s and the last near 4.13 s.
  run(1.9);
  EXPECT_NE(shown_panel(), 6);
  run(0.2);
  EXPECT_EQ(shown_panel(), 6);
  run(2.0);
  EXPECT_EQ(shown_panel(), 2);
  EXPECT_EQ(coins(), 150);
}

TEST_F(Level4, ACounterThatStartsAtZeroWinsInTheFirstFrame) {
  place({9.0f, 9.0f}, 0);
  // No rat died and no further frame was run: the 2 scripts paid 50 each in the frame inside
  // place().
  EXPECT_EQ(coins(), 100);
}

TEST_F(Level4, ThePlayersDefeatEndsTheBitesAndTheClearRight) {
  place({1.5f}, 1);
  set_health(0.0f);
  frame();
  EXPECT_EQ(script().stop, 0);
  set_health(0.5f);  // not a real game state: shows that the rat bites no more
  frame();
  EXPECT_FLOAT_EQ(health(), 0.5f);
  // The bar empties after the defeat, so even 30 frames neither lower the counter nor pay.
  bar_of(rat()).set_fill(0.0f);
  run(0.5);
  EXPECT_EQ(counter().totalenemy, 1);
  EXPECT_EQ(coins(), 0);
}

TEST_F(Level4, ACounterThatEmptiesInTheFrameOfTheDefeatStillPays) {
  place({1.5f}, 1);
  // Both bars empty before the same frame, while in the test above the defeat had a frame to
  // itself first. That order makes the difference between 50 coins and none.
  bar_of(rat()).set_fill(0.0f);
  set_health(0.0f);
  frame();
  EXPECT_EQ(coins(), 50);
}

}  // namespace
}  // namespace game
