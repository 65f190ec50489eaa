// Cost of the preference store and of a cached reachability query.
//
// What each store figure means (WAL journal, synchronous=NORMAL):
//   read   a value from the store's memory (labels read "coins" every frame);
//   write  one committed transaction: once it returns the value survives a crash of the
//          program, but not yet a crash or power loss of the machine;
//   save   a write followed by a checkpoint and fsync: after it the value survives power loss.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/platform/platform_services.hpp"
#include "engine/platform/preferences.hpp"
#include "tests/engine/platform/temp_dir.hpp"

namespace {

// A store in a fresh temporary folder, removed afterwards.
class BenchStore {
 public:
  BenchStore() {
    prefs_ = wb::Preferences::open(dir_.path());
    for (const char* key : {"coins", "unlocklevel", "unlock1", "unlock2", "unlock3", "skin",
                            "IntoCut", "clear", "firecount"}) {
      prefs_->set_int(key, 1);
    }
  }
  wb::Preferences& prefs() { return *prefs_; }

 private:
  wb::test::TempDir dir_;  // outlives the store, which closes its file first
  std::unique_ptr<wb::Preferences> prefs_;
};

void BM_PreferenceRead(benchmark::State& state) {
  BenchStore store;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.prefs().get_int("coins"));
  }
}
BENCHMARK(BM_PreferenceRead);

void BM_PreferenceWrite(benchmark::State& state) {
  BenchStore store;
  std::int32_t value = 0;
  for (auto _ : state) {
    store.prefs().set_int("coins", ++value);
  }
}
BENCHMARK(BM_PreferenceWrite);

void BM_PreferenceSave(benchmark::State& state) {
  BenchStore store;
  std::int32_t value = 0;
  for (auto _ : state) {
    store.prefs().set_int("coins", ++value);
    store.prefs().save();
  }
}
BENCHMARK(BM_PreferenceSave)->Unit(benchmark::kMicrosecond);

void BM_ReachabilityCached(benchmark::State& state) {
  wb::PlatformServices services;
  for (auto _ : state) {
    benchmark::DoNotOptimize(services.reachability());
  }
}
BENCHMARK(BM_ReachabilityCached);

void BM_ReachabilityMeasured(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(wb::measure_reachability());
  }
}
BENCHMARK(BM_ReachabilityMeasured)->Unit(benchmark::kMicrosecond);

}  // namespace
