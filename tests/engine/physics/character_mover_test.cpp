/*
 * A CharacterMover is walked through small scenes of floors, walls, steps, ramps and triggers, and
 * the tests check where its feet end up and whether it counts as grounded. Walk plays the
 * controller: each frame it adds gravity to its own fall speed, hands one combined displacement to
 * move, reads grounded to reset the fall, then runs a physics frame. Expected positions come from
 * speed × time, cut short by the capsule's radius of 0.5 where something blocks the way.
 */
#include <gtest/gtest.h>

#include "physics_fixture.hpp"

namespace wb::test {
namespace {

// Moves a mover like a controller does: `velocity` across plus gravity, for `seconds`.
struct Walk {
  PhysicsTest& t;
  CharacterMover& m;
  // Downward speed gathered so far. It outlives a call to run, so a fall that begins in one run
  // goes on at the same speed in the next.
  float fall = 0.0f;
  void run(const Vec3& velocity, float seconds) {
    // Adding 0.5 rounds to the nearest frame; a plain cast could lose one when the quotient lands
    // just below a whole number.
    int frames = static_cast<int>(seconds / kStep + 0.5);
    for (int i = 0; i < frames; ++i) {
      fall += 9.81f * static_cast<float>(kStep);
      // Even when standing, the mover is pressed down by 9.81 × 0.02 × 0.02 ≈ 0.004 units per
      // frame, which keeps it in touch with the floor so that grounded stays true.
      m.move(velocity * static_cast<float>(kStep) - Vec3(0, fall * kStep, 0));
      if (m.grounded()) {
        fall = 0.0f;
      }
      t.frames(1);
    }
  }
  // The object's position is the bottom of the capsule because the fixture puts the capsule's
  // centre one unit above it.
  Vec3 feet() const { return m.object().transform().position(); }
};

TEST(CharacterMover, StandsGroundedOnAFloor) {
  PhysicsTest t;
  t.floor();
  CharacterMover& m = t.mover("player", {0, 1.0f, 0});
  EXPECT_FALSE(m.grounded());
  Walk w{t, m};
  w.run(Vec3(0), 1.0f);  // drops 1 unit onto the floor and stays
  EXPECT_TRUE(m.grounded());
  EXPECT_NEAR(w.feet().y, 0.0f, 0.02f);
  EXPECT_GE(w.feet().y, 0.0f);
  w.run(Vec3(0), 1.0f);
  EXPECT_TRUE(m.grounded());
  EXPECT_NEAR(w.feet().y, 0.0f, 0.02f);
}

TEST(CharacterMover, WalksOnTheFloorAtTheSpeedItIsGiven) {
  PhysicsTest t;
  t.floor();
  // Starts just clear of the floor; the first two frames of gravity, about 0.004 and 0.008 units,
  // close the gap.
  CharacterMover& m = t.mover("player", {0, 0.005f, 0});
  Walk w{t, m};
  w.run({0, 0, 3}, 1.0f);
  EXPECT_NEAR(w.feet().z, 3.0f, 1e-3);
  EXPECT_NEAR(w.feet().y, 0.0f, 0.02f);
  EXPECT_TRUE(m.grounded());
}

TEST(CharacterMover, SlidesAlongAWall) {
  PhysicsTest t;
  t.floor();
  t.box("wall", {0, 1, 3.5f}, {20, 2, 1});  // its face towards the player at z = 3
  CharacterMover& m = t.mover("player", {0, 0.005f, 0});
  Walk w{t, m};
  // The capsule touches after 1.25 s, at z = 2.5, and has the remaining 0.75 s to slide along x.
  w.run({2, 0, 2}, 2.0f);  // diagonally into the wall
  Vec3 p = w.feet();
  EXPECT_NEAR(p.z, 2.5f, 0.02f);  // the capsule's radius off the face
  EXPECT_LE(p.z, 2.5f);
  EXPECT_GT(p.x, 3.5f);  // kept going along it (4 without the wall)
  EXPECT_TRUE(m.grounded());
}

TEST(CharacterMover, FallsOffALedge) {
  PhysicsTest t;
  t.box("ledge", {0, -0.5f, 0}, {4, 1, 4});     // top at y = 0, edge at x = 2
  t.box("ground", {0, -5.5f, 0}, {40, 1, 40});  // top at y = -5
  CharacterMover& m = t.mover("player", {0, 0.005f, 0});
  Walk w{t, m};
  w.run({2, 0, 0}, 0.5f);
  EXPECT_TRUE(m.grounded());
  EXPECT_NEAR(w.feet().y, 0.0f, 0.02f);
  // The centre passes x = 2.5, a full radius beyond the edge, 0.75 s into this run. A fall over
  // the other 0.75 s is about 2.8 units: well below the ledge, yet short of the ground at -5.
  w.run({2, 0, 0}, 1.5f);  // past the edge at x = 2 and down
  EXPECT_FALSE(m.grounded());
  EXPECT_LT(w.feet().y, -1.0f);
  w.run({0, 0, 0}, 1.5f);
  EXPECT_TRUE(m.grounded());
  EXPECT_NEAR(w.feet().y, -5.0f, 0.02f);
}

struct StepCase {
  const char* what;
  float step_height;
  bool climbs;
};

TEST(CharacterMover, ClimbsStepsUpToItsStepOffset) {
  for (const StepCase& c :
       {StepCase{"a low kerb", 0.2f, true}, StepCase{"a high ledge", 0.6f, false}}) {
    PhysicsTest t;
    t.floor();
    t.box("step", {0, c.step_height / 2, 5}, {10, c.step_height, 6});  // front face at z = 2
    CharacterMover& m = t.mover("player", {0, 0.005f, 0});
    Walk w{t, m};
    // Four units of walking: the kerb lets the mover reach z = 4, while the ledge holds it one
    // radius before its face, at 2 - 0.5 = 1.5.
    w.run({0, 0, 2}, 2.0f);
    if (c.climbs) {
      EXPECT_NEAR(w.feet().y, c.step_height, 0.02f) << c.what;
      EXPECT_NEAR(w.feet().z, 4.0f, 0.05f) << c.what;  // at most a frame's hitch at the edge
    } else {
      EXPECT_NEAR(w.feet().y, 0.0f, 0.02f) << c.what;
      EXPECT_NEAR(w.feet().z, 1.5f, 0.06f) << c.what;
    }
    EXPECT_TRUE(m.grounded()) << c.what;
  }
}

struct SlopeCase {
  float degrees;
  bool climbs;
};

TEST(CharacterMover, WalksUpWalkableSlopesOnly) {
  for (const SlopeCase& c : {SlopeCase{25.0f, true}, SlopeCase{60.0f, false}}) {
    PhysicsTest t;
    t.floor();
    // A long ramp rising towards +Z from z = 2.
    Object& ramp = t.world.create_object("ramp");
    float a = glm::radians(c.degrees);
    float half_length = 10.0f;
    ramp.transform().set_rotation(euler_degrees({-c.degrees, 0, 0}));
    // Places the box so that the near edge of its top face lies at y = 0, z = 2: from there, half
    // the length up the slope, then half the thickness (0.5) down into the ramp.
    ramp.transform().set_position({0, half_length * std::sin(a) - 0.5f * std::cos(a),
                                   2 + half_length * std::cos(a) + 0.5f * std::sin(a)});
    ramp.add<BoxCollider>().set_size({10, 1, 2 * half_length});
    t.world.awaken(ramp);
    auto top = t.physics.ray_cast({0, 20, 2 + 1.0f}, {0, -1, 0}, 40.0f);
    ASSERT_TRUE(top);
    // One unit past the foot the surface is tan(a) high, about 0.47 at 25° and 1.73 at 60°. A
    // misplaced ramp stops the test here instead of looking like a fault of the mover.
    ASSERT_NEAR(top->point.y, std::tan(a) * 1.0f, 0.01f) << "ramp placed wrong";

    CharacterMover& m = t.mover("player", {0, 0.005f, 0});
    Walk w{t, m};
    w.run({0, 0, 2}, 3.0f);
    if (c.climbs) {
      // Height 1 on the 25° ramp lies about 2.14 units past its foot, within reach of the 6 units
      // walked.
      EXPECT_GT(w.feet().y, 1.0f) << c.degrees;
      EXPECT_TRUE(m.grounded()) << c.degrees;
    } else {
      EXPECT_LT(w.feet().y, 0.35f) << c.degrees;  // no higher than a step
      EXPECT_LT(w.feet().z, 2.0f) << c.degrees;
    }
  }
}

TEST(CharacterMover, IsPushedOutOfWhatItWasPutInto) {
  PhysicsTest t;
  t.floor();
  CharacterMover& m = t.mover("player", {0, -0.3f, 0});  // half sunk into the floor
  // One tiny move is enough and no frame is run, so the push out of the floor happens inside move
  // itself.
  m.move({0, -0.001f, 0});
  EXPECT_NEAR(m.object().transform().position().y, 0.0f, 0.02f);
  EXPECT_TRUE(m.grounded());
}

TEST(CharacterMover, PassesThroughTriggerVolumes) {
  PhysicsTest t;
  t.floor();
  Object& zone = t.box("zone", {0, 1, 2}, {4, 2, 1});
  zone.get<BoxCollider>()->set_trigger(true);
  CharacterMover& m = t.mover("player", {0, 0.005f, 0});
  Walk w{t, m};
  w.run({0, 0, 2}, 2.0f);
  // A solid box here would have stopped the capsule at z = 1, one radius before the zone's near
  // face at 1.5.
  EXPECT_NEAR(w.feet().z, 4.0f, 1e-3);
}

// No PhysicsWorld is added to this world, so the whole displacement is applied as given, and with
// nothing to stand on the mover is not grounded.
TEST(CharacterMover, WithoutAPhysicsWorldItMovesFreely) {
  World world;
  Object& o = world.create_object("player");
  auto& m = o.add<CharacterMover>();
  world.awaken(o);
  m.move({1, -2, 3});
  EXPECT_EQ(o.transform().position(), Vec3(1, -2, 3));
  EXPECT_FALSE(m.grounded());
}

}  // namespace
}  // namespace wb::test
