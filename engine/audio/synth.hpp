#pragma once
// Sounds made by the program: a recipe (sound_recipe.hpp) played into samples, from a few
// oscillators, filtered noise and envelopes, so nothing is downloaded or shipped.

#include <string_view>

#include "engine/audio/sound.hpp"
#include "engine/audio/sound_recipe.hpp"

namespace wb {

// Samples per second of every synthesised sound.
inline constexpr int kSynthRate = 44100;

// Plays `recipe` into a sound named `name` at `rate` samples per second (at least 8000;
// below that the sound is empty). Deterministic: the same recipe and rate give the same
// samples. A music loop costs much more than an effect (bench/audio_bench), so the Audio
// makes each sound once.
Sound synthesise(std::string_view name, const SoundRecipe& recipe, int rate = kSynthRate);

}  // namespace wb
