// The engine's crowd of navigation agents against a plain Detour crowd on the same mesh,
// in the same run: the same agents, start points and destinations, the same crowd
// settings, and the engine's rule of steering around others only near neighbours. Both
// wander: an agent that has arrived gets the next destination of a shared list. The figure is
// microseconds per agent per frame, destination setting included; after the runs the program prints
// the ratio engine / plain at each crowd size.
#include <benchmark/benchmark.h>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

#include "bench/nav_level.hpp"

namespace {

using bench::kDt;
using bench::Level;

constexpr float kSpeed = 3.0f;
constexpr float kRadius = 0.4f;  // NavAgent's default size
constexpr float kHeight = 2.0f;
constexpr int kDestinations = 4096;
constexpr int kWarmUpFrames = 60;
// A plain crowd agent slows down before its end and never quite reaches it: this close
// counts as arrived.
constexpr float kPlainArrival = 0.5f;

struct Figures {
  double engine = 0.0;
  double plain = 0.0;
};
std::map<int, Figures>& figures() {
  static std::map<int, Figures> f;
  return f;
}

// Start points first, then destinations: both benchmarks draw them in this order from
// identically seeded worlds, so they get the same ones.
struct Points {
  std::vector<wb::Vec3> starts;
  std::vector<wb::Vec3> destinations;
  Points(Level& level, int agents) {
    for (int i = 0; i < agents; ++i) {
      starts.push_back(level.random_point());
    }
    for (int i = 0; i < kDestinations; ++i) {
      destinations.push_back(level.random_point());
    }
  }
};

double per_agent_us(std::chrono::steady_clock::duration total, benchmark::State& state,
                    int agents) {
  const double us = std::chrono::duration<double, std::micro>(total).count();
  return us / (static_cast<double>(state.iterations()) * agents);
}

void BM_EngineCrowd(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Level level;
  Points points(level, count);
  std::vector<wb::NavAgent*> agents;
  for (const wb::Vec3& at : points.starts) {
    wb::Object& o = level.world.create_object("agent");
    o.transform().set_position(at);
    auto& a = o.add<wb::NavAgent>();
    a.radius = kRadius;
    a.height = kHeight;
    a.set_speed(kSpeed);
    level.world.awaken(o);
    agents.push_back(&a);
  }
  std::size_t next = 0;
  auto frame = [&] {
    for (wb::NavAgent* a : agents) {
      if (!a->has_path()) {
        a->set_destination(points.destinations[next++ % points.destinations.size()]);
      }
    }
    level.world.frame(kDt);
  };
  for (int i = 0; i < kWarmUpFrames; ++i) {
    frame();
  }
  std::chrono::steady_clock::duration total{};
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    frame();
    total += std::chrono::steady_clock::now() - begin;
  }
  const double us = per_agent_us(total, state, count);
  state.counters["us_per_agent"] = us;
  figures()[count].engine = us;
}
BENCHMARK(BM_EngineCrowd)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_PlainDetourCrowd(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Level level;
  Points points(level, count);
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  query->init(level.nav.detour_mesh(), 2048);
  dtQueryFilter filter;
  const float reach[3] = {2.0f, 4.0f, 2.0f};
  std::vector<dtPolyRef> refs;
  std::vector<wb::Vec3> ends;
  for (const wb::Vec3& p : points.destinations) {
    dtPolyRef ref = 0;
    wb::Vec3 end;
    query->findNearestPoly(&p.x, reach, &filter, &ref, &end.x);
    refs.push_back(ref);
    ends.push_back(end);
  }
  dtCrowd* crowd = dtAllocCrowd();
  crowd->init(count, 1.0f, level.nav.detour_mesh());
  wb::Navigation::configure_crowd(*crowd);
  const dtCrowdAgentParams params = wb::Navigation::crowd_agent_params(kRadius, kHeight, kSpeed);
  for (const wb::Vec3& at : points.starts) {
    crowd->addAgent(&at.x, &params);
  }
  std::size_t next = 0;
  auto frame = [&] {
    for (int i = 0; i < count; ++i) {
      const dtCrowdAgent* ag = crowd->getAgent(i);
      const bool arrived = ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
                           dtVdist2D(ag->npos, ag->targetPos) < kPlainArrival;
      if (ag->targetState == DT_CROWDAGENT_TARGET_NONE ||
          ag->targetState == DT_CROWDAGENT_TARGET_FAILED || arrived) {
        const std::size_t d = next++ % refs.size();
        crowd->requestMoveTarget(i, refs[d], &ends[d].x);
      }
      // As the engine's agents do: avoidance only with neighbours seen last step.
      dtCrowdAgent* editable = crowd->getEditableAgent(i);
      editable->params.updateFlags =
          editable->nneis > 0
              ? params.updateFlags
              : static_cast<unsigned char>(params.updateFlags & ~DT_CROWD_OBSTACLE_AVOIDANCE);
    }
    crowd->update(static_cast<float>(kDt), nullptr);
  };
  for (int i = 0; i < kWarmUpFrames; ++i) {
    frame();
  }
  std::chrono::steady_clock::duration total{};
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    frame();
    total += std::chrono::steady_clock::now() - begin;
  }
  dtFreeCrowd(crowd);
  dtFreeNavMeshQuery(query);
  const double us = per_agent_us(total, state, count);
  state.counters["us_per_agent"] = us;
  figures()[count].plain = us;
}
BENCHMARK(BM_PlainDetourCrowd)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const auto& [agents, f] : figures()) {
    if (f.engine > 0.0 && f.plain > 0.0) {
      std::printf(
          "crowd of %d: engine %.3f us, plain Detour %.3f us per agent per frame, ratio %.2f\n",
          agents, f.engine, f.plain, f.engine / f.plain);
    }
  }
  return 0;
}
