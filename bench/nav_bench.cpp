// Navigation cost on a level-sized mesh: building it, the nearest-point search, and agents
// updating per frame (wandering, and chasing a target that moves every frame).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>

#include "engine/core/world.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/navigation.hpp"
#include "engine/nav/walkable.hpp"

namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr float kHalf = 100.0f;  // the level is 200 × 200 units

// Ground, a few raised platforms and scattered crates and walls, always the same layout.
void build_level(wb::World& world) {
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

// Times the measured part of each iteration so the per-agent figure leaves out set-up work.
class AgentClock {
 public:
  void start() { begin_ = std::chrono::steady_clock::now(); }
  void stop() { total_ += std::chrono::steady_clock::now() - begin_; }
  // Microseconds per agent per frame.
  void report(benchmark::State& state, int agents) const {
    const double us = std::chrono::duration<double, std::micro>(total_).count();
    state.counters["us_per_agent"] = us / (static_cast<double>(state.iterations()) * agents);
  }

 private:
  std::chrono::steady_clock::time_point begin_;
  std::chrono::steady_clock::duration total_{};
};

void BM_BuildLevelMesh(benchmark::State& state) {
  Level level;
  for (auto _ : state) {
    level.nav.clear_cache();
    benchmark::DoNotOptimize(level.nav.rebuild());
  }
  state.counters["polygons"] = level.nav.last_build().polygons;
}
BENCHMARK(BM_BuildLevelMesh)->Unit(benchmark::kMillisecond);

void BM_LevelMeshFromCache(benchmark::State& state) {
  Level level;
  for (auto _ : state) {
    benchmark::DoNotOptimize(level.nav.rebuild());
  }
}
BENCHMARK(BM_LevelMeshFromCache)->Unit(benchmark::kMicrosecond);

// The wanderer's search: the nearest area-0 point within 50 units of a random point.
void BM_NearestPointWithin50(benchmark::State& state) {
  Level level;
  for (auto _ : state) {
    const wb::Vec3 p = level.random_point() + level.world.random().inside_unit_sphere() * 50.0f;
    benchmark::DoNotOptimize(level.nav.nearest_point(p, 50.0f, 1));
  }
}
BENCHMARK(BM_NearestPointWithin50)->Unit(benchmark::kMicrosecond);

// Agents walk to random points and pick a new one on arrival, like wanderers.
void BM_AgentsWandering(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Level level;
  std::vector<wb::NavAgent*> agents = level.spawn_agents(count, 3.0f);
  for (wb::NavAgent* a : agents) {
    a->set_destination(level.random_point());
  }
  level.world.frame(kDt);
  AgentClock clock;
  for (auto _ : state) {
    clock.start();
    level.world.frame(kDt);
    clock.stop();
    state.PauseTiming();
    for (wb::NavAgent* a : agents) {
      if (!a->has_path()) {
        a->set_destination(level.random_point());
      }
    }
    state.ResumeTiming();
  }
  clock.report(state, count);
}
BENCHMARK(BM_AgentsWandering)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Agents chase a target that moves every frame, their destination set anew each frame
// (the hunters of a level); the cost of setting the destinations is included.
void BM_AgentsChasing(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Level level;
  std::vector<wb::NavAgent*> agents = level.spawn_agents(count, 3.0f);
  wb::Vec3 target = level.random_point();
  float angle = 0.0f;
  AgentClock clock;
  for (auto _ : state) {
    clock.start();
    angle += 0.01f;
    const wb::Vec3 wanted = target + wb::Vec3(std::cos(angle), 0, std::sin(angle)) * 20.0f;
    for (wb::NavAgent* a : agents) {
      a->set_destination(wanted);
    }
    level.world.frame(kDt);
    clock.stop();
  }
  clock.report(state, count);
}
BENCHMARK(BM_AgentsChasing)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
