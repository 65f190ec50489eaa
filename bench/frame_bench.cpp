// Per-frame cost of behaviours with an empty per-frame hook, and of find by type and tag.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"

namespace {

class Empty : public wb::Component {
  WB_TYPE(Empty)
 public:
  void on_frame() override { benchmark::DoNotOptimize(this); }
};
const wb::TypeInfo& Empty::static_type() {
  static const wb::TypeInfo info = wb::describe<Empty>("Empty").build();
  return info;
}

class Lonely : public wb::Component {
  WB_TYPE(Lonely)
};
const wb::TypeInfo& Lonely::static_type() {
  static const wb::TypeInfo info = wb::describe<Lonely>("Lonely").build();
  return info;
}

// Objects are made in a shuffled order with padding allocations between them, so the
// behaviours lie scattered in memory as they would in a long-running game.
void fill(wb::World& world, int count) {
  std::vector<std::unique_ptr<char[]>> padding;
  for (int i = 0; i < count; ++i) {
    wb::Object& o = world.create_object("o");
    o.add<Empty>();
    o.set_tag(i % 10 == 0 ? "Enemy" : "Scenery");
    world.awaken(o);
    padding.push_back(std::make_unique<char[]>(64 + (i * 37) % 200));
  }
  wb::Object& lonely = world.create_object("lonely");
  lonely.add<Lonely>();
  lonely.set_tag("Player");
  world.awaken(lonely);
  world.frame(1.0 / 60.0);
}

void BM_FramePerBehaviour(benchmark::State& state) {
  wb::World world;
  const int count = static_cast<int>(state.range(0));
  fill(world, count);
  for (auto _ : state) {
    world.frame(1.0 / 60.0);
  }
  state.counters["ns_per_behaviour"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * count,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FramePerBehaviour)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_FindByType(benchmark::State& state) {
  wb::World world;
  fill(world, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(world.find<Lonely>());
  }
}
BENCHMARK(BM_FindByType)->Arg(1000)->Arg(100000);

void BM_FindByTag(benchmark::State& state) {
  wb::World world;
  fill(world, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(world.find_with_tag("Player"));
  }
}
BENCHMARK(BM_FindByTag)->Arg(1000)->Arg(100000);

}  // namespace
