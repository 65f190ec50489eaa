/*
 * Checks when launched or spawned objects leave the world: a fireball by its lifetime or by
 * touching something, an effect by its life alone. The constructor only stores a scene recipe in
 * build, and that recipe reads scenery when it runs, so a test has to set scenery before start().
 */
#include <gtest/gtest.h>

#include "engine/physics/body.hpp"
#include "game/combat/ProjectileFlight.hpp"
#include "game/combat/TimedRemoval.hpp"
#include "tests/game/combat/combat_world.hpp"

namespace game {
namespace {

// A fireball as the projectile template makes it: a kinematic body with a trigger volume
// and its flight, launched from the origin facing +X.
class Flight : public test::CombatWorld {
 protected:
  Flight() {
    build = [this](wb::World& w) {
      wb::Object& ball = w.create_object("Fireball");
      ball.transform().set_position({0.0f, 0.5f, 0.0f});
      ball.transform().set_rotation(wb::euler_degrees({0.0f, 90.0f, 0.0f}));
      auto& body = ball.add<wb::Body>();
      body.set_kinematic(true);
      body.set_use_gravity(false);
      auto& volume = ball.add<wb::SphereCollider>();
      volume.set_radius(0.35f);
      volume.set_trigger(true);
      ball.add<ProjectileFlight>().lifetime = 3.0f;
      if (scenery) {
        scenery(w);
      }
    };
  }
  std::function<void(wb::World&)> scenery;
};

TEST_F(Flight, FliesStraightAheadAndGoesAfterItsLifetime) {
  start();
  const float x0 = root("Fireball")->transform().position().x;
  run(1.0);
  const wb::Vec3 at = root("Fireball")->transform().position();
  // One frame of flight at 14 units per second is 14 / 60 = 0.23, so the tolerance forgives a
  // frame more or less.
  EXPECT_NEAR(at.x - x0, 14.0f, 0.3f);
  EXPECT_NEAR(at.z, 0.0f, 1e-4f);
  EXPECT_NEAR(at.y, 0.5f, 1e-4f);
  run(1.9);
  EXPECT_EQ(count("Fireball"), 1);
  run(0.2);
  EXPECT_EQ(count("Fireball"), 0);
}

TEST_F(Flight, GoesWhenItTouchesSomethingButNotThePlayer) {
  scenery = [](wb::World& w) {
    wall(w, "Player", {0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}, "Player");  // launched inside
    wall(w, "Rock", {5.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f});
  };
  start();
  // At 14 units per second the ball is near x = 2.1 now, short of the rock at 5; after the next
  // 0.3 s it would be at 6.3, beyond it.
  run(0.15);
  EXPECT_EQ(count("Fireball"), 1);
  run(0.3);
  EXPECT_EQ(count("Fireball"), 0);
}

TEST_F(Flight, SpawnedEffectsGoAfterTheirLife) {
  with_controller = false;
  build = [](wb::World& w) { w.create_object("Blood").add<TimedRemoval>().life = 1.5f; };
  start();
  run(1.4);
  EXPECT_EQ(count("Blood"), 1);
  run(0.15);
  EXPECT_EQ(count("Blood"), 0);
}

}  // namespace
}  // namespace game
