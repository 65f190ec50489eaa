/*
 * Drives the level_2 mission through single frames and checks what the goat and the wolf do at
 * each distance, how their bites drain health, and how the goat's death turns into coins, progress
 * and panels. place() stores a scene recipe in content and starts the level; the first frame has
 * already run when it returns. A test then overwrites positions, bars or health, steps more frames
 * and reads the result, so a value that the first frame may have changed must be set or read again
 * before measuring. The player stands at the origin, which makes an animal's z its distance when x
 * is 0.
 */
#include <gtest/gtest.h>

#include "engine/anim/clip_animation.hpp"
#include "game/combat/PatrolBehavior.hpp"
#include "game/levels/level_2.hpp"
#include "tests/game/levels/mission_fixture.hpp"

namespace game {
namespace {

using test::kDt;

// The goat straight ahead of the player at `goat_z`, facing it; the wolf far to the side
// unless placed; the mission wired as the level scene wires it.
class Level2 : public test::MissionTest {
 protected:
  // The recipe is kept in content beyond this call, so it captures its arguments by value;
  // references to them would dangle. The default wolf stands 40 away, well outside its limit of 8,
  // and leaves the goat alone with the player.
  void place(float goat_z, wb::Vec3 wolf = {40.0f, 0.0f, 0.0f}, float wolf_yaw = 270.0f) {
    content = [this, goat_z, wolf, wolf_yaw](wb::World& w) {
      wb::Object& goat = animal(w, "Goat", {0.0f, 0.0f, goat_z}, 180.0f,
                                {"Goat_walk", "Goat_attack", "Goat_die"}, "Enemy");
      health_of(w, goat);
      // Their patrols lead away from the player.
      wb::Object& goat_point = w.create_object("GoatPoint");
      goat_point.transform().set_position({0.0f, 0.0f, goat_z + 20.0f});
      auto& goat_patrol = goat.add<PatrolBehavior>();
      goat_patrol.patrolPoints = {goat_point.ref()};
      // Both patrollers start switched off, so finding one on proves that the mission turned it
      // on.
      goat_patrol.set_enabled(false);
      wb::Object& second = animal(w, "Wolf", wolf, wolf_yaw, {"walk", "attack", "idle"});
      wb::Object& wolf_point = w.create_object("WolfPoint");
      // Scaling the position from the origin puts the point on the same line but farther out: a
      // wolf at z = 8 patrols towards z = 24, away from the player.
      wolf_point.transform().set_position(wolf * 3.0f);
      auto& wolf_patrol = second.add<PatrolBehavior>();
      wolf_patrol.patrolPoints = {wolf_point.ref()};
      wolf_patrol.set_enabled(false);
      wb::Object& canvas = w.create_object("GoatBar");
      level_2& m = w.create_object("Mission").add<level_2>();
      m.player = player;
      m.enemy = goat.ref();
      m.enemy2 = second.ref();
      m.firepoint = firepoint_of(goat).ref();
      m.firepoint2 = firepoint_of(second).ref();
      m.gm = w.find_path("/LevelUI")->get<gameplay>();
      m.enemyleft = label->get<wb::Text>();
      m.health_canvas = canvas.ref();
    };
    start();
  }
  level_2& mission() { return *world.find<level_2>(); }
  wb::Object& goat() { return find("/Goat"); }
  wb::Object& wolf() { return find("/Wolf"); }
  bool patrolling(wb::Object& o) { return o.get<PatrolBehavior>()->enabled(); }
};

// One row of the goat's distance table: the starting distance and what a single measured frame
// must show.
struct BandCase {
  float distance;
  bool closes;   // moved towards the player this frame
  bool bites;    // drained the health bar this frame
  bool patrols;  // its patroller is on
  bool display;  // the goat's health display is shown
};

class GoatBands : public Level2, public ::testing::WithParamInterface<BandCase> {};

TEST_P(GoatBands, EachDistanceFallsInItsBand) {
  const BandCase c = GetParam();
  place(c.distance);
  // The first frame may already have moved the goat or bitten, so the position is read afresh and
  // health is refilled before the measured frame.
  const float before = goat().transform().position().z;
  set_health(1.0f);
  mission().stop = true;
  frame();
  // Comparing with a flag makes a row fail both when an effect is missing and when one appears
  // that should not.
  EXPECT_EQ(goat().transform().position().z < before, c.closes);
  EXPECT_EQ(health() < 1.0f, c.bites);
  EXPECT_EQ(patrolling(goat()), c.patrols);
  EXPECT_EQ(find("/GoatBar").active_self(), c.display);
}

// Inside 1 (inclusive) it bites and neither moves nor touches its patroller or display;
// strictly between 1 and 5 it closes in; from 5 on it patrols.
INSTANTIATE_TEST_SUITE_P(Limits, GoatBands,
                         ::testing::Values(BandCase{0.95f, false, true, false, false},
                                           BandCase{1.0f, false, true, false, false},
                                           BandCase{1.01f, true, false, false, true},
                                           BandCase{4.99f, true, false, false, true},
                                           BandCase{5.0f, false, false, true, false}));

TEST_F(Level2, SecondAnimalClosesInInsideEightAndPatrolsFromEight) {
  // The goat waits at 30, far outside its own limit of 5, so what happens near the player is the
  // wolf's doing.
  place(30.0f, {0.0f, 0.0f, 7.99f}, 180.0f);
  EXPECT_FALSE(patrolling(wolf()));
  EXPECT_LT(wolf().transform().position().z, 7.99f);

  place(30.0f, {0.0f, 0.0f, 8.0f}, 180.0f);
  EXPECT_TRUE(patrolling(wolf()));
  EXPECT_GE(wolf().transform().position().z, 8.0f);
}

TEST_F(Level2, ClosingCoversHalfTheDistancePerSecondAndTurnsToThePlayer) {
  place(30.0f, {3.0f, 0.0f, 3.0f}, 0.0f);  // the wolf looks away at first
  const float before = mission().distance2;
  frame();
  // One frame keeps 1 - 0.5 / 60 = 0.9917 of the distance, so a gap of about 4.24 shrinks to about
  // 4.21.
  EXPECT_NEAR(mission().distance2, before * (1.0f - 0.5f * static_cast<float>(kDt)), 1e-4f);
  run(3.0);
  // With the player at the origin, the negated position points from the wolf to it; a dot product
  // above 0.95 means facing it to within about 18 degrees.
  const wb::Vec3 to_player = -wolf().transform().position();
  EXPECT_GT(glm::dot(wolf().transform().forward(), glm::normalize(to_player)), 0.95f);
}

TEST_F(Level2, BitesDrainAtTheirRatesAndReportEveryFrame) {
  place(1.0f);
  set_health(1.0f);
  frame();
  // The goat's bite takes 0.15 per second, or 0.0025 in this frame; the wolf's, below, takes 0.3
  // per second, or 0.005.
  EXPECT_NEAR(health(), 1.0f - 0.15f * static_cast<float>(kDt), 1e-6f);
  EXPECT_EQ(gameplay_ATTACK::class_wide(world).snakeattack, 1);

  place(30.0f, {0.0f, 0.0f, 1.0f}, 180.0f);
  set_health(1.0f);
  frame();
  EXPECT_NEAR(health(), 1.0f - 0.3f * static_cast<float>(kDt), 1e-6f);
  EXPECT_EQ(gameplay_ATTACK::class_wide(world).snakeattack, 1);
}

TEST_F(Level2, ARockBetweenWolfAndPlayerTakesTheBite) {
  // The scene is built by hand because place() has no room for a rock. The goat stands at 40, out
  // of biting range, so a drop in health could come from the wolf alone.
  content = [this](wb::World& w) {
    wb::Object& second = animal(w, "Wolf", {0.0f, 0.0f, 1.0f}, 180.0f, {"walk", "attack"});
    second.add<PatrolBehavior>().set_enabled(false);
    wb::Object& rock = w.create_object("Rock");
    // The slab is 0.05 deep and centred halfway between the wolf at z = 1 and the player, so it
    // crosses the line of the bite without touching either centre.
    rock.transform().set_position({0.0f, 0.5f, 0.5f});
    rock.add<wb::BoxCollider>().set_size({1.0f, 1.0f, 0.05f});
    wb::Object& goat = animal(w, "Goat", {0.0f, 0.0f, 40.0f}, 180.0f, {}, "Enemy");
    health_of(w, goat);
    goat.add<PatrolBehavior>();
    level_2& m = w.create_object("Mission").add<level_2>();
    m.player = player;
    m.enemy = goat.ref();
    m.enemy2 = second.ref();
    m.firepoint2 = firepoint_of(second).ref();
  };
  start();
  set_health(1.0f);
  run(1.0);
  EXPECT_FLOAT_EQ(health(), 1.0f);
  // Full health alone could also mean that the ray missed everything; naming the rock shows that
  // the bite was blocked.
  EXPECT_EQ(find("/Mission").get<level_2>()->hit2_object(), find("/Rock").ref());
}

TEST_F(Level2, TheGoatsDeathWinsOnceAtHalfSpeedAndOpensThePanelsInTurn) {
  // The wolf stands 1 behind the player, so both animals are in biting range and unchanged health
  // shows that the win silences both at once.
  place(1.0f, {0.0f, 0.0f, -1.0f}, 0.0f);
  write_int(world, "unlocklevel", 8);  // a higher level was cleared before
  EXPECT_EQ(label->get<wb::Text>()->text(), "1");
  bar_of(goat()).set_fill(0.0f);
  set_health(1.0f);
  frame();
  EXPECT_FLOAT_EQ(health(), 1.0f);  // the frame of the win bites no more
  EXPECT_EQ(coins(), 50);
  EXPECT_EQ(unlocked(), 8);  // progress only grows
  EXPECT_FLOAT_EQ(world.time().scale(), 0.5f);
  EXPECT_TRUE(goat().get<wb::ClipAnimation>()->is_playing("Goat_die"));
  EXPECT_TRUE(wolf().get<wb::ClipAnimation>()->is_playing("idle"));
  EXPECT_FALSE(patrolling(wolf()));
  frame();
  // The label follows the count one frame late: it is read after a second frame, not in the frame
  // of the win.
  EXPECT_EQ(label->get<wb::Text>()->text(), "0");

  run(1.9);  // real seconds at half speed: the empty panel comes after 2
  EXPECT_NE(shown_panel(), 6);
  run(0.2);
  EXPECT_EQ(shown_panel(), 6);
  EXPECT_FLOAT_EQ(world.time().scale(), 1.0f);
  // The runs so far end about 2.12 s after the win. This one ends at 3.97 s and the next at 4.17
  // s, which puts the clear panel near 4 s.
  run(1.85);
  EXPECT_EQ(shown_panel(), 6);
  run(0.2);
  EXPECT_EQ(shown_panel(), 2);
  EXPECT_EQ(coins(), 50);

  // Distances are still measured; nothing is driven.
  const wb::Vec3 wolf_at = wolf().transform().position();
  // The wolf stayed at z = -1, so the new distance is 3 + 1 = 4. That is inside 8, where a running
  // mission would make it close in.
  find("/Player").transform().set_position({0.0f, 0.0f, 3.0f});
  frame();
  EXPECT_NEAR(mission().distance2, 4.0f, 1e-4f);
  EXPECT_EQ(wolf().transform().position(), wolf_at);
}

TEST_F(Level2, AClearPanelOpenedElsewhereIsNotOpenedAgain) {
  place(20.0f);
  bar_of(goat()).set_fill(0.0f);
  frame();
  play().clear_screen();  // another part of the scene opened it
  play().onclickbutton(7);
  // Five seconds outlast both panel steps, near 2 s and 4 s, so panel 7 still showing means that
  // the win sequence did not replace it.
  run(5.0);
  EXPECT_EQ(shown_panel(), 7);
}

TEST_F(Level2, ThePlayersDefeatDoesNotCalmTheAnimals) {
  // A distance of 3 lies in the goat's closing band, between 1 and 5.
  place(3.0f);
  set_health(0.0f);
  const float before = goat().transform().position().z;
  frame();
  EXPECT_LT(goat().transform().position().z, before);
}

}  // namespace
}  // namespace game
