#pragma once
// The game's sounds, made by the program: every effect and music loop is synthesised from
// a few oscillators, noise and envelopes, so nothing is downloaded or shipped. The names
// are listed in engine/audio/README.md.

#include <optional>
#include <span>
#include <string_view>

#include "engine/audio/sound.hpp"

namespace wb {

// Samples per second of every synthesised sound.
inline constexpr int kSynthRate = 44100;

// The effect names (played once) and the music names (looped).
std::span<const std::string_view> effect_names();
std::span<const std::string_view> music_names();
bool is_sound_name(std::string_view name);

// Makes the named sound at `rate` samples per second; nullopt for an unknown name.
// Deterministic: the same name and rate give the same samples. A music loop costs much
// more than an effect (bench/audio_bench), so the Audio makes each sound once.
std::optional<Sound> synthesise(std::string_view name, int rate = kSynthRate);

}  // namespace wb
