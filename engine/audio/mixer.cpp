/*
 * Sums one looping music track and a bounded list of one-shot voices into a mono buffer. One mutex
 * guards the voices, music and mutes, since control calls and mix() may come from different
 * threads; work under it is kept short so that mixing is not held up.
 */
#include "engine/audio/mixer.hpp"

#include <algorithm>
#include <cmath>

namespace wb {

Mixer::Mixer() {
  // Room for the full set is taken up front, so play() does not allocate while it holds the lock.
  voices_.reserve(kMaxVoices);
}

void Mixer::play(std::shared_ptr<const Sound> sound) {
  if (!sound || sound->samples.empty()) {
    return;
  }
  std::lock_guard lock(mutex_);
  if (effects_muted_) {
    return;
  }
  // Voices stay in the order they started, so the front one is the oldest and makes way.
  if (voices_.size() == kMaxVoices) {
    voices_.erase(voices_.begin());
  }
  voices_.push_back({std::move(sound), 0});
}

void Mixer::set_music(std::shared_ptr<const Sound> sound) {
  std::shared_ptr<const Sound> old;
  {
    std::lock_guard lock(mutex_);
    // Asking for the same sound again keeps its position instead of restarting the loop.
    if (music_.sound == sound) {
      return;
    }
    old = std::move(music_.sound);
    music_ = {std::move(sound), 0};
  }
  // `old` is let go outside the lock, so the audio thread never waits on a free.
}

const Sound* Mixer::music() const {
  std::lock_guard lock(mutex_);
  return music_.sound.get();
}

void Mixer::set_effects_muted(bool muted) {
  // Declared outside the locked block so the voices are released after the lock. The swap also
  // gives away the reserved storage, hence the new reserve. Unmuting does not bring these effects
  // back.
  std::vector<Voice> silenced;
  {
    std::lock_guard lock(mutex_);
    effects_muted_ = muted;
    if (muted) {
      silenced.swap(voices_);
      voices_.reserve(kMaxVoices);
    }
  }
}

void Mixer::set_music_muted(bool muted) {
  std::lock_guard lock(mutex_);
  music_muted_ = muted;
}

bool Mixer::effects_muted() const {
  std::lock_guard lock(mutex_);
  return effects_muted_;
}

bool Mixer::music_muted() const {
  std::lock_guard lock(mutex_);
  return music_muted_;
}

std::size_t Mixer::playing() const {
  std::lock_guard lock(mutex_);
  return voices_.size();
}

void Mixer::mix(float* out, std::size_t frames) {
  std::fill(out, out + frames, 0.0f);
  std::lock_guard lock(mutex_);
  if (music_.sound && !music_.sound->samples.empty()) {
    const std::vector<float>& s = music_.sound->samples;
    for (std::size_t i = 0; i < frames; ++i) {
      if (!music_muted_) {
        out[i] += s[music_.position];
      }
      // The position moves on while muted, so unmuting joins the loop where it would have been.
      // Wrapping here keeps the index below the sample count.
      if (++music_.position == s.size()) {
        music_.position = 0;
      }
    }
  }
  for (Voice& v : voices_) {
    const std::vector<float>& s = v.sound->samples;
    // A voice near its end adds only what it has left: 1000 samples at position 900 give 100
    // frames, even if 256 are asked for.
    const std::size_t n = std::min(frames, s.size() - v.position);
    for (std::size_t i = 0; i < n; ++i) {
      out[i] += s[v.position + i];
    }
    v.position += n;
  }
  // Finished voices go; their sounds stay alive in the bank, so no free happens here.
  std::erase_if(voices_, [](const Voice& v) { return v.position >= v.sound->samples.size(); });
  for (std::size_t i = 0; i < frames; ++i) {
    // A soft limit keeps several loud effects at once from clipping hard.
    out[i] = std::tanh(out[i]);
  }
}

}  // namespace wb
