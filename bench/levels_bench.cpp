// One frame of each level in play, headless, with its animals engaged: the level scene as
// the game loads it (every behaviour, physics, the crowd, animation and the UI), play
// running, and the animals that fight placed a few units from the player so that they
// chase, turn and bite in every frame. The player's health is topped up and the countdown
// held, so that the level neither fails nor pauses while it is measured.
//
// Goal: under 100 µs per frame for every level on one core (release build). Beside it, each
// level's load (goal: under 50 ms).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "app/session.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/elements.hpp"
#include "game/play/gameplay.hpp"

namespace {

struct Engagement {
  const char* scene;
  // Animals set down around the player at the start, on a ring from `near` units out.
  std::vector<const char*> animals;
  float near = 3.0f;
};

const std::vector<Engagement>& engagements() {
  static const std::vector<Engagement> list = {
      {"Level1", {}},  // its marked animals stand where the scene puts them
      {"Level2", {"/Goat", "/Wolf"}},
      {"Level3", {}},                                 // the foxes come by themselves once play runs
      {"Level4", {"/Rat1", "/Rat2", "/Rat3"}, 1.2f},  // rats bite only inside 2
      {"Level5", {"/Guard"}, 1.4f},                   // the guard's ray reaches 1 unit
      {"Level6", {"/Rabbit1", "/Deer", "/Bear1", "/Bear2"}},
      {"Level7", {"/Boar1", "/Boar2", "/Boar3", "/Boar4"}},
  };
  return list;
}

// A fresh data folder for one benchmark, removed at its end, and the options of a headless
// session over the repository's content that keeps its saves and caches there.
class BenchSessionOptions {
 public:
  BenchSessionOptions() {
    char pattern[] = "/tmp/wb_levels_bench_XXXXXX";
    if (const char* made = mkdtemp(pattern)) {
      data_ = made;
    }
    options.headless = true;
    options.content_dir = WB_BENCH_CONTENT_DIR;
    options.data_dir = data_;
    options.cache_dir = data_ / "cache";
  }
  ~BenchSessionOptions() {
    if (!data_.empty()) {
      std::filesystem::remove_all(data_);
    }
  }
  BenchSessionOptions(const BenchSessionOptions&) = delete;
  BenchSessionOptions& operator=(const BenchSessionOptions&) = delete;

  app::Options options;

 private:
  std::filesystem::path data_;
};

void BM_LevelFrame(benchmark::State& state) {
  const Engagement& e = engagements()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(e.scene);
  BenchSessionOptions bench;
  app::Options& o = bench.options;
  o.scene = e.scene;
  {
    app::Session session;
    std::string reason;
    if (!session.open(o, reason)) {
      state.SkipWithError(reason.c_str());
      return;
    }
    wb::World& world = session.world();
    world.frame(1.0 / 60.0);
    game::gameplay* play = world.find<game::gameplay>();
    play->onclickbutton(game::gameplay::kPlayPanel);
    for (std::size_t i = 0; i < e.animals.size(); ++i) {
      if (wb::Object* animal = world.find_path(e.animals[i])) {
        const float angle = 1.6f * static_cast<float>(i);
        const float radius = e.near + 0.3f * static_cast<float>(i);
        animal->transform().set_position(
            {radius * std::sin(angle), 0.0f, radius * std::cos(angle)});
      }
    }
    int refills = 0;
    auto hold = [&] {
      play->totaltime = 1000.0f;
      if (wb::Image* health = play->health.get(); health && health->fill() < 0.5f) {
        health->set_fill(1.0f);
        ++refills;
      }
    };
    for (int i = 0; i < 120; ++i) {  // let the chase begin
      hold();
      world.frame(1.0 / 60.0);
    }
    for (auto _ : state) {
      hold();
      world.frame(1.0 / 60.0);
    }
    // Play is still on (panel 7), and the bites landed: half a health bar each refill.
    state.counters["panel"] = static_cast<double>(play->numberpausefailclear);
    state.counters["refills"] = refills;
  }
}
BENCHMARK(BM_LevelFrame)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

// A level's load inside a running session, as the menu's level button does it: the old
// scene's objects go, the level's are built, the walkable mesh and the physics world are
// made, and the first frame runs. Content is already open (start-up pays for that).
void BM_LevelLoad(benchmark::State& state) {
  const Engagement& e = engagements()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(e.scene);
  BenchSessionOptions bench;
  app::Options& o = bench.options;
  {
    app::Session session;
    std::string reason;
    if (!session.open(o, reason)) {
      state.SkipWithError(reason.c_str());
      return;
    }
    wb::World& world = session.world();
    world.frame(1.0 / 60.0);
    for (auto _ : state) {
      world.load_scene(e.scene);
      world.frame(1.0 / 60.0);
    }
  }
}
BENCHMARK(BM_LevelLoad)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// A level's first load in a session whose content matched the record of its last clean
// check, as in every start but the first after a change: the level's scene file and the
// templates and assets not yet read are parsed (and checked) now, then it loads as above,
// its walkable mesh read from disk.
void BM_LevelFirstLoad(benchmark::State& state) {
  const Engagement& e = engagements()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(e.scene);
  BenchSessionOptions bench;
  app::Options& o = bench.options;
  bool believed = true;
  for (int run = 0; run < 2; ++run) {  // the first checks and records, and keeps the mesh
    app::Session session;
    std::string reason;
    if (!session.open(o, reason)) {
      state.SkipWithError(reason.c_str());
      return;
    }
    session.world().load_scene(e.scene);
    session.world().frame(1.0 / 60.0);
    believed = session.content()->checked_before();
  }
  for (auto _ : state) {
    state.PauseTiming();
    {
      app::Session session;
      std::string reason;
      session.open(o, reason);
      session.world().frame(1.0 / 60.0);  // the menu
      state.ResumeTiming();
      session.world().load_scene(e.scene);
      session.world().frame(1.0 / 60.0);
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.counters["believed"] = believed ? 1 : 0;
}
BENCHMARK(BM_LevelFirstLoad)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

}  // namespace
