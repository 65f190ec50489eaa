// Sound: the cost of making each kind of the game's sounds from its recipe (done once, the
// first time it is asked for) and of mixing one device buffer with the music and a full set
// of effects.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/audio/mixer.hpp"
#include "engine/audio/synth.hpp"
#include "game/state/sound_recipes.hpp"

namespace {

// The game's sound of that name, made from its recipe.
wb::Sound make(std::string_view name) {
  static const wb::SoundBook book = [] {
    wb::SoundBook b;
    game::add_game_sounds(b);
    return b;
  }();
  return wb::synthesise(name, *book.find(name));
}

void BM_SynthesiseEffect(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(make("enemy_death"));
  }
}
BENCHMARK(BM_SynthesiseEffect)->Unit(benchmark::kMillisecond);

void BM_SynthesiseMenuLoop(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(make("menu"));
  }
}
BENCHMARK(BM_SynthesiseMenuLoop)->Unit(benchmark::kMillisecond);

void BM_SynthesiseLevelLoop(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(make("level"));
  }
}
BENCHMARK(BM_SynthesiseLevelLoop)->Unit(benchmark::kMillisecond);

// One 1024-sample buffer (23 ms of sound) with the music and 16 effects at once.
void BM_MixFullBuffer(benchmark::State& state) {
  auto music = std::make_shared<const wb::Sound>(make("level"));
  auto effect = std::make_shared<const wb::Sound>(make("menu"));  // long enough
  wb::Mixer mixer;
  mixer.set_music(music);
  for (std::size_t i = 0; i < wb::Mixer::kMaxVoices; ++i) {
    mixer.play(effect);
  }
  std::vector<float> out(1024);
  for (auto _ : state) {
    mixer.mix(out.data(), out.size());
    benchmark::DoNotOptimize(out.data());
    if (mixer.playing() < wb::Mixer::kMaxVoices) {  // every ~400 buffers the effects end
      state.PauseTiming();
      while (mixer.playing() < wb::Mixer::kMaxVoices) {
        mixer.play(effect);
      }
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_MixFullBuffer)->Unit(benchmark::kMicrosecond);

}  // namespace
