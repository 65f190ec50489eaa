/*
 * Drives the level_7 enemy script through whole engine frames and checks what a player would
 * notice: pursuit, bites, pay and panels. A test places boars at chosen distances, which builds
 * and starts the scene, then sets health bars directly and steps frames, so deaths and defeat need
 * no combat. The boars share one completelevel counter and the player's single health value, so
 * the order in which scripts run within a frame decides who is paid.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/clip_animation.hpp"
#include "engine/nav/nav_agent.hpp"
#include "game/combat/randommove.hpp"
#include "game/levels/completelevel.hpp"
#include "game/levels/level_7.hpp"
#include "tests/game/levels/mission_fixture.hpp"

namespace game {
namespace {

using test::kDt;

// Boars at the given distances ahead of the player (side by side), facing it, and the
// counter starting at their number.
class Level7 : public test::MissionTest {
 protected:
  // Call this before touching the scene: it stores the content and then loads the level. The
  // lambda copies the distances because the fixture keeps it after this call, and it reads player
  // and label when it runs, by which time build() has filled them.
  void place(const std::vector<float>& distances) {
    content = [this, distances](wb::World& w) {
      for (std::size_t i = 0; i < distances.size(); ++i) {
        wb::Object& boar = animal(w, "Boar" + std::to_string(i),
                                  {3.0f * static_cast<float>(i), 0.0f, distances[i]}, 180.0f,
                                  {"Walk", "Run", "Die", "Attack"}, "Enemy");
        health_of(w, boar);
        boar.add<wb::NavAgent>();
        boar.add<randommove>();
        level_7& m = boar.add<level_7>();
        m.player = player;
        m.firepoint = firepoint_of(boar).ref();
        // A root object, found as /Bar0, separate from the boar's health image, which is its child
        // named Bar.
        m.healthcanvas = w.create_object("Bar" + std::to_string(i)).ref();
        m.Walk = test::clip("Walk");
        m.Run = test::clip("Run");
        m.Die = test::clip("Die");
        m.Attack = test::clip("Attack");
      }
      completelevel& c = w.create_object("Counter").add<completelevel>();
      c.enemy_left = label->get<wb::Text>();
      c.totalenemy = static_cast<std::int32_t>(distances.size());
    };
    start();
  }
  wb::Object& boar(int i = 0) { return find("/Boar" + std::to_string(i)); }
  level_7& script(int i = 0) { return *boar(i).get<level_7>(); }
};

struct Band {
  float distance;
  bool chases;
  bool bites;
};

class Level7Bands : public Level7, public ::testing::WithParamInterface<Band> {};

TEST_P(Level7Bands, TenAndTwoAreInside) {
  const Band b = GetParam();
  place({b.distance});
  // place() has already run one frame, in which a boar at 2.0 may have bitten. Refilling the bar
  // leaves the loss of the next frame alone to measure: 0.15 × kDt.
  set_health(1.0f);
  frame();
  EXPECT_EQ(find("/Bar0").active_self(), b.chases);
  EXPECT_EQ(!boar().get<randommove>()->enabled(), b.chases);
  if (!b.chases) {
    EXPECT_TRUE(boar().get<wb::ClipAnimation>()->is_playing("Walk"));
  } else if (!b.bites) {
    EXPECT_TRUE(boar().get<wb::ClipAnimation>()->is_playing("Run"));
  }
  EXPECT_EQ(health() < 1.0f, b.bites);
  EXPECT_EQ(gameplay_ATTACK::class_wide(world).snakeattack, b.bites ? 1 : 0);
  if (b.bites) {
    EXPECT_NEAR(health(), 1.0f - 0.15f * static_cast<float>(kDt), 1e-6f);
    EXPECT_FLOAT_EQ(boar().get<wb::NavAgent>()->speed(), 0.0f);
    EXPECT_TRUE(boar().get<wb::ClipAnimation>()->is_playing("Attack"));
  }
}

// Both limits belong to the inner band, so the values sit on the limit and 0.01 outside it.
INSTANTIATE_TEST_SUITE_P(Limits, Level7Bands,
                         ::testing::Values(Band{10.01f, false, false}, Band{10.0f, true, false},
                                           Band{2.01f, true, false}, Band{2.0f, true, true}));

TEST_F(Level7, KilledFromAfarItKeepsItsWandererButStands) {
  // The second boar keeps the count above zero, so this shows a plain step from 2 to 1 and that a
  // dead boar is not counted again during the next second.
  place({20.0f, 20.0f});
  bar_of(boar()).set_fill(0.0f);
  frame();
  EXPECT_EQ(script().stop, 0);
  EXPECT_TRUE(boar().get<randommove>()->enabled());
  EXPECT_FLOAT_EQ(boar().get<wb::NavAgent>()->speed(), 0.0f);
  EXPECT_EQ(world.find<completelevel>()->totalenemy, 1);
  run(1.0);
  EXPECT_EQ(world.find<completelevel>()->totalenemy, 1);
}

TEST_F(Level7, TheLastOfFourPaysFiftyPerScriptAndTheClearPanelOpensOnce) {
  place({20.0f, 20.0f, 20.0f, 20.0f});
  for (int i = 0; i < 4; ++i) {
    bar_of(boar(i)).set_fill(0.0f);
    frame();
  }
  // Scripts that ran before the last boar was counted see the zero one frame later. Four payments
  // of 50 give 200.
  frame();
  EXPECT_EQ(coins(), 200);
  EXPECT_EQ(label->get<wb::Text>()->text(), "0");
  run(2.1);
  EXPECT_EQ(shown_panel(), 6);
  run(2.0);
  EXPECT_EQ(shown_panel(), 2);
  EXPECT_EQ(play().clearcount, 0);
}

TEST_F(Level7, TheDefeatFreezesEveryEnemyButTheClearOfThatFrameStillHolds) {
  place({1.5f, 20.0f});
  // Both die in the frame of the player's defeat: the first script sees the counter at 1,
  // loses its clear right, and cannot pay later; the second sees 0 and still pays.
  bar_of(boar(0)).set_fill(0.0f);
  bar_of(boar(1)).set_fill(0.0f);
  set_health(0.0f);
  frame();
  EXPECT_EQ(coins(), 50);
  run(1.0);
  EXPECT_EQ(coins(), 50);
  EXPECT_FALSE(boar(0).get<wb::ClipAnimation>()->enabled());
  EXPECT_EQ(script(0).stop2, 0);
}

TEST_F(Level7, AfterTheDefeatNoScriptCanClear) {
  place({1.5f, 20.0f});
  set_health(0.0f);
  // The defeat gets a frame of its own before the bars are emptied, unlike in the test above, so
  // neither death is counted or paid.
  frame();
  EXPECT_FALSE(boar(0).get<wb::ClipAnimation>()->enabled());
  bar_of(boar(0)).set_fill(0.0f);
  bar_of(boar(1)).set_fill(0.0f);
  run(1.0);
  EXPECT_EQ(coins(), 0);
  EXPECT_EQ(world.find<completelevel>()->totalenemy, 2);
}

}  // namespace
}  // namespace game
