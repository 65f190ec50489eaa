#include <gtest/gtest.h>

#include "physics_fixture.hpp"

namespace wb::test {
namespace {

struct ForceCase {
  float mass;
  Vec3 force;
  int pushes;  // add_force calls before the step
};

TEST(Body, AForceActsForOneStepOnly) {
  // Δv = pushes × force × 0.02 s / mass, once, then the body coasts.
  for (const ForceCase& c : {ForceCase{1.0f, {10, 0, 0}, 1}, ForceCase{2.0f, {10, 0, 0}, 1},
                             ForceCase{1.0f, {0, 5, 5}, 2}}) {
    PhysicsTest t;
    Object& o = t.sphere_body("shard", {0, 0, 0}, 0.1f, c.mass);
    Body& body = *o.get<Body>();
    body.set_use_gravity(false);
    // A step without any push comes first, so the force below meets a body that is already being
    // simulated.
    t.frames(1);
    for (int i = 0; i < c.pushes; ++i) {
      body.add_force(c.force);
    }
    t.frames(1);
    // For the second case this is 10 × 1 × 0.02 / 2 = 0.1 along x; in the third, two pushes of 5
    // add up to 0.2 along y and z.
    Vec3 expected = c.force * (static_cast<float>(c.pushes) * 0.02f / c.mass);
    Vec3 v = body.velocity();
    EXPECT_NEAR(v.x, expected.x, 1e-4);
    EXPECT_NEAR(v.y, expected.y, 1e-4);
    EXPECT_NEAR(v.z, expected.z, 1e-4);
    EXPECT_EQ(body.pending_force(), Vec3(0.0f));

    t.frames(50);  // one more second: the same velocity, and a second's worth of travel
    v = body.velocity();
    EXPECT_NEAR(v.x, expected.x, 1e-4);
    EXPECT_NEAR(v.z, expected.z, 1e-4);
    Vec3 p = o.transform().position();
    // The factor 1.02 is 51 steps of 0.02 s: the step that took the force already moves the body
    // at the new speed, and 50 more follow.
    EXPECT_NEAR(p.x, expected.x * 1.02f, 1e-3);
    EXPECT_NEAR(p.z, expected.z * 1.02f, 1e-3);
  }
}

TEST(Body, AForceAddedOnTheFrameOfSpawningActsOnTheFirstStep) {
  PhysicsTest t;
  Object& o = t.sphere_body("shard", {0, 0, 0}, 0.1f);
  o.get<Body>()->set_use_gravity(false);
  o.get<Body>()->add_force({0, 0, 50});  // before the body stands in the Bullet world
  t.frames(1);
  // 50 × 0.02 s / 1 mass = 1, so the force was kept until the body could take it, and was applied
  // once.
  EXPECT_NEAR(o.get<Body>()->velocity().z, 1.0f, 1e-4);
}

TEST(Body, GravityPullsAndCanBeSwitchedOff) {
  PhysicsTest t;
  Object& ball = t.sphere_body("ball", {0, 10, 0}, 0.25f);
  Body& body = *ball.get<Body>();
  t.frames(50);  // 1 s of free fall
  EXPECT_NEAR(body.velocity().y, -9.81f, 1e-2);
  // The tolerance is wide because stepping adds up to a fall of about 5.00 units here, against
  // 4.905 from the formula.
  EXPECT_NEAR(ball.transform().position().y, 10.0f - 0.5f * 9.81f, 0.15f);

  body.set_use_gravity(false);  // the fall goes on at the speed it had, no faster
  float y = ball.transform().position().y;
  t.frames(50);
  EXPECT_NEAR(body.velocity().y, -9.81f, 1e-2);
  EXPECT_NEAR(ball.transform().position().y, y - 9.81f, 0.05f);

  body.set_use_gravity(true);
  t.frames(10);
  EXPECT_NEAR(body.velocity().y, -9.81f - 9.81f * 0.2f, 1e-2);
}

// Moves its object by the transform every frame with gravity off, like a patroller.
class Glider : public Component {
  WB_TYPE(Glider)
 public:
  void on_frame() override {
    object().get<Body>()->set_use_gravity(false);
    Transform& t = object().transform();
    // At 2 units per second this adds 0.04 per frame, so 50 frames end at x = 2.
    t.set_position(t.position() + Vec3(2, 0, 0) * world().time().frame_time());
  }
};
const TypeInfo& Glider::static_type() {
  static const TypeInfo info = describe<Glider>("Glider").build();
  return info;
}

TEST(Body, ABodyMovedByItsTransformWithGravityOffStaysWhereItIsPut) {
  PhysicsTest t;
  Object& o = t.world.create_object("patroller");
  o.transform().set_position({0, 3, 0});
  o.add<CapsuleCollider>();
  o.add<Body>();
  o.add<Glider>();
  o.get<Body>()->set_use_gravity(false);
  t.world.awaken(o);
  t.frames(50);
  Vec3 p = o.transform().position();
  EXPECT_NEAR(p.x, 2.0f, 1e-3);
  EXPECT_NEAR(p.y, 3.0f, 1e-4);
  // Its collider went with it.
  auto hit = t.physics.ray_cast({2, 3, -5}, {0, 0, 1}, 10.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object.get(), &o);
}

TEST(Body, ABodyComesToRestOnTheFloorAndWritesItsPoseBack) {
  PhysicsTest t;
  t.floor();
  Object& crate = t.world.create_object("crate");
  crate.transform().set_position({0, 2, 0});
  crate.add<BoxCollider>();
  crate.add<Body>();
  t.world.awaken(crate);
  t.frames(150);
  // Half the height of the box above the floor's top at y = 0. The drop takes about 0.55 s of the
  // 3 s run; the rest is time to settle.
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(crate.get<Body>()->velocity().y, 0.0f, 0.05f);
}

// A world of colliders alone steps without Bullet simulating anything; the first body that
// comes still meets colliders that moved meanwhile, and a body that goes leaves them be.
TEST(Body, ABodyThatComesAfterStepsWithoutBodiesMeetsTheFloorWhereItNowStands) {
  PhysicsTest t;
  Object& floor = t.floor(5.0f);
  t.frames(20);
  floor.transform().set_position({0, -3.5f, 0});  // top at y = -3
  t.frames(20);
  Object& crate = t.world.create_object("crate");
  crate.transform().set_position({0, 1, 0});
  crate.add<BoxCollider>();
  crate.add<Body>();
  t.world.awaken(crate);
  t.frames(150);
  EXPECT_NEAR(crate.transform().position().y, -2.5f, 0.02f);
  t.world.remove(crate);
  t.frames(5);  // stepping on alone again
  floor.transform().set_position({0, -0.5f, 0});
  Object& ball = t.sphere_body("ball", {0, 2, 0}, 0.5f);
  t.frames(150);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
}

TEST(Body, MovingADynamicBodyByItsTransformKeepsItsVelocity) {
  PhysicsTest t;
  Object& o = t.sphere_body("ball", {0, 0, 0}, 0.25f);
  Body& body = *o.get<Body>();
  body.set_use_gravity(false);
  body.set_velocity({1, 0, 0});
  t.frames(1);
  o.transform().set_position({10, 0, 0});
  t.frames(50);
  // The new position replaces the old one, and 50 steps at speed 1 add one unit to it: 10 + 1.
  EXPECT_NEAR(o.transform().position().x, 11.0f, 1e-3);
  EXPECT_NEAR(body.velocity().x, 1.0f, 1e-4);
}

TEST(Body, AKinematicBodyFollowsItsTransformAndIgnoresGravityAndForces) {
  PhysicsTest t;
  // Left asleep so that the body is added and made kinematic before the object wakes.
  Object& o = t.box("lift", {0, 1, 0}, Vec3(1), {}, false);
  Body& body = o.add<Body>();
  body.set_kinematic(true);
  t.world.awaken(o);
  body.add_force({0, 100, 0});
  t.frames(20);
  EXPECT_EQ(o.transform().position(), Vec3(0, 1, 0));
  o.transform().set_position({0, 4, 0});
  t.frames(1);
  auto hit = t.physics.ray_cast({0, 10, 0}, {0, -1, 0}, 20.0f);
  ASSERT_TRUE(hit);
  // The box is 1 unit high and its centre now lies at y = 4, so its top at 4.5 shows that the
  // collider followed the Transform.
  EXPECT_NEAR(hit->point.y, 4.5f, 1e-3);
}

}  // namespace
}  // namespace wb::test

namespace wb::test {
namespace {

// A placed collider moved by its transform pairs with the bodies it comes to touch, also
// with one that stands still and so never looks for new neighbours itself.
TEST(Body, APlacedColliderMovedIntoAStillBodyPushesItAway) {
  PhysicsTest t;
  Object& crate = t.world.create_object("crate");
  crate.add<BoxCollider>();
  crate.add<Body>().set_use_gravity(false);
  t.world.awaken(crate);
  Object& wall = t.box("wall", {20, 0, 0}, {1, 1, 1});
  t.frames(5);
  ASSERT_NEAR(crate.transform().position().x, 0.0f, 1e-4f);
  wall.transform().set_position({0.8f, 0, 0});  // overlapping the crate by 0.2
  t.frames(30);
  EXPECT_LT(crate.transform().position().x, -0.1f);
}
}  // namespace
}  // namespace wb::test
