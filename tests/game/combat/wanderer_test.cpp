// The wanderer: a new destination only in the first physics step without a path, always a
// walkable point of area 0 within reach, and none while it is switched off.
#include <gtest/gtest.h>

#include <cmath>

#include "game/combat/randommove.hpp"
#include "tests/game/combat/nav_scene.hpp"

namespace game {
namespace {

float flat_distance(const wb::Vec3& a, const wb::Vec3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

struct Wanderer : test::NavScene {
  wb::Object& fox;
  randommove& wander;
  explicit Wanderer(float field, const wb::Vec3& at = {0, 0, 0})
      : NavScene(field), fox(creature("Fox", at)), wander(fox.add<randommove>()) {
    agent().set_speed(6.0f);
    world.awaken(fox);
  }
  wb::NavAgent& agent() { return *fox.get<wb::NavAgent>(); }
};

TEST(randommove, KeepsAPathItHasAndDrawsOnlyWhenThePathEnds) {
  Wanderer t(300.0f);
  EXPECT_EQ(t.wander.Agent().get(), &t.agent());
  ASSERT_TRUE(t.agent().set_destination({30, 0, 0}));
  t.frames(30);
  EXPECT_NEAR(t.agent().destination().x, 30.0f, 0.01f);  // still its own
  // Arriving ends the path; the next physics step draws a new destination.
  while (t.agent().has_path()) {
    t.frames(1);
  }
  t.frames(2);
  EXPECT_TRUE(t.agent().has_path());
  EXPECT_GT(flat_distance(t.agent().destination(), {30, 0, 0}), 0.01f);
}

TEST(randommove, WandersToWalkablePointsWithinFiftyUnitsAndStaysOnTheMesh) {
  // A wide field, so that every drawn point lies on it: its distance is the draw's own.
  Wanderer wide(300.0f);
  wb::Vec3 last_destination = wide.agent().destination();
  int draws = 0;
  for (int frame = 0; frame < 60 * 120; ++frame) {
    const wb::Vec3 from = wide.fox.transform().position();
    wide.frames(1);
    if (wide.agent().destination() != last_destination) {
      ++draws;
      last_destination = wide.agent().destination();
      EXPECT_LE(flat_distance(last_destination, from), randommove::kRange + 0.5f);
    }
  }
  EXPECT_GE(draws, 10);

  // A small field: the draws fall mostly off it and are moved onto it.
  Wanderer small(20.0f);
  for (int frame = 0; frame < 60 * 60; ++frame) {
    small.frames(1);
    const wb::Vec3 p = small.fox.transform().position();
    ASSERT_LE(std::max(std::abs(p.x), std::abs(p.z)), 10.0f) << "frame " << frame;
    ASSERT_NEAR(p.y, 0.0f, 0.1f);
    ASSERT_TRUE(small.agent().on_mesh());
  }
}

TEST(randommove, OnlyDrawsOnAreaZero) {
  Wanderer t(20.0f);
  // Beside the field, a larger area-1 field the wanderer never picks.
  wb::Object& meadow = t.world.create_object("Meadow");
  meadow.transform().set_position({40, 0, 0});
  auto& w = meadow.add<wb::Walkable>();
  w.size = {60, 0, 60};
  w.area = 1;
  t.world.awaken(meadow);
  t.nav.rebuild();
  for (int frame = 0; frame < 60 * 30; ++frame) {
    t.frames(1);
    ASSERT_LE(t.agent().destination().x, 10.0f) << "frame " << frame;
  }
}

TEST(randommove, SwitchedOffItDrawsNothing) {
  Wanderer t(300.0f);
  t.wander.set_enabled(false);
  t.frames(120);
  EXPECT_FALSE(t.agent().has_path());
  t.wander.set_enabled(true);
  t.frames(2);
  EXPECT_TRUE(t.agent().has_path());
}

}  // namespace
}  // namespace game
