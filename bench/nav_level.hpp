#pragma once
// The level the navigation benchmarks walk on: 200 × 200 units of ground with a few raised
// platforms and scattered crates and walls, always the same layout.

#include <memory>
#include <random>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/navigation.hpp"
#include "engine/nav/walkable.hpp"

namespace bench {

constexpr double kDt = 1.0 / 60.0;
constexpr float kHalf = 100.0f;  // the level is 200 × 200 units

// Ground, a few raised platforms and scattered crates and walls, always the same layout.
inline void build_level(wb::World& world) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> across(-kHalf + 10.0f, kHalf - 10.0f);
  std::uniform_real_distribution<float> extent(1.0f, 6.0f);
  wb::Object& ground = world.create_object("ground");
  auto& floor = ground.add<wb::Walkable>();
  floor.size = {2 * kHalf, 0, 2 * kHalf};
  world.awaken(ground);
  for (int i = 0; i < 8; ++i) {
    wb::Object& o = world.create_object("platform");
    o.transform().set_position({across(rng), 0.2f, across(rng)});
    auto& w = o.add<wb::Walkable>();
    w.shape = wb::Walkable::Shape::box;
    w.size = {8, 0.4f, 8};
    world.awaken(o);
  }
  for (int i = 0; i < 80; ++i) {
    wb::Object& o = world.create_object("crate");
    o.transform().set_position({across(rng), 1.0f, across(rng)});
    o.transform().set_rotation(wb::euler_degrees({0, across(rng), 0}));
    o.add<wb::NavObstacle>().size = {extent(rng), 2.0f, extent(rng)};
    world.awaken(o);
  }
}

struct Level {
  wb::World world;
  wb::Navigation& nav = world.add_system(std::make_unique<wb::Navigation>(world));
  Level() {
    build_level(world);
    nav.rebuild();
  }
  wb::Vec3 random_point() {
    for (;;) {
      const wb::Vec3 probe(world.random().range_real(-kHalf, kHalf), 0.0f,
                           world.random().range_real(-kHalf, kHalf));
      if (auto p = nav.nearest_point(probe, 5.0f, -1)) {
        return *p;
      }
    }
  }
  std::vector<wb::NavAgent*> spawn_agents(int count, float speed) {
    std::vector<wb::NavAgent*> agents;
    for (int i = 0; i < count; ++i) {
      wb::Object& o = world.create_object("agent");
      o.transform().set_position(random_point());
      auto& a = o.add<wb::NavAgent>();
      a.set_speed(speed);
      world.awaken(o);
      agents.push_back(&a);
    }
    return agents;
  }
};

}  // namespace bench
