// Agents walking together: they keep apart while crossing, walk around a switched-off agent
// and around a moving obstacle (the player), and the crowd takes any number of agents.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/nav/moving_obstacle.hpp"
#include "nav_world.hpp"

namespace wb::test {
namespace {

struct Field : NavWorld {
  Field() {
    ground({0, 0, 0}, {40, 0, 40});
    nav.rebuild();
  }
  MovingObstacle& player(const Vec3& at) {
    Object& o = world.create_object("player");
    o.transform().set_position(at);
    auto& m = o.add<MovingObstacle>();
    world.awaken(o);
    return m;
  }
};

// Closest approach of any two agents, as a share of the room they need (sum of radii).
float closest_share(const std::vector<NavAgent*>& agents) {
  float share = std::numeric_limits<float>::infinity();
  for (std::size_t i = 0; i < agents.size(); ++i) {
    for (std::size_t j = i + 1; j < agents.size(); ++j) {
      const float d = flat_distance(position_of(*agents[i]), position_of(*agents[j]));
      share = std::min(share, d / (agents[i]->radius + agents[j]->radius));
    }
  }
  return share;
}

TEST(Crowd, AgentsCrossingThroughOnePointKeepApartAndAllArrive) {
  // Eight agents on a circle, each walking to the opposite side: every straight line runs
  // through the centre.
  Field t;
  std::vector<NavAgent*> agents;
  std::vector<Vec3> goals;
  constexpr int kCount = 8;
  for (int i = 0; i < kCount; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / kCount;
    const Vec3 at(8.0f * std::cos(a), 0.0f, 8.0f * std::sin(a));
    agents.push_back(&t.agent(at, 3.0f));
    goals.push_back(-at);
  }
  for (int i = 0; i < kCount; ++i) {
    ASSERT_TRUE(
        agents[static_cast<std::size_t>(i)]->set_destination(goals[static_cast<std::size_t>(i)]));
  }
  float worst = std::numeric_limits<float>::infinity();
  for (int frame = 0; frame < 900; ++frame) {
    t.frames(1);
    worst = std::min(worst, closest_share(agents));
  }
  // Collision resolution is soft: a little overlap in the crush at the centre, never one
  // agent through another.
  EXPECT_GT(worst, 0.8f);
  for (int i = 0; i < kCount; ++i) {
    const NavAgent& a = *agents[static_cast<std::size_t>(i)];
    EXPECT_LT(flat_distance(position_of(a), goals[static_cast<std::size_t>(i)]), 1.0f)
        << "agent " << i;
  }
}

TEST(Crowd, ASwitchedOffAgentIsAPostTheOthersWalkAround) {
  Field t;
  NavAgent& post = t.agent({0, 0, 0});
  ASSERT_TRUE(post.set_destination({0, 0, 0}));  // on the mesh, standing
  t.frames(1);
  post.set_enabled(false);
  NavAgent& walker = t.agent({-6, 0, 0.05f}, 3.0f);
  ASSERT_TRUE(walker.set_destination({6, 0, 0}));
  float closest = std::numeric_limits<float>::infinity();
  for (int frame = 0; frame < 600 && walker.has_path(); ++frame) {
    t.frames(1);
    closest = std::min(closest, flat_distance(position_of(walker), position_of(post)));
  }
  EXPECT_GT(closest, 0.8f * (walker.radius + post.radius));
  EXPECT_FALSE(walker.has_path());
  EXPECT_LT(flat_distance(position_of(post), Vec3(0, 0, 0)), 1e-4f);  // a post is not pushed
}

TEST(Crowd, AgentsSteerAroundAMovingObstacleAndKeepOutOfIt) {
  // The player walks across the agents' way while they walk to the far side.
  Field t;
  MovingObstacle& player = t.player({0, 0, -6});
  std::vector<NavAgent*> agents;
  for (int i = 0; i < 3; ++i) {
    agents.push_back(&t.agent({-8, 0, -1.5f + 1.5f * static_cast<float>(i)}, 3.0f));
    ASSERT_TRUE(agents.back()->set_destination({8, 0, -1.5f + 1.5f * static_cast<float>(i)}));
  }
  float closest = std::numeric_limits<float>::infinity();
  for (int frame = 0; frame < 600; ++frame) {
    Vec3 p = player.object().transform().position();
    p.z = std::min(6.0f, p.z + 1.5f / 60.0f);
    player.object().transform().set_position(p);
    t.frames(1);
    for (NavAgent* a : agents) {
      closest = std::min(closest, flat_distance(position_of(*a), p) / (a->radius + player.radius));
    }
  }
  EXPECT_GT(closest, 0.8f);
  for (NavAgent* a : agents) {
    EXPECT_GT(position_of(*a).x, 7.0f);
  }
}

TEST(Crowd, ItGrowsForAnyNumberOfAgentsAndFreesTheRoomOfHiddenOnes) {
  NavWorld t;
  t.ground({0, 0, 0}, {100, 0, 100});
  ASSERT_TRUE(t.nav.rebuild());
  std::vector<NavAgent*> agents;
  for (int i = 0; i < 150; ++i) {
    const Vec3 at(-45.0f + 3.0f * static_cast<float>(i % 30), 0.0f,
                  -40.0f + 3.0f * static_cast<float>(i / 30));
    agents.push_back(&t.agent(at, 4.0f));
    ASSERT_TRUE(agents.back()->set_destination(at + Vec3(0, 0, 20)));
  }
  t.frames(1);
  EXPECT_EQ(t.nav.crowd_size(), 150);
  EXPECT_GE(t.nav.crowd_capacity(), 150);
  t.frames(400);
  int arrived = 0;
  for (NavAgent* a : agents) {
    arrived += a->has_path() ? 0 : 1;
  }
  EXPECT_EQ(arrived, 150);

  agents.front()->object().set_active(false);
  t.frames(1);
  EXPECT_EQ(t.nav.crowd_size(), 149);
  t.world.remove(agents.back()->object());
  t.frames(2);
  EXPECT_EQ(t.nav.crowd_size(), 148);
}

}  // namespace
}  // namespace wb::test
