// Navigation agents: walking to a destination, stopping, switching off and on, obstacles,
// chases, area masks.
#include <gtest/gtest.h>

#include <vector>

#include "nav_world.hpp"

namespace wb::test {
namespace {

// A 40 × 40 field around the origin.
struct Field : NavWorld {
  Field() {
    ground({0, 0, 0}, {40, 0, 40});
    nav.rebuild();
  }
};

TEST(NavAgent, WalksToItsDestinationAndHasAPathUntilItArrives) {
  Field t;
  NavAgent& a = t.agent({-5, 0, 0}, 2.0f);
  ASSERT_TRUE(a.set_destination({5, 0, 0}));
  EXPECT_TRUE(a.has_path());

  // 10 units at 2 per second: 5 s, 300 frames.
  int frames = 0;
  float last_x = position_of(a).x;
  while (a.has_path() && frames < 400) {
    t.frames(1);
    ++frames;
    const float x = position_of(a).x;
    EXPECT_GE(x, last_x - 1e-4f) << "frame " << frames;  // never walks back
    last_x = x;
  }
  EXPECT_FALSE(a.has_path());
  EXPECT_NEAR(frames, 300, 2);
  EXPECT_NEAR(position_of(a).x, 5.0f, 0.01f);
  EXPECT_NEAR(position_of(a).z, 0.0f, 0.01f);
  EXPECT_NEAR(position_of(a).y, 0.0f, 0.1f);

  // Arrived, it stands.
  t.frames(30);
  EXPECT_FALSE(a.has_path());
  EXPECT_NEAR(position_of(a).x, 5.0f, 0.01f);
}

TEST(NavAgent, ItsObjectKeepsToTheSurfaceUpAStepAndOntoAPlatform) {
  NavWorld t;
  t.ground({0, 0, 0}, {40, 0, 40});
  t.block({6, 0.15f, 0}, {6, 0.3f, 6});  // a low platform, top at 0.3: one step up
  ASSERT_TRUE(t.nav.rebuild());
  NavAgent& a = t.agent({-4, 0, 0}, 3.0f);
  ASSERT_TRUE(a.set_destination({6, 0.3f, 0}));
  float highest = 0.0f;
  while (a.has_path() && t.world.time().frame_count() < 600) {
    t.frames(1);
    const Vec3 p = position_of(a);
    highest = std::max(highest, p.y);
    if (p.x < 1.0f) {
      EXPECT_NEAR(p.y, 0.0f, 0.1f) << "on the ground at x " << p.x;
    }
  }
  EXPECT_FALSE(a.has_path());
  EXPECT_NEAR(position_of(a).x, 6.0f, 0.01f);
  EXPECT_NEAR(position_of(a).y, 0.3f, 0.1f);
  EXPECT_LE(highest, 0.3f + 0.1f + 1e-3f);  // never above the surface by more than the mesh error
}

TEST(NavAgent, TurnsTowardItsDirectionOfTravel) {
  Field t;
  NavAgent& a = t.agent({0, 0, 0}, 2.0f);
  ASSERT_TRUE(a.set_destination({10, 0, 0}));
  t.frames(30);
  const Vec3 forward = a.object().transform().forward();
  EXPECT_NEAR(forward.x, 1.0f, 1e-3f);
  EXPECT_NEAR(forward.z, 0.0f, 1e-3f);

  // Standing still (speed 0) leaves the rotation to others.
  a.set_speed(0.0f);
  a.object().transform().set_rotation(euler_degrees({0, 180, 0}));
  t.frames(10);
  EXPECT_NEAR(a.object().transform().forward().z, -1.0f, 1e-3f);
}

TEST(NavAgent, StopsShortOfTheDestinationByItsStoppingDistance) {
  Field t;
  NavAgent& a = t.agent({0, 0, 0}, 4.0f);
  a.stopping_distance = 1.5f;
  ASSERT_TRUE(a.set_destination({0, 0, 8}));
  t.frames(180);
  EXPECT_FALSE(a.has_path());
  EXPECT_NEAR(position_of(a).z, 6.5f, 0.02f);
}

TEST(NavAgent, SpeedZeroStopsInPlaceAndKeepsThePath) {
  Field t;
  NavAgent& a = t.agent({0, 0, 0}, 2.0f);
  ASSERT_TRUE(a.set_destination({10, 0, 0}));
  t.frames(60);
  const Vec3 held = position_of(a);
  EXPECT_NEAR(held.x, 2.0f, 0.05f);

  a.set_speed(0.0f);
  t.frames(60);
  EXPECT_TRUE(a.has_path());
  EXPECT_EQ(position_of(a), held);

  a.set_speed(4.0f);
  t.frames(150);
  EXPECT_FALSE(a.has_path());
  EXPECT_NEAR(position_of(a).x, 10.0f, 0.01f);
}

TEST(NavAgent, SwitchedOffItStaysAndKeepsItsStateThenGoesOn) {
  Field t;
  NavAgent& a = t.agent({0, 0, 0}, 2.0f);
  ASSERT_TRUE(a.set_destination({0, 0, 10}));
  t.frames(60);
  a.set_enabled(false);
  const Vec3 held = position_of(a);
  t.frames(120);
  EXPECT_EQ(position_of(a), held);
  EXPECT_TRUE(a.has_path());
  EXPECT_EQ(a.speed(), 2.0f);

  a.set_enabled(true);
  t.frames(1);
  EXPECT_GT(position_of(a).z, held.z);
  t.frames(250);
  EXPECT_FALSE(a.has_path());
  EXPECT_NEAR(position_of(a).z, 10.0f, 0.01f);
}

TEST(NavAgent, SwitchedOnItSnapsToTheMeshFromWhereItsObjectWasPut) {
  Field t;
  NavAgent& a = t.agent({0, 0, 0}, 2.0f);
  ASSERT_TRUE(a.set_destination({10, 0, 0}));
  t.frames(10);
  a.set_enabled(false);
  // Carried off the mesh while switched off: up in the air and past the field's edge.
  a.object().transform().set_position({-3, 1.5f, 20.3f});
  t.frames(5);
  EXPECT_EQ(position_of(a), Vec3(-3, 1.5f, 20.3f));

  a.set_enabled(true);
  t.frames(1);
  const Vec3 snapped = position_of(a);
  EXPECT_NEAR(snapped.y, 0.0f, 0.1f);
  EXPECT_LT(snapped.z, 20.0f);
  EXPECT_NEAR(snapped.x, -3.0f, 0.1f);
  EXPECT_TRUE(a.has_path());  // it still has its destination and plans again from here
  t.frames(800);
  EXPECT_FALSE(a.has_path());
  EXPECT_NEAR(position_of(a).x, 10.0f, 0.01f);
  EXPECT_NEAR(position_of(a).z, 0.0f, 0.01f);
}

TEST(NavAgent, SwitchedOnAndOffInTheSameFrameItDoesNotMove) {
  // What a biting enemy does every frame: on, chase the player, off again, speed 0.
  Field t;
  NavAgent& a = t.agent({0, 0, 0}, 2.0f);
  ASSERT_TRUE(a.set_destination({0, 0, 0}));  // stands on the mesh now
  t.frames(1);
  const Vec3 held = position_of(a);
  for (int i = 0; i < 30; ++i) {
    a.set_enabled(true);
    a.set_speed(2.0f);
    EXPECT_TRUE(a.set_destination({1.5f, 0, 0}));
    a.set_enabled(false);
    a.set_speed(0.0f);
    t.frames(1);
  }
  EXPECT_EQ(position_of(a), held);
}

TEST(NavAgent, WalksAroundObstacles) {
  NavWorld t;
  t.ground({0, 0, 0}, {40, 0, 40});
  t.obstacle({0, 1, 0}, {2, 2, 16});  // a wall across the straight line, x -1..1, z -8..8
  ASSERT_TRUE(t.nav.rebuild());
  NavAgent& a = t.agent({-6, 0, 0}, 4.0f);
  ASSERT_TRUE(a.set_destination({6, 0, 0}));
  int frames = 0;
  while (a.has_path() && frames < 600) {
    t.frames(1);
    ++frames;
    const Vec3 p = position_of(a);
    const bool inside_wall = std::abs(p.x) < 1.0f && std::abs(p.z) < 8.0f;
    ASSERT_FALSE(inside_wall) << "frame " << frames << " at " << p.x << " " << p.z;
  }
  EXPECT_NEAR(position_of(a).x, 6.0f, 0.01f);
  EXPECT_NEAR(position_of(a).z, 0.0f, 0.01f);
  // The way around the wall's end is longer than the 12 straight units.
  EXPECT_GT(frames, 12 * 60 / 4 + 30);
}

TEST(NavAgent, DestinationOffTheMeshIsMovedToTheNearestPoint) {
  Field t;
  NavAgent& a = t.agent({0, 0, 0}, 4.0f);
  ASSERT_TRUE(a.set_destination({22, 1, 0}));  // beyond the edge at x = 20
  EXPECT_LT(a.destination().x, 20.0f);
  EXPECT_GT(a.destination().x, 19.0f);
  EXPECT_NEAR(a.destination().y, 0.0f, 0.1f);
  t.frames(400);
  EXPECT_FALSE(a.has_path());
  EXPECT_NEAR(position_of(a).x, a.destination().x, 0.01f);
}

TEST(NavAgent, UnreachableOrFarOffDestinationsGiveNoPath) {
  NavWorld t;
  t.ground({0, 0, 0}, {10, 0, 10});
  t.ground({30, 0, 0}, {10, 0, 10});  // an island of its own
  ASSERT_TRUE(t.nav.rebuild());
  NavAgent& a = t.agent({0, 0, 0}, 2.0f);
  ASSERT_TRUE(a.set_destination({3, 0, 0}));
  t.frames(10);
  const Vec3 held = position_of(a);

  EXPECT_FALSE(a.set_destination({30, 0, 0}));  // on the mesh, but no way there
  EXPECT_FALSE(a.has_path());
  t.frames(30);
  EXPECT_EQ(position_of(a), held);  // a failed destination stops the agent

  EXPECT_FALSE(a.set_destination({0, 0, 50}));  // no mesh anywhere near
  EXPECT_FALSE(a.has_path());
}

TEST(NavAgent, AreaMaskLimitsWhereItWalks) {
  NavWorld t;
  t.ground({0, 0, 0}, {10, 0, 10}, 0);
  t.ground({10, 0, 0}, {10, 0, 10}, 3);  // joins the first at x = 5
  ASSERT_TRUE(t.nav.rebuild());
  NavAgent& a = t.agent({0, 0, 0}, 4.0f);
  a.area_mask = 1;
  // Area 0 ends 7 units short of the destination: too far to move it there.
  EXPECT_FALSE(a.set_destination({12, 0, 0}));
  a.area_mask = 1 | (1 << 3);
  ASSERT_TRUE(a.set_destination({12, 0, 0}));
  t.frames(240);
  EXPECT_FALSE(a.has_path());
  EXPECT_NEAR(position_of(a).x, 12.0f, 0.01f);
}

// Agents that chase one point share its search in a frame (Navigation::nearest_polygon),
// but only with agents whose masks take the same polygons, and only for that very point.
TEST(NavAgent, AgentsChasingOnePointShareItsSearchOnlyForTheSameMaskAndPoint) {
  NavWorld t;
  t.ground({0, 0, 0}, {10, 0, 10}, 0);
  t.ground({10, 0, 0}, {10, 0, 10}, 3);  // joins the first at x = 5
  ASSERT_TRUE(t.nav.rebuild());
  NavAgent& a = t.agent({0, 0, 2}, 4.0f);
  NavAgent& b = t.agent({0, 0, -2}, 4.0f);
  a.area_mask = 1;
  b.area_mask = 1 | (1 << 3);
  t.frames(1);
  EXPECT_FALSE(a.set_destination({12, 0, 0})) << "area 0 ends too far from the point";
  ASSERT_TRUE(b.set_destination({12, 0, 0})) << "not a's search: b walks area 3 too";
  EXPECT_NEAR(b.destination().x, 12.0f, 0.01f);
  a.area_mask = b.area_mask;
  ASSERT_TRUE(a.set_destination({12, 0, 0}));
  EXPECT_EQ(a.destination(), b.destination());
  ASSERT_TRUE(b.set_destination({13, 0, 0})) << "the point moved within the frame";
  EXPECT_NEAR(b.destination().x, 13.0f, 0.01f);
}

TEST(NavAgent, FollowsATargetThatMovesEveryFrame) {
  NavWorld t;
  t.ground({0, 0, 0}, {60, 0, 60});
  t.obstacle({0, 1, 6}, {12, 2, 2});  // a wall, x -6..6, z 5..7
  ASSERT_TRUE(t.nav.rebuild());
  NavAgent& a = t.agent({0, 0, -10}, 3.0f);
  // The target walks at 1 unit per second: along z = 0 to x = 8, up past the wall's end to
  // z = 12, back along behind the wall to x = 0, and waits there.
  Vec3 target(-8, 0, 0);
  const float step = 1.0f / 60.0f;
  std::vector<float> gaps;
  for (int frame = 0; frame < 2400; ++frame) {
    if (target.z == 0.0f && target.x < 8.0f) {
      target.x = std::min(8.0f, target.x + step);
    } else if (target.x == 8.0f && target.z < 12.0f) {
      target.z = std::min(12.0f, target.z + step);
    } else if (target.z == 12.0f) {
      target.x = std::max(0.0f, target.x - step);
    }
    if (flat_distance(position_of(a), target) > 1.0f) {
      ASSERT_TRUE(a.set_destination(target)) << "frame " << frame;
    }
    t.frames(1);
    const Vec3 p = position_of(a);
    ASSERT_FALSE(std::abs(p.x) < 6.0f && std::abs(p.z - 6.0f) < 1.0f) << "frame " << frame;
    if (frame % 60 == 59) {
      gaps.push_back(flat_distance(p, target));
    }
  }
  // Three times as fast, the chaser closes in within seconds and then keeps up, round the
  // wall too; once the target waits, it reaches it.
  for (std::size_t i = 6; i < gaps.size(); ++i) {
    EXPECT_LT(gaps[i], 2.0f) << "second " << i + 1;
  }
  EXPECT_LT(gaps.back(), 1.0f);
}

TEST(NavAgent, ARebuiltMeshPutsAgentsOnItAndTheyPlanAgain) {
  NavWorld t;
  t.ground({0, 0, 0}, {40, 0, 40});
  ASSERT_TRUE(t.nav.rebuild());
  NavAgent& a = t.agent({-6, 0, 0}, 4.0f);
  ASSERT_TRUE(a.set_destination({6, 0, 0}));
  t.frames(15);
  t.obstacle({0, 1, 0}, {2, 2, 16});  // a wall appears across the way
  ASSERT_TRUE(t.nav.rebuild());
  while (a.has_path() && t.world.time().frame_count() < 900) {
    t.frames(1);
    const Vec3 p = position_of(a);
    ASSERT_FALSE(std::abs(p.x) < 1.0f && std::abs(p.z) < 8.0f);
  }
  EXPECT_NEAR(position_of(a).x, 6.0f, 0.01f);
}

TEST(NavAgent, WithoutAMeshItNeverHasAPath) {
  NavWorld t;
  NavAgent& a = t.agent({0, 0, 0}, 2.0f);
  EXPECT_FALSE(a.set_destination({5, 0, 0}));
  EXPECT_FALSE(a.has_path());
  EXPECT_FALSE(a.on_mesh());
  t.frames(10);
  EXPECT_EQ(position_of(a), Vec3(0, 0, 0));
}

TEST(NavAgent, WandersOnRandomNearestPoints) {
  // The wanderer's loop: whenever there is no path, a random point within 50, searched on
  // area 0 only; it keeps walking and stays on the field.
  Field t;
  NavAgent& a = t.agent({0, 0, 0}, 6.0f);
  int destinations = 0;
  for (int frame = 0; frame < 1800; ++frame) {
    if (!a.has_path()) {
      const Vec3 probe = position_of(a) + t.world.random().inside_unit_sphere() * 50.0f;
      if (std::optional<Vec3> p = t.nav.nearest_point(probe, 50.0f, 1)) {
        destinations += a.set_destination(*p) ? 1 : 0;
      }
    }
    t.frames(1);
    const Vec3 p = position_of(a);
    ASSERT_LE(std::max(std::abs(p.x), std::abs(p.z)), 20.0f);
  }
  EXPECT_GE(destinations, 3);
}

}  // namespace
}  // namespace wb::test
