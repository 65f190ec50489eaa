#pragma once
// The mixer: effect voices played once over one music loop, with the two mutes the menu's
// sound and music toggles set.
//
// Thread: play, set_music and the mutes run on the game's thread; mix runs on the audio
// device's thread. One lock guards the voices; mix holds it for one buffer, so the game's
// calls wait at most that long. Nothing is allocated while mixing.

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/sound.hpp"

namespace wb {

class Mixer {
 public:
  // At most this many effects sound at once; a new one replaces the oldest.
  static constexpr std::size_t kMaxVoices = 16;

  Mixer();

  // Starts an effect from its beginning. Ignored while effects are muted.
  void play(std::shared_ptr<const Sound> sound);
  // Replaces the music loop (nullptr stops it). The same sound again keeps its place.
  void set_music(std::shared_ptr<const Sound> sound);
  const Sound* music() const;

  // Muting effects silences the ones playing and drops new ones; muting music silences
  // the loop, which runs on unheard and is heard again where it has got to when unmuted.
  void set_effects_muted(bool muted);
  void set_music_muted(bool muted);
  bool effects_muted() const;
  bool music_muted() const;

  // Effects still sounding.
  std::size_t playing() const;

  // Writes `frames` mono samples (-1..1) of the mix into `out` and moves every voice on.
  void mix(float* out, std::size_t frames);

 private:
  struct Voice {
    std::shared_ptr<const Sound> sound;
    std::size_t position = 0;
  };

  mutable std::mutex mutex_;
  std::vector<Voice> voices_;  // capacity kMaxVoices, reserved once
  Voice music_;
  bool effects_muted_ = false;
  bool music_muted_ = false;
};

}  // namespace wb
