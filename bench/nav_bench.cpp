// Navigation cost on a level-sized mesh: building it, the nearest-point search, and agents
// updating per frame (wandering, and chasing a target that moves every frame).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "bench/nav_level.hpp"
#include "engine/nav/nav_agent.hpp"

namespace {

using bench::kDt;
using bench::Level;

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

// Argument: grid rows rasterized at a time (NavSettings::rows_per_pass; 0: the whole level
// at once, as before strips). Both give the same mesh.
void BM_BuildLevelMesh(benchmark::State& state) {
  Level level;
  wb::NavSettings settings = level.nav.settings();
  settings.rows_per_pass = static_cast<int>(state.range(0));
  level.nav.set_settings(settings);
  for (auto _ : state) {
    level.nav.clear_cache();
    benchmark::DoNotOptimize(level.nav.rebuild());
  }
  state.counters["polygons"] = level.nav.last_build().polygons;
  state.counters["strips"] = level.nav.last_build().strips;
}
BENCHMARK(BM_BuildLevelMesh)->Arg(0)->Arg(64)->Unit(benchmark::kMillisecond);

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
